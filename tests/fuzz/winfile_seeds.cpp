// Writes the seeds of winfile_fuzz: window files built by the authoring tool
// from small descriptions (pages with children and shapes, transparent
// windows, balloon looks, buttons with faces by state, video windows and the
// intro page, the video and picture lists, pictures and their enlargements,
// screen pages and the stage, text panes, labels and string windows, the
// help windows, the information and interpretation pages, the chart pages
// and their text pane), one per file.
//   ./bin/winfile_seeds ../tests/fuzz/corpus/winfile
#include "platform/gdi/dib.h"
#include "platform/rtl/drive.h"
#include "tools/korvbase/builder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Writes a 24-bit bitmap of one colour. The width is widened before the multiplication, so the
// pixel count is computed as size_t.
void writeBmp(const fs::path& file, int w, int h, std::uint32_t rgb) {
    platform::gdi::DibPixels px;
    px.width = w;
    px.height = h;
    px.bpp = 24;
    px.rgb.assign(static_cast<std::size_t>(w) * h, rgb);
    const auto bytes = platform::gdi::bmpFileFromPacked(*platform::gdi::encodeDib(px));
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

const std::vector<std::pair<const char*, const char*>> kSeeds = {
    {"pages",
     "TMyWindow PAGE = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, \"page.bmp\", 0, 0, CH { \"A\", \"AN\" };\n"
     "TMyWindow A = 10, 10, 1, 1, 1, 0, 0, 0, 1, 0, 0, \"a.bmp\", 0, 0, 0;\n"
     "TMyWindow AN = 50, 60, 1, 1, 1, 0, 0, 0, 0x4, 100, 0, \"an**.bmp\", 0, 0, 0;\n"
     "TMyWindow NONE = 0, 0, 5, 5, 1, 0, 0, 0, 0x4, 0, 0, 0, 0, 0, 0;\n"},
    {"shape",
     "TMyWindow M = 20, 20, 1, 1, 32515, 0, CONT { C { 0,0, 20,0, 20,20, 0,20 } }, 0, 1, 0, 0, \"m.bmp\","
     " 0, 0, 0;\n"
     "TMyWindow POP = 30, 40, 10, 10, 1, 0, 0, 0, 0x11, 0, 0, \"pop.bmp\", 0, 0, 0;\n"},
    {"transparent",
     "TMyGetBgWindow GLASS = 40, 30, 20, 10, 1, 0, 0, 0, 0x26, 100, 0, \"glass**.bmp\", 0, 0, 0;\n"
     "TMyGetBgWindow LABEL = 100, 50, 30, 20, 1, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0;\n"},
    {"balloon", "TMyBallonParam ABALLP = 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                "\"Arial\", 12, 400, 2, 0x21, 255, 255, 255, 200, 0, 0, 0, 0, 0;\n"},
    {"buttons", "TMyButton ANIM = 10, 10, 20, 10, 1, 0, 0, 0, 1, 100, 0, \"anim**.bmp\", 0, 0, 0, "
                "24130, 0, 0x21, 1, 1, \"end\", 0, 0, 0;\n"
                "TMyButton MASKED = 10, 10, 20, 10, 1, 0, 0, 0, 0x24, 0, 0, \"left.bmp\", 0, 0, 0, "
                "24100, 0, 1, 1, 1, 0, 0, 0, \"right.bmp\";\n"},
    {"video", "TMyAviWindow V = 0, 0, 32, 24, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, \"clip.avi\", 2, 8;\n"
              "TMyIntroWindow INTRO = 0, 0, 100, 80, 1, 0, 0, 0, 1, 0, 1, \"page.bmp\", 0, 0, 0, \"V\";\n"},
    {"media_lists",
     "TMyButton B1 = 0, 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, \"a.bmp\", 0, 0, 0, 24200, 0, 1, 1, 1, 0, 0, 0, 0;\n"
     "TMyMenu M = 0, 0, 200, 10, 1, 0, 0, GR { \"B1\" }, 1, 0, 0, 0, 0, 0, 0;\n"
     "TMyListAvi LV = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 100, 40, 80, 60, \"M\";\n"
     "TMyListImages LI = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 100, 40, 80, 60, \"M\";\n"},
    {"pictures", "TMyImageWindow P = 0, 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, \"a.bmp\", 0, 0, 0, \"BIG\";\n"
                 "TMyImageWindow Q = 0, 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, \"a.bmp\", 0, 0, 0, 0;\n"
                 "TMyZoomImage BIG = 0, 0, 60, 40, 1, 0, 0, 0, 1, 0, 0, \"page.bmp\", 0, 0, 0;\n"},
    {"stage",
     "TMyButton B1 = 0, 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, \"a.bmp\", 0, 0, 0, 24200, 0, 1, 1, 1, 0, 0, 0, 0;\n"
     "TMyMenu M = 0, 0, 200, 10, 1, 0, 0, GR { \"B1\" }, 1, 0, 0, 0, 0, 0, 0;\n"
     "TMyWindow A = 10, 10, 1, 1, 1, 0, 0, 0, 1, 0, 0, \"a.bmp\", 0, 0, 0;\n"
     "TMyScreen PG = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 1, \"page.bmp\", 0, 0, CH { \"A\" }, \"M\", 0;\n"
     "TMyMainWindow STAGE = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, \"PG\";\n"},
    {"text",
     "TMyButton BPU = 0, 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, \"a.bmp\", 0, 0, 0, 24200, 0, 1, 1, 1, 0, 0, 0, 0;\n"
     "TMyMenu MPAGE = 0, 115, 80, 10, 1, 0, 0, GR { \"BPU\" }, 0x21, 0, 0, 0, 0, 0, 0;\n"
     "TMyTextWindow TEXT = 10, 10, 180, 130, 1, 0, 0, GR { \"MPAGE\" }, 0x23, 0, 0, 0, 0, 0, 0, 4, 4, 140, "
     "95;\n"
     "TMyStaticTextWindow SLOT = 10, 10, 100, 20, 1, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0, "
     "\"Arial\", 12, 700, 255, 255, 0, 5, 1, 24040;\n"
     "TMyStaticTextWindow PLAIN = 10, 40, 30, 20, 1, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 255, "
     "255, 0;\n"
     "TMyStringWindow TITLE = 10, 70, 120, 30, 1, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0;\n"},
    {"help", "TMyTextWindow HTEXT = 10, 20, 180, 120, 1, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0, 0, 0, 180, 120;\n"
             "TMyHelpWindow HELPW = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, \"page.bmp\", 0, 0, 0, \"MPHELP\", "
             "\"HTEXT\";\n"
             "TMyHelpWindow BARE = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0;\n"
             "TMyPopupHelpWindow HPOP = 20, 20, 120, 80, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, \"HTEXT\";\n"},
    {"information",
     "TMyButton B1 = 0, 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, \"a.bmp\", 0, 0, 0, 24105, 0, 1, 1, 1, 0, 0, 0, 0;\n"
     "TMyMenu MNAV = 0, 0, 200, 10, 1, 0, 0, GR { \"B1\" }, 0x21, 0, 0, 0, 0, 0, 0;\n"
     "TMyTextWindow TXINF = 0, 0, 100, 80, 1, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0, 4, 4, 92, 72;\n"
     "TMyInfoTxtWindow PINF = 10, 20, 100, 80, 1, 0, 0, 0, 0x1, 0, 0, \"page.bmp\", 0, 0, 0, \"TXINF\";\n"
     "TMyInfoTxtWindow EMPTY = 10, 20, 100, 80, 1, 0, 0, 0, 0x1, 0, 0, 0, 0, 0, 0, 0;\n"
     "TMyStringWindow TITINF = 10, 0, 120, 20, 1, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0;\n"
     "TMyListImages LIMINF = 120, 20, 80, 60, 1, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0, 4, 4, 72, 52, \"MNAV\";\n"
     "TMyInfoScreen MIS = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, \"page.bmp\", 0, 0, CH { \"MNAV\" }, "
     "\"MNAV\", 0, \"LIMINF\", \"PINF\", \"TITINF\", \"LVINF\";\n"
     "TMyInfoScreen NOVIDEO = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, \"LIMINF\", \"PINF\", "
     "\"TITINF\", 0;\n"
     "TMyInterScreen PGINT = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, \"page.bmp\", 0, 0, CH { \"TITINF\" }, "
     "\"MNAV\", 0;\n"},
    // The chart pages: each names its children, which the same file holds
    // too (the text pane and its text window, the labels and the menus).
    {"chart_pages",
     "TMyButton BTX = 0, 0, 20, 10, 1, 0, 0, 0, 1, 0, 0, \"a.bmp\", 0, 0, 0, 24107, 0, 1, 1, 1, 0, 0, 0, 0;\n"
     "TMyMenu MTX = 100, 130, 40, 10, 1, 0, 0, GR { \"BTX\" }, 0x21, 0, 0, 0, 0, 0, 0;\n"
     "TMyStaticTextWindow NOME = 100, 110, 90, 14, 1, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0, "
     "\"Arial\", 12, 700, 255, 255, 0, 0, 1, 0;\n"
     "TMyTextWindow TXP = 0, 0, 100, 120, 1, 0, 0, 0, 0x21, 0, 0, 0, 0, 0, 0, 4, 4, 92, 100;\n"
     "TMyPersTxtWindow PTP = 4, 10, 100, 120, 1, 0, 0, 0, 0x1, 0, 0, \"page.bmp\", 0, 0, 0, \"TXP\";\n"
     "TMyPersTxtWindow PTBARE = 4, 10, 100, 120, 1, 0, 0, 0, 0x1, 0, 0, 0, 0, 0, 0, 0;\n"
     "TMyPersonScreen PGPES = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, \"page.bmp\", 0, 0, CH { \"MTX\" }, "
     "\"MTX\", 0, \"NOME\", \"TPERS\", \"WPERS\", \"PTP\", \"PPERS\", \"MTX\";\n"
     "TMyPersonScreen PGBARE = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0;\n"
     "TMyCompatScreen PGCMP = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, \"page.bmp\", 0, 0, 0, \"MTX\", 0, "
     "\"NOME\", \"NOME2\", \"CTAB\", \"CRODA\", \"PTP\", \"CPAINEL\", \"MTX\";\n"
     "TMyPredictingScreen PGPRE = 0, 0, 200, 150, 1, 0, 0, 0, 1, 0, 0, \"page.bmp\", 0, 0, "
     "CH { \"NOME\" }, \"MTX\", 0, \"NOME\", \"PTAB\", \"PRODA\", \"PTP\", \"PPAINEL\", \"MTX\", "
     "\"PDATA\";\n"},
};
} // namespace

int main(int argc, char** argv) {
    // Wrong usage returns 2, which keeps it apart from the 1 returned when a seed fails.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const fs::path outDir = argv[1];
    // The builder's files stay in a scratch folder of this process, so only finished seeds reach
    // the corpus folder.
    const fs::path work = fs::temp_directory_path() / ("winfile-seeds-" + std::to_string(::getpid()));
    fs::create_directories(work);
    fs::create_directories(outDir);
    platform::rtl::setDriveMap({{'K', work.string()}});
    // The pictures must exist before the first build, as the descriptions refer to them by name.
    for (const char* name : {"page.bmp", "a.bmp", "an00.bmp", "an01.bmp", "m.bmp", "pop.bmp", "glass00.bmp",
                             "glass01.bmp", "anim00.bmp", "anim01.bmp", "left.bmp", "right.bmp"})
        writeBmp(work / name, 20, 10, 0x3060C0);
    // One failed seed sets this to 1 but does not stop the others from being written.
    int rc = 0;
    for (const auto& [name, text] : kSeeds) {
        const std::string base = std::string(name) + ".db";
        // For "pages" the text goes in as pages.kd, the base is pages.db, and the resulting
        // pages.RF is copied out as plain "pages".
        auto r = korvbase::buildBase({{std::string(name) + ".kd", work.string(), text}}, {"K:\\", base});
        std::error_code ec;
        // The copy is tried only after a good build, and overwriting lets the tool run again on a
        // filled corpus folder.
        if (!r || !fs::copy_file(work / (std::string(name) + ".RF"), outDir / name,
                                 fs::copy_options::overwrite_existing, ec)) {
            // A good r here means that the copy failed, so the message comes from ec; otherwise it
            // is the builder's own error.
            std::fprintf(stderr, "%s: %s\n", name, r ? ec.message().c_str() : r.error().c_str());
            rc = 1;
        }
    }
    fs::remove_all(work);
    return rc;
}

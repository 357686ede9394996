// demogen: writes the generated files of the sample data set.
//
//   demogen pictures DISC            pictures into DISC/data/img
//   demogen sounds DISC PROGRAM      music into DISC, button sounds into PROGRAM
//   demogen clip-frames NAME         a clip's raw RGB frames on standard output
//   demogen clip-sound NAME FILE     a clip's sound track
//   demogen clip-size NAME           a clip's frame size, WxH
//   demogen atlas DISC KD OUTLINES   the maps into DISC/data/img, the atlas into KD
//   demogen compat-topics KD         the compatibility page's interpretation topics into KD
//   demogen prediction-topics KD     the prediction page's interpretation topics into KD
//   demogen personal-topics KD       the personal page's interpretation topics into KD
//   demogen text IN OUT              UTF-8 text to Windows-1252 with CR LF line ends

#include "demo/gen/figures.h"
#include "platform/backend/backend.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/rtl/cp1252.h"
#include "platform/rtl/drive.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: demogen pictures DISC | sounds DISC PROGRAM | clip-frames NAME | "
                 "clip-sound NAME FILE | clip-size NAME | atlas DISC KD OUTLINES | compat-topics KD | "
                 "prediction-topics KD | personal-topics KD | text IN OUT\n");
    return 2;
}

// Texts need the layer's fonts, which draw on a screen-compatible surface.
void startLayer() {
    platform::backend::install(std::make_unique<platform::backend::HeadlessBackend>(800, 600, 32));
}

int text(const std::string& in, const std::string& out) {
    std::ifstream src(in, std::ios::binary);
    if (!src) {
        std::fprintf(stderr, "demogen: cannot read %s\n", in.c_str());
        return 1;
    }
    const std::string utf8{std::istreambuf_iterator<char>(src), {}};
    auto bytes = platform::rtl::utf8ToCp1252(utf8);
    if (!bytes) {
        std::fprintf(stderr, "demogen: %s: %s\n", in.c_str(), bytes.error().c_str());
        return 1;
    }
    std::string crlf;
    for (char c : *bytes) {
        if (c == '\r')
            continue;
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    std::ofstream dst(out, std::ios::binary);
    dst << crlf;
    return dst ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return usage();
    const std::string cmd = argv[1];
    namespace fs = std::filesystem;
    try {
        if (cmd == "pictures" && argc == 3) {
            fs::create_directories(fs::path(argv[2]) / "data" / "img");
            platform::rtl::setDriveMap({{'G', fs::absolute(argv[2]).string()}});
            startLayer();
            demo::writePictures();
            return 0;
        }
        if (cmd == "sounds" && argc == 4) {
            fs::create_directories(fs::path(argv[2]) / "data" / "sound");
            fs::create_directories(fs::path(argv[3]) / "data" / "sound");
            demo::writeSounds(argv[2], argv[3]);
            return 0;
        }
        if (cmd == "clip-frames" && argc == 3) {
            startLayer();
            if (!demo::writeClipFrames(argv[2], stdout)) {
                std::fprintf(stderr, "demogen: cannot write the frames of clip %s\n", argv[2]);
                return 1;
            }
            return 0;
        }
        if (cmd == "clip-size" && argc == 3) {
            const demo::ClipSize size = demo::clipSize(argv[2]);
            std::printf("%dx%d\n", size.width, size.height);
            return 0;
        }
        if (cmd == "clip-sound" && argc == 4) {
            demo::writeClipSound(argv[2], argv[3]);
            return 0;
        }
        if (cmd == "atlas" && argc == 5) {
            fs::create_directories(fs::path(argv[2]) / "data" / "img");
            platform::rtl::setDriveMap({{'G', fs::absolute(argv[2]).string()}});
            startLayer();
            demo::AtlasSources src;
            src.outlines = argv[4];
            const demo::AtlasCounts n = demo::writeAtlas(src, argv[3]);
            std::printf("demogen: atlas of %zu lands (%zu countries) and %zu cities (%zu names)\n", n.lands,
                        n.countries, n.cities, n.cityNames);
            return 0;
        }
        if (cmd == "compat-topics" && argc == 3) {
            std::printf("demogen: %zu compatibility topics\n", demo::writeCompatTopics(argv[2]));
            return 0;
        }
        if (cmd == "prediction-topics" && argc == 3) {
            std::printf("demogen: %zu prediction topics\n", demo::writePredictionTopics(argv[2]));
            return 0;
        }
        if (cmd == "personal-topics" && argc == 3) {
            std::printf("demogen: %zu personal topics\n", demo::writePersonalTopics(argv[2]));
            return 0;
        }
        if (cmd == "text" && argc == 4)
            return text(argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "demogen: %s\n", e.what());
        return 1;
    }
    return usage();
}

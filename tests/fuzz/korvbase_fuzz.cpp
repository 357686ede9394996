// The authoring tool's readers on arbitrary text: the UTF-8 to Windows-1252
// conversion of description files, the statement parser, the topic markup,
// and a whole build of a base from the text (every class's text form, the
// topics, the writers), in a folder of its own with two pictures.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/gdi/dib.h"
#include "platform/owl/msgbox.h"
#include "platform/rtl/cp1252.h"
#include "platform/rtl/drive.h"
#include "platform/win/styles.h"
#include "screenlib/base/helptopic.h"
#include "tools/korvbase/builder.h"
#include "tools/korvbase/description.h"
#include "tools/korvbase/topic_import.h"

namespace fs = std::filesystem;
namespace rtl = platform::rtl;

namespace {
std::string g_root;

void writeBmp(const fs::path& file, int w, int h) {
    platform::gdi::DibPixels px;
    px.width = w;
    px.height = h;
    px.bpp = 24;
    px.rgb.assign(static_cast<std::size_t>(w) * h, 0x3060C0);
    const auto bytes = platform::gdi::bmpFileFromPacked(*platform::gdi::encodeDib(px));
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = fs::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    g_root = std::string(base) + "/korvbase-fuzz-" + std::to_string(::getpid());
    fs::create_directories(g_root + "/pics");
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_root, ec);
    });
    for (const char* name : {"a.bmp", "an00.bmp", "an01.bmp"})
        writeBmp(g_root + "/pics/" + name, 8, 4);
    rtl::setDriveMap({{'K', g_root}});
    // Nobody answers boxes here.
    platform::owl::setMessageBoxAnswer(IDOK);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // Both conversions give back what they were given.
    if (auto ansi = rtl::utf8ToCp1252(text)) {
        auto utf8 = rtl::cp1252ToUtf8(*ansi);
        if (!utf8 || *utf8 != text)
            __builtin_trap();
    }
    if (auto utf8 = rtl::cp1252ToUtf8(text)) {
        auto ansi = rtl::utf8ToCp1252(*utf8);
        if (!ansi || *ansi != text)
            __builtin_trap();
    }

    if (auto statements = korvbase::parseDescriptions(text, "in.kd")) {
        for (const korvbase::Statement& st : *statements) {
            if (st.line < 1 || st.cls.empty() || st.paramLines.size() != st.params.size() ||
                st.params.find_first_of(std::string_view("\0\n", 2)) != std::string::npos)
                __builtin_trap();
            for (int line : st.paramLines)
                if (line < st.line)
                    __builtin_trap();
        }
    } else if (statements.error().empty()) {
        __builtin_trap();
    }

    {
        HelpTopic topic;
        std::string out, what;
        if (!korvbase::convertMarkup(text, topic, out, what) && what.empty())
            __builtin_trap();
    }

    auto built = korvbase::buildBase({{"in.kd", g_root + "/pics", std::string(text)}}, {"K:\\", "B\\IN.DB"});
    if (!built && built.error().empty())
        __builtin_trap();
    return 0;
}

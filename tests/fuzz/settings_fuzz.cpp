// The layer's settings file and variables on arbitrary text: the input up to
// its first zero byte is the file, and each zero-separated piece after it the
// value of one variable. Whatever is read holds only values the layer can
// use; saving the drive map keeps every other key and reads back the same
// (or is refused when a folder would break its line).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/settings.h"

namespace {
std::string g_root;
constexpr const char* kVariables[] = {"KORV_BACKEND", "KORV_SCREEN",  "KORV_DEPTH", "KORV_FULLSCREEN",
                                      "KORV_DRIVES",  "KORV_PRINTER", "KORV_SYSDIR"};

bool same(const platform::Settings& a, const platform::Settings& b) {
    return a.backend == b.backend && a.screenWidth == b.screenWidth && a.screenHeight == b.screenHeight &&
           a.depth == b.depth && a.fullScreen == b.fullScreen && a.drives == b.drives &&
           a.printer == b.printer && a.systemFolder == b.systemFolder && a.file == b.file;
}

void check(const platform::Settings& s) {
    if ((s.backend != "sdl" && s.backend != "headless") || s.screenWidth <= 0 || s.screenHeight <= 0 ||
        s.screenWidth > 16384 || s.screenHeight > 16384 || (s.depth != 32 && s.depth != 8) ||
        s.drives.empty())
        __builtin_trap();
    for (const auto& [letter, root] : s.drives)
        if (letter < 'A' || letter > 'Z' || root.empty() || root[0] != '/')
            __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    g_root = std::string(base) + "/settings-fuzz-" + std::to_string(::getpid());
    std::filesystem::create_directories(g_root);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_root, ec);
    });
    ::setenv("KORV_CONFIG", (g_root + "/platform.ini").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = rest.find('\0');
    {
        std::ofstream f(g_root + "/platform.ini", std::ios::binary | std::ios::trunc);
        f << rest.substr(0, cut);
    }
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    for (const char* name : kVariables) {
        const std::size_t end = rest.find('\0');
        if (rest.empty())
            ::unsetenv(name);
        else
            ::setenv(name, std::string(rest.substr(0, end)).c_str(), 1);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    platform::reloadSettings();
    const platform::Settings first = platform::settings();
    check(first);
    if (!platform::saveDriveMap(first.drives)) {
        // Only a folder that would break its line is refused.
        for (const auto& [letter, root] : first.drives)
            if (root.find('\n') != std::string::npos)
                return 0;
        __builtin_trap();
    }
    if (!same(platform::settings(), first))
        __builtin_trap();
    platform::reloadSettings();
    if (!same(platform::settings(), first))
        __builtin_trap();
    return 0;
}

// DOS path splitting, normalising and case-insensitive look-up on arbitrary
// text, against a small tree whose names differ in case and hold accented
// letters. The input up to its first zero byte is the path; what follows is
// a name for the wildcard match, with the path as the pattern.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/drive.h"
#include "platform/rtl/path.h"

namespace rtl = platform::rtl;

namespace {
std::string g_root;

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    g_root = std::string(base) + "/path-fuzz-" + std::to_string(::getpid());
    namespace fs = std::filesystem;
    for (const char* folder : {"Data/Sub", "data2", "Ação/Bê", "TWIN", "twin"})
        fs::create_directories(g_root + "/" + folder);
    for (const char* file : {"Data/ReadMe.TXT", "Data/Sub/x.bmp", "Ação/Bê/ç.wav", "data2/a.b.c"})
        std::ofstream(g_root + "/" + file) << "x";
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_root, ec);
    });
    rtl::setDriveMap({{'F', g_root}, {'G', g_root + "/Data"}});
    rtl::setDisk('F' - 'A');
    (void)rtl::changeDir("F:\\DATA");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\0');
    const std::string_view path = input.substr(0, cut);

    // The pieces are the path cut in four, in order.
    const rtl::PathPieces pieces = rtl::splitPath(path);
    if (pieces.drive + pieces.dir + pieces.name + pieces.ext != path ||
        (!pieces.dir.empty() && !isSeparator(pieces.dir.back()) && !pieces.dir.ends_with('.')) ||
        pieces.name.find_first_of("\\/") != std::string::npos ||
        (!pieces.ext.empty() && pieces.ext[0] != '.') || pieces.ext.find_first_of("\\/") != std::string::npos)
        __builtin_trap();

    auto abs = rtl::absolutePath(path);
    if (abs) {
        for (const std::string& part : abs->parts)
            if (part.empty() || part == "." || part == ".." || part.find_first_of("\\/") != std::string::npos)
                __builtin_trap();
        // The normal form is its own normal form.
        auto again = rtl::absolutePath(abs->text());
        if (!again || again->drive != abs->drive || again->parts != abs->parts)
            __builtin_trap();
    }

    auto resolved = rtl::resolvePath(path);
    if (resolved) {
        if (!abs || resolved->dos.drive != abs->drive || resolved->dos.parts.size() != abs->parts.size())
            __builtin_trap();
        for (std::size_t i = 0; i < abs->parts.size(); ++i)
            if (!rtl::equalsNoCase(resolved->dos.parts[i], abs->parts[i]))
                __builtin_trap();
        const auto root = rtl::driveRoot(abs->drive);
        if (!root || resolved->linuxPath.compare(0, root->size(), *root) != 0)
            __builtin_trap();
        struct stat st;
        if (resolved->exists) {
            if (::stat(resolved->linuxPath.c_str(), &st) != 0)
                __builtin_trap();
            // Back from Linux: the names as found, on the drive of the longest root.
            auto dos = rtl::toDosPath(resolved->linuxPath);
            if (!dos)
                __builtin_trap();
            auto back = rtl::resolvePath(*dos);
            if (!back || back->linuxPath != resolved->linuxPath)
                __builtin_trap();
        }
    }

    if (cut != std::string_view::npos) {
        const std::string_view name = input.substr(cut + 1);
        const bool plain = path.find_first_of("*?") == std::string_view::npos;
        if (plain && rtl::equalsNoCase(path, name) && !rtl::wildcardMatch(path, name))
            __builtin_trap();
        if (!rtl::wildcardMatch("*", name) || rtl::equalsNoCase(path, name) != rtl::equalsNoCase(name, path))
            __builtin_trap();
    }
    return 0;
}

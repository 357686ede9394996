// The user-dirs file on arbitrary text, read for the documents folder of
// printed files; and the file name stem that a job title (the same bytes)
// gives.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/print/output.h"

namespace {
std::string g_root;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    g_root = std::string(base) + "/user-dirs-fuzz-" + std::to_string(::getpid());
    std::filesystem::create_directories(g_root + "/home/Documentos");
    std::filesystem::create_directories(g_root + "/config");
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_root, ec);
    });
    ::setenv("HOME", (g_root + "/home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (g_root + "/config").c_str(), 1);
    ::unsetenv("XDG_DOCUMENTS_DIR");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream f(g_root + "/config/user-dirs.dirs", std::ios::binary | std::ios::trunc);
        f << text;
    }
    // An existing absolute folder without a trailing slash: the file's, else home.
    const std::string docs = platform::print::documentsFolder();
    struct stat st;
    if (docs.empty() || docs[0] != '/' || (docs.size() > 1 && docs.back() == '/') ||
        (docs != g_root + "/home" && (::stat(docs.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))))
        __builtin_trap();

    const std::string stem = platform::print::fileStem(text);
    if (stem.empty() || stem.size() > 40 || stem.front() == '-' || stem.back() == '-' ||
        stem.find("--") != std::string::npos)
        __builtin_trap();
    for (char c : stem)
        if (!(c == '-' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            __builtin_trap();
    return 0;
}

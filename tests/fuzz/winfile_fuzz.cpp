// Fuzzes reading stored windows through the window file: the input is taken
// as a window file, every key is read, and each window got is written into a
// second file and read back from it. The screen library's and the chart
// pages' classes are known.
#include "chartlib/register.h"
#include "platform/backend/headless/driver.h"
#include "platform/rtl/drive.h"
#include "screenlib/base/winfile.h"
#include "screenlib/register.h"
#include "screenlib/screens/mainapp.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
std::string g_root;
platform::backend::headless::Driver* g_driver = nullptr;

constexpr int kMaxKeys = 64; // enough for every seed; bounds the work per input

// Counts the windows under `w`, to walk every child the reader made.
int countTree(const TWindow& w, int depth) {
    int n = 1;
    if (depth < 64)
        for (const TWindow* c : w.Children())
            n += countTree(*c, depth + 1);
    return n;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    g_root = std::string(base) + "/winfile-fuzz-" + std::to_string(::getpid());
    std::filesystem::create_directories(g_root);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_root, ec);
    });
    platform::rtl::setDriveMap({{'F', g_root}});
    registerScreenLibClasses();
    registerChartLibClasses();
    g_driver = new platform::backend::headless::Driver(200, 150, 32);
    programState().folders.cdDir = "F:\\";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream f(g_root + "/IN.RF", std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::error_code ec;
    std::filesystem::remove(g_root + "/OUT.RF", ec);

    std::vector<std::string> written;
    {
        TResourceWindowFile in("F:\\IN.RF", RESREAD);
        TResourceWindowFile out("F:\\OUT.RF", RESWRITE);
        const int n = in.count() < kMaxKeys ? in.count() : kMaxKeys;
        for (int i = 0; i < n; ++i) {
            const char* key = in.keyAt(i);
            if (!key)
                continue;
            std::unique_ptr<TWindow> w = in.getWindow(key);
            if (!w)
                continue;
            (void)countTree(*w, 0);
            if (out.putWindow(w.get(), key))
                written.push_back(key);
        }
        (void)in.getWindow("");
        (void)in.getWindow("NO SUCH KEY");
        out.flush();
    }
    if (written.empty())
        return 0;
    TResourceWindowFile again("F:\\OUT.RF", RESREAD);
    for (const std::string& key : written) {
        // What the writer put must read back.
        std::unique_ptr<TWindow> w = again.getWindow(key.c_str());
        if (!w)
            std::abort();
        (void)countTree(*w, 0);
    }
    return 0;
}

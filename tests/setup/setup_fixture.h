#pragma once
// Drives on temporary folders for the setup tests: C (the hard disk, with the
// system folder C:\WINDOWS\SYSTEM) and E (the CD-ROM), on the test clock.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "platform/rtl/clock.h"
#include "platform/rtl/drive.h"
#include "platform/settings.h"

namespace setup_test {

namespace fs = std::filesystem;

class DrivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/korv-setup-XXXXXX";
        root = mkdtemp(pattern);
        fs::create_directories(root + "/c/WINDOWS/SYSTEM");
        fs::create_directories(root + "/e");
        ::setenv("KORV_SYSDIR", "C:\\WINDOWS\\SYSTEM", 1);
        ::setenv("KORV_CONFIG", (root + "/platform.ini").c_str(), 1);
        platform::reloadSettings();
        platform::rtl::setDriveMap({{'C', root + "/c"}, {'E', root + "/e"}});
        platform::rtl::useTestClock({2026, 3, 1, 12, 0, 30, 0});
    }
    void TearDown() override {
        platform::rtl::useRealClock();
        ::unsetenv("KORV_SYSDIR");
        ::unsetenv("KORV_CONFIG");
        platform::reloadSettings();
        platform::rtl::resetDrives();
        fs::remove_all(root);
    }
    // A Linux path under the temporary root: "c/KORV/X".
    fs::path at(const std::string& relative) const { return fs::path(root) / relative; }
    void put(const std::string& relative, const std::string& bytes) const {
        fs::create_directories(at(relative).parent_path());
        std::ofstream(at(relative), std::ios::binary) << bytes;
    }
    std::string get(const std::string& relative) const {
        std::ifstream in(at(relative), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string root;
};

// An install list's text from its lines, each ended by CR LF.
inline std::string crlf(std::initializer_list<std::string> lines) {
    std::string text;
    for (const std::string& l : lines) {
        text += l + "\r\n";
    }
    return text;
}

} // namespace setup_test

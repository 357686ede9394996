#pragma once
// A private temporary tree for the tests, with the environment pointed at it:
// the settings file, the XDG folders and HOME all lie inside, so no test sees
// the real home. Files are made with plain POSIX calls, apart from the layer.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/rtl/drive.h"
#include "platform/settings.h"

class TempRoot : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/korv-rtl-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        savedCwd_ = std::filesystem::current_path();
        for (const char* v :
             {"KORV_BACKEND", "KORV_SCREEN", "KORV_DEPTH", "KORV_DRIVES", "KORV_PRINTER", "KORV_SYSDIR"})
            unsetenv(v);
        setenv("HOME", (root_ + "/home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
        setenv("KORV_CONFIG", (root_ + "/platform.ini").c_str(), 1);
        mkdir("c");
        mkdir("d");
        setDrives("C=" + root_ + "/c;D=" + root_ + "/d");
    }

    void TearDown() override {
        std::filesystem::current_path(savedCwd_);
        std::filesystem::remove_all(root_);
        unsetenv("KORV_DRIVES");
        unsetenv("KORV_CONFIG");
        platform::reloadSettings();
        platform::rtl::resetDrives();
    }

public:
    // Drive map through the environment, then the drive state rebuilt.
    void setDrives(const std::string& map) {
        setenv("KORV_DRIVES", map.c_str(), 1);
        platform::reloadSettings();
        platform::rtl::resetDrives();
    }

    std::string path(const std::string& rel) const { return root_ + "/" + rel; }
    void mkdir(const std::string& rel) { std::filesystem::create_directories(path(rel)); }
    void write(const std::string& rel, const std::string& bytes) {
        std::ofstream(path(rel), std::ios::binary) << bytes;
    }
    std::string read(const std::string& rel) const {
        std::ifstream in(path(rel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string root_;
    std::filesystem::path savedCwd_;
};

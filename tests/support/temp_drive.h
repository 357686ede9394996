#pragma once
// A fixture with drive T: mapped to a fresh temporary folder of its own,
// removed again after each test (made writable first, for tests that take
// the right away).

#include "platform/rtl/drive.h"
#include "tests/support/bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

class TempDriveTest : public testing::Test {
protected:
    void SetUp() override {
        const std::string suite = testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
        root_ = std::filesystem::temp_directory_path() / (suite + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_);
        platform::rtl::setDriveMap({{'T', root_.string()}});
    }
    void TearDown() override {
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(root_);
    }
    // The bytes of a file in the folder (none for a missing file).
    testbytes::Bytes bytesOf(const char* name) const {
        std::ifstream f(root_ / name, std::ios::binary);
        return testbytes::Bytes(std::istreambuf_iterator<char>(f), {});
    }
    void put(const char* name, const testbytes::Bytes& b) const {
        std::ofstream f(root_ / name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }

    std::filesystem::path root_;
};

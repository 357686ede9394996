#pragma once
// A private drive K: over a temporary folder, and helpers that build object
// bases there with the authoring tool's library.

#include "platform/bids/device.h"
#include "platform/bids/objstrm.h"
#include "platform/rtl/cp1252.h"
#include "platform/rtl/drive.h"
#include "platform/settings.h"
#include "screenlib/register.h"
#include "tools/korvbase/builder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

class DriveK : public ::testing::Test {
protected:
    void SetUp() override {
        registerScreenLibClasses();
        char tmpl[] = "/tmp/korv-base-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        mapRoot(root_);
    }
    void TearDown() override {
        std::filesystem::remove_all(root_);
        platform::reloadSettings();
        platform::rtl::resetDrives();
    }
    void mapRoot(const std::string& linuxFolder) {
        platform::DriveMap map;
        map['K'] = linuxFolder;
        platform::rtl::setDriveMap(map);
    }

    // Builds a base at K:\data\base\korvelan.db from one description.
    platform::Result<korvbase::BuildReport> build(const std::string& description) {
        // Descriptions are UTF-8, as the tool reads them by default.
        auto bytes = platform::rtl::utf8ToCp1252(description);
        if (!bytes)
            return platform::Error{bytes.error()};
        return korvbase::buildBase({{"test.kd", root_, *bytes}}, {"K:\\", "data\\base\\korvelan.db"});
    }
    std::string path(const std::string& rel) const { return root_ + "/" + rel; }
    std::string read(const std::string& rel) const {
        std::ifstream in(path(rel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void write(const std::string& rel, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path(rel)).parent_path());
        std::ofstream(path(rel), std::ios::binary) << bytes;
    }

    std::string root_;
};

// Writes an object through an object pointer into memory and reads it back.
template <class T> std::unique_ptr<T> roundTrip(const T& obj, std::vector<std::uint8_t>* bytes = nullptr) {
    platform::bids::MemoryDevice out;
    {
        opstream os(out);
        os.writeObjectPointer(&obj);
        EXPECT_TRUE(os.good());
    }
    if (bytes)
        *bytes = out.bytes();
    platform::bids::MemoryDevice in(out.bytes());
    ipstream is(in);
    bool isNew = false;
    TStreamableBase* p = is.readObjectPointer(&isNew);
    EXPECT_TRUE(is.good());
    T* t = dynamic_cast<T*>(p);
    if (!t)
        delete p;
    return std::unique_ptr<T>(t);
}

// Reads an object pointer from raw bytes; null when the read failed.
template <class T> std::unique_ptr<T> readFrom(const std::vector<std::uint8_t>& bytes, bool* good = nullptr) {
    platform::bids::MemoryDevice in(bytes);
    ipstream is(in);
    bool isNew = false;
    TStreamableBase* p = is.readObjectPointer(&isNew);
    if (good)
        *good = is.good();
    T* t = dynamic_cast<T*>(p);
    if (!t && isNew)
        delete p;
    return std::unique_ptr<T>(isNew ? t : nullptr);
}

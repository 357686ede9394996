#pragma once
// A private drive K: over a temporary folder for picture files, bitmap
// files made from pixel functions, and the headless backend, which records
// the message boxes shown (each is answered with Enter when the program
// waits).

#include "platform/backend/headless/driver.h"
#include "platform/gdi/dib.h"
#include "platform/owl/msgbox.h"
#include "platform/rtl/drive.h"
#include "platform/settings.h"
#include "platform/win/styles.h"
#include "screenlib/base/picture.h"
#include "tests/support/packed_dib.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/korv-pict-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        platform::DriveMap map;
        map['K'] = root_;
        platform::rtl::setDriveMap(map);
        driver_ = std::make_unique<platform::backend::headless::Driver>(64, 64, 32);
        driver_->backend().setIdleHandler([this] {
            if (platform::owl::messageBoxes().empty() || !platform::owl::messageBoxes().back().box)
                return false;
            driver_->key(VK_RETURN);
            return true;
        });
        platform::owl::clearMessageBoxes();
    }
    void TearDown() override {
        driver_.reset();
        platform::owl::clearMessageBoxes();
        std::filesystem::remove_all(root_);
        platform::reloadSettings();
        platform::rtl::resetDrives();
    }

    static const std::vector<platform::owl::MessageBoxRecord>& boxes() {
        return platform::owl::messageBoxes();
    }

    using PixelFn = std::function<std::uint32_t(int x, int y)>; // 0x00RRGGBB

    // A 24-bit BI_RGB packed picture; with zeroSize its size field is left 0.
    static std::vector<std::uint8_t> packed24(int w, int h, const PixelFn& f, bool zeroSize = false) {
        auto packed = testdib::packed24(w, h, f);
        if (zeroSize)
            reinterpret_cast<BITMAPINFOHEADER*>(packed.data())->biSizeImage = 0;
        return packed;
    }

    void writeBmp(const std::string& name, int w, int h, const PixelFn& f, bool zeroSize = false) {
        writeFile(name, platform::gdi::bmpFileFromPacked(packed24(w, h, f, zeroSize)));
    }
    void writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(root_ + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Frames prefix00.bmp ... of the given sizes, each filled with its number.
    void writeFrames(const std::string& prefix, const std::vector<int>& sizes) {
        for (std::size_t k = 0; k < sizes.size(); ++k) {
            char name[64];
            std::snprintf(name, sizeof name, "%s%02zu.bmp", prefix.c_str(), k);
            writeBmp(name, sizes[k], sizes[k], [k](int, int) { return 0x010101u * (k + 1); });
        }
    }

    std::string root_;
    std::unique_ptr<platform::backend::headless::Driver> driver_;
};

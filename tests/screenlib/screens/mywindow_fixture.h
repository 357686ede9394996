#pragma once
// Stored windows on the headless screen: a private drive K: with picture
// files made from pixel functions, object bases built with the authoring
// tool from text descriptions, and a black top-level host window that pages
// are created in.

#include "platform/backend/headless/driver.h"
#include "platform/gdi/dib.h"
#include "platform/owl/dc.h"
#include "platform/owl/dib.h"
#include "platform/rtl/cp1252.h"
#include "platform/rtl/drive.h"
#include "platform/settings.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "screenlib/base/base.h"
#include "screenlib/register.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/mywindow.h"
#include "tools/korvbase/builder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

// A page: the windows on it show their balloons on it.
class BalloonPage : public TMyWindow {
public:
    using TMyWindow::TMyWindow;
    bool hostsBalloons() const override { return true; }
};

class StoredWindows : public ::testing::Test {
public:
    using PixelFn = std::function<std::uint32_t(int x, int y)>; // 0x00RRGGBB

protected:
    virtual int depth() const { return 32; }
    // The headless screen and the host window: width, height.
    virtual std::pair<int, int> screenSize() const { return {200, 150}; }
    static constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

    void SetUp() override {
        registerScreenLibClasses();
        char tmpl[] = "/tmp/korv-mywin-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        platform::DriveMap map;
        map['K'] = root_;
        platform::rtl::setDriveMap(map);
        const auto [screenW, screenH] = screenSize();
        driver_ = std::make_unique<platform::backend::headless::Driver>(screenW, screenH, depth());
        programState().reset();
        programState().folders.cdDir = "K:\\";
        host_ = std::make_unique<TWindow>(nullptr, "host");
        host_->Attr.Style = WS_POPUP | WS_VISIBLE;
        host_->Attr.W = screenW;
        host_->Attr.H = screenH;
        host_->SetBkgndColor(RGB(0, 0, 0));
        ASSERT_TRUE(host_->Create());
        driver_->pumpUntilIdle();
    }
    void TearDown() override {
        host_.reset();
        base_ = nullptr;
        programState().reset();
        driver_.reset();
        std::filesystem::remove_all(root_);
        platform::reloadSettings();
        platform::rtl::resetDrives();
    }

    static std::vector<std::uint8_t> packed24(int w, int h, const PixelFn& f) {
        platform::gdi::DibPixels px;
        px.width = w;
        px.height = h;
        px.bpp = 24;
        // Pixels are pushed row by row from the top, so f sees y = 0 for the top row.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                px.rgb.push_back(f(x, y));
        return *platform::gdi::encodeDib(px);
    }
    void writeBmp(const std::string& name, int w, int h, const PixelFn& f) {
        const auto bytes = platform::gdi::bmpFileFromPacked(packed24(w, h, f));
        std::ofstream(root_ + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static PixelFn fill(std::uint32_t c) {
        return [c](int, int) { return c; };
    }

    // Builds K:\korv.db from a description and opens it as the program's base.
    void buildBase(const std::string& description) {
        auto bytes = platform::rtl::utf8ToCp1252(description);
        ASSERT_TRUE(bytes);
        auto r = korvbase::buildBase({{"test.kd", root_, *bytes}}, {"K:\\", "korv.db"});
        ASSERT_TRUE(r) << r.error();
        programState().BASE = TBase::readBase("K:\\korv.db", "K:\\");
        base_ = programState().BASE.get();
        ASSERT_TRUE(base_);
    }
    // A stored window of the open base, null when it is missing.
    std::unique_ptr<TMyWindow> object(const char* name) {
        std::unique_ptr<TWindow> w(base_->getObject(name));
        auto* my = dynamic_cast<TMyWindow*>(w.get());
        if (my)
            w.release();
        return std::unique_ptr<TMyWindow>(my);
    }
    // Makes the window a child of the host and creates it.
    void show(TWindow& w) {
        w.SetParent(host_.get());
        ASSERT_TRUE(w.Create());
    }
    // Runs `answer` on the first visible window with that control, once.
    void whenShown(int controlId, std::function<void(HWND)> answer) {
        driver_->backend().setIdleHandler([this, controlId, answer, done = false]() mutable {
            if (done)
                return false;
            for (HWND h : platform::win::allWindows())
                if (IsWindowVisible(h) && GetDlgItem(h, controlId)) {
                    done = true;
                    answer(h);
                    return true;
                }
            return false;
        });
    }
    std::uint32_t screenAt(int x, int y) { return driver_->screen().pixel(x, y) & 0xFFFFFF; }
    // The pixel of a device bitmap.
    static std::uint32_t pixelOf(const TBitmap& b, int x, int y) {
        TMemoryDC dc;
        dc.SelectObject(b);
        const COLORREF c = dc.GetPixel(x, y);
        return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }

    std::string root_;
    std::unique_ptr<platform::backend::headless::Driver> driver_;
    std::unique_ptr<TWindow> host_;
    TBase* base_ = nullptr; // borrowed from programState()
};

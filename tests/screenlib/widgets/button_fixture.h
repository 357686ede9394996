#pragma once
// Buttons on the headless screen: a page that records the commands posted to
// it, a small menu stand-in that links buttons and tracks the mouse over
// them, and buttons built with the authoring tool from pictures of one
// colour per face.
#include "tests/screenlib/screens/mywindow_fixture.h"

#include "platform/win/msg.h"
#include "screenlib/screens/balloon.h"
#include "screenlib/screens/mybutton.h"

#include <string>
#include <utility>
#include <vector>

using Posted = std::vector<std::pair<unsigned, std::string>>;

// Records the commands posted to it.
class RecordingWindow : public TMyWindow {
public:
    explicit RecordingWindow(TWindow* parent) : TMyWindow(parent) {}
    TResult WindowProc(uint msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_COMMAND) {
            const char* name = reinterpret_cast<const char*>(lParam);
            commands.emplace_back(static_cast<unsigned>(wParam), name ? name : "");
            return 0;
        }
        return TMyWindow::WindowProc(msg, wParam, lParam);
    }
    Posted commands;
};

// The part of a menu that buttons use: the list, the button under a point
// (earlier buttons first), press and click of an enabled one, the hot button.
class TestMenu : public RecordingWindow, public TMyButtonMenu {
public:
    explicit TestMenu(TWindow* parent) : RecordingWindow(parent) {
        Attr.W = 200;
        Attr.H = 150;
    }
    TMyWindow* menuWindow() override { return this; }
    void add(TMyButton* b) {
        TMyButton** end = &firstButton;
        while (*end)
            end = &(*end)->nextButton;
        *end = b;
        b->menu = this;
        ++buttonCount;
    }
    TMyButton* under(const TPoint& p) {
        for (TMyButton* b = firstButton; b; b = b->nextButton)
            if (b->IsWindowVisible() && b->Contains(TPoint(p.x - b->Attr.X, p.y - b->Attr.Y)))
                return b;
        return nullptr;
    }
    void testMouseDown(TPoint& p, int right) override {
        if (TMyButton* b = under(p); b && b->enabled) {
            b->useSecond = static_cast<std::int16_t>(right);
            b->BeginPressed(p);
        }
    }
    void testMouseUp(TPoint& p) override {
        if (TMyButton* b = under(p); b && b->enabled)
            b->Activate(p);
    }
    void testMouseMove(TPoint& p) override {
        TMyButton* b = under(p);
        if (b == programState().hot.selButton)
            return;
        // A held auto-repeat button stays hot.
        if (TMyButton* hot = programState().hot.selButton; hot && !(hot->repeating && hot->pressed))
            unselBut(0, p, 0);
        programState().hot.selButton = b;
        if (b)
            b->SetSelection(1);
    }
    // The menu tracks the mouse over its own background too.
    void EvMouseMove(uint, TPoint& p) override { testMouseMove(p); }
    void unselBut(int, TPoint& p, int) override {
        TMyButton* hot = programState().hot.selButton;
        if (!hot)
            return;
        hot->SetSelection(0);
        if (programState().hot.LmouseDown || programState().hot.RmouseDown)
            hot->CancelPressed(p);
        programState().hot.selButton = nullptr;
    }
};

class Buttons : public StoredWindows {
protected:
    static constexpr std::uint32_t kGrey = 0x808080;

    void SetUp() override {
        StoredWindows::SetUp();
        writeBmp("normal.bmp", 20, 10, fill(kBlue));
        writeBmp("pressed.bmp", 20, 10, fill(kRed));
        writeBmp("hot.bmp", 20, 10, fill(kGreen));
        writeBmp("off.bmp", 20, 10, fill(kGrey));
        page_ = std::make_unique<RecordingWindow>(nullptr);
        page_->Attr.W = 200;
        page_->Attr.H = 150;
        show(*page_);
        menu_ = new TestMenu(page_.get());
        ASSERT_TRUE(menu_->Create());
    }
    void TearDown() override {
        page_.reset();
        StoredWindows::TearDown();
    }
    // A button statement: own picture (flags 0x1 | extra), 20 x 10 at x, y.
    static std::string button(const char* name, int x, int y, const std::string& rest, int extraFlags = 0,
                              int period = 0) {
        return std::string("TMyButton ") + name + " = " + std::to_string(x) + ", " + std::to_string(y) +
               ", 20, 10, 1, 0, 0, 0, " + std::to_string(0x1 | extraFlags) + ", " + std::to_string(period) +
               ", 0, \"normal.bmp\", 0, 0, 0, " + rest + ";\n";
    }
    // The stored button, linked into the menu and created.
    TMyButton* add(const char* name) {
        auto w = object(name);
        auto* b = dynamic_cast<TMyButton*>(w.get());
        EXPECT_TRUE(b) << name;
        if (!b)
            return nullptr;
        w.release();
        b->SetParent(menu_);
        EXPECT_TRUE(b->Create());
        menu_->add(b);
        driver_->pumpUntilIdle();
        return b;
    }
    std::uint32_t face(const TMyButton& b) { return screenAt(b.Attr.X + 10, b.Attr.Y + 5); }
    Posted& toPage() { return page_->commands; }
    Posted& toMenu() { return menu_->commands; }

    std::unique_ptr<RecordingWindow> page_;
    TestMenu* menu_ = nullptr;
};

// Input fields moved between with Enter and Shift+Enter, the numbered
// message box and the stop overlay, on the headless screen.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/headless/driver.h"
#include "platform/owl/application.h"
#include "platform/owl/framewindow.h"
#include "platform/win/styles.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/myedit.h"
#include "screenlib/screens/mymessagebox.h"
#include "screenlib/screens/mystopwindow.h"

namespace {

using platform::win::DialogTemplate;
using platform::win::ResourceSet;

ResourceSet programResources() {
    ResourceSet r;
    // The caption, button label and text of this template are the fallbacks that the message box
    // test expects when a message is missing.
    DialogTemplate box{0x90c800c0,
                       31,
                       57,
                       189,
                       66,
                       "bordlg",
                       "Modelo",
                       "MS Sans Serif",
                       8,
                       {{"BUTTON", "Fechar", 1, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 69, 46, 50, 14},
                        {"BorShade", "", -1, 0x8001, 4, 4, 182, 37},
                        {"STATIC", "texto do modelo", 101, 0, 8, 9, 175, 29}}};
    r.dialogs[2] = box;
    // Enter sends 102 and Shift+Enter 101. The tests give fields these same ids on purpose, to see
    // that the two uses don't mix.
    r.accelerators[1] = {{FVIRTKEY, VK_RETURN, 102}, {FVIRTKEY | FSHIFT, VK_RETURN, 101}};
    return r;
}

// A child window that logs the commands it is sent.
class Panel : public TWindow {
public:
    Panel(TWindow* parent, int x, int y, int w, int h) : TWindow(parent, "panel") {
        Attr.X = x, Attr.Y = y, Attr.W = w, Attr.H = h;
    }
    struct Command {
        uint id, code;
    };
    std::vector<Command> commands;
    TResult EvCommand(uint id, HWND, uint code) override {
        // Records the command and ends it here; the base class is not called.
        commands.push_back({id, code});
        return 0;
    }
    // Commands rather than notifications.
    int plainCommands() const {
        // In Win32 a menu command carries code 0 and an accelerator 1, while edit notifications
        // have much higher codes, such as 0x300 for EN_CHANGE. Counting codes up to 1 leaves those
        // out.
        int n = 0;
        for (const Command& c : commands)
            n += c.code <= 1;
        return n;
    }
};

class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        app_ = std::make_unique<TApplication>("test", &resources_);
        frame_ = new TFrameWindow(nullptr, "main");
        frame_->Attr.Style = WS_POPUP | WS_VISIBLE;
        frame_->Attr.W = 640;
        frame_->Attr.H = 480;
        app_->SetMainWindow(frame_);
        ASSERT_TRUE(frame_->Create());
        panel_ = new Panel(frame_, 20, 30, 400, 300);
        driver_.pumpUntilIdle();
    }
    void TearDown() override {
        driver_.backend().setIdleHandler(nullptr);
        app_.reset();
        programState().reset();
    }
    void createPanel() {
        ASSERT_TRUE(panel_->Create());
        driver_.pumpUntilIdle();
    }
    void whenIdle(std::function<bool()> step) { driver_.backend().setIdleHandler(std::move(step)); }
    static std::string textOf(HWND h) { return GetWindowTextString(h); }

    // Members are built from top to bottom and destroyed in reverse: the screen exists before the
    // application, and the resources outlive the application that points to them.
    platform::backend::headless::Driver driver_{800, 600, 32};
    ResourceSet resources_ = programResources();
    std::unique_ptr<TApplication> app_;
    TFrameWindow* frame_ = nullptr; // the application's
    Panel* panel_ = nullptr;        // the frame's
};

TEST_F(Controls, EnterAndShiftEnterWalkTheRingOfTabStops) {
    auto* day = new TMyEdit(panel_, 101, "15", 10, 10, 30, 21, 3, 0);
    auto* picture = new TWindow(panel_, "picture"); // no tab stop, like a stored window
    picture->Attr.W = picture->Attr.H = 10;
    auto* names = new TMyComboBox(panel_, 100, 10, 40, 150, 150, CBS_DROPDOWN, 100);
    auto* noStop = new TMyEdit(panel_, 102, "", 10, 70, 30, 21, 3, 0);
    // Cleared before the window is made, so the field exists from the start without a tab stop.
    noStop->Attr.Style &= ~static_cast<uint32>(WS_TABSTOP);
    auto* year = new TMyEdit(panel_, 103, "1970", 10, 100, 45, 21, 5, 0);
    createPanel();
    names->AddString("Ana");

    struct Case {
        TWindow* from;
        bool shift;
        HWND expected;
    };
    // The ring is day, names, year; the picture and the field without a tab stop are passed over.
    // For the combo box the focus sits in its edit part, hence GetEditHandle(). The table needs
    // real window handles, so it comes after createPanel().
    const Case cases[] = {
        {day, false, names->GetEditHandle()}, {names, false, year->HWindow},
        {year, false, day->HWindow}, // around the ring
        {day, true, year->HWindow},           {year, true, names->GetEditHandle()},
        {names, true, day->HWindow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from id " << c.from->GetId() << (c.shift ? " shift" : ""));
        c.from->SetFocus();
        driver_.pumpUntilIdle();
        driver_.key(VK_RETURN, c.shift);
        driver_.pumpUntilIdle();
        EXPECT_EQ(GetFocus(), c.expected);
    }
    // The keys end at the fields: nothing typed, no command for the panel,
    // whose field ids 101 and 102 are also the commands' numbers.
    EXPECT_EQ(day->GetTextLen(), 2);
    EXPECT_EQ(year->GetTextLen(), 4);
    EXPECT_EQ(names->GetTextLen(), 0);
    // The field's notifications do reach the panel, so just codes 0 and 1 are counted.
    EXPECT_EQ(panel_->plainCommands(), 0);
}

TEST_F(Controls, AFocusedFieldHasItsTextSelectedSoTypingReplacesIt) {
    auto* first = new TMyEdit(panel_, 101, "", 10, 10, 30, 21, 3, 0);
    auto* year = new TMyEdit(panel_, 103, "1999", 10, 40, 45, 21, 5, 0);
    // 300 characters, more than the 255 that the selection may cover.
    auto* note = new TMyEdit(panel_, 104, std::string(300, 'x').c_str(), 10, 70, 200, 21, 0, 0);
    createPanel();
    first->SetFocus();
    driver_.key(VK_RETURN);
    driver_.pumpUntilIdle();
    ASSERT_EQ(GetFocus(), year->HWindow);
    // Starting values that no correct answer contains, so a call that sets nothing is noticed.
    uint a = 9, b = 9;
    year->GetSelection(a, b);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 4u);
    // With all four characters of "1999" selected, one key leaves just "2"; without the selection
    // the old digits would still be there.
    driver_.type("2");
    driver_.pumpUntilIdle();
    char buf[8];
    year->GetText(buf, sizeof buf);
    EXPECT_STREQ(buf, "2");
    // The selection stops at 255 characters.
    note->SetFocus();
    driver_.pumpUntilIdle();
    note->GetSelection(a, b);
    EXPECT_EQ(a, 0u);
    EXPECT_EQ(b, 255u);
}

TEST_F(Controls, WithoutAnotherTabStopTheFocusStays) {
    auto* lone = new TMyEdit(panel_, 101, "7", 10, 10, 30, 21, 3, 0);
    auto* plain = new TWindow(panel_, "plain");
    plain->Attr.W = plain->Attr.H = 10;
    createPanel();
    // A field added later and not made yet cannot take the focus.
    auto* later = new TMyEdit(panel_, 102, "", 10, 40, 30, 21, 3, 0);
    ASSERT_EQ(later->HWindow, nullptr);
    // The order matters: the second round removes the tab stop and nothing puts it back.
    for (bool withStop : {true, false}) {
        SCOPED_TRACE(withStop ? "the field has a tab stop" : "no tab stop at all");
        if (!withStop)
            lone->SetStyle(lone->GetStyle() & ~static_cast<uint32>(WS_TABSTOP));
        lone->SetFocus();
        driver_.pumpUntilIdle();
        for (bool shift : {false, true}) {
            driver_.key(VK_RETURN, shift);
            driver_.pumpUntilIdle();
            EXPECT_EQ(GetFocus(), lone->HWindow);
        }
    }
}

TEST_F(Controls, AModuleWithoutTheKeyTableUsesTheLibrarysCopy) {
    // The module's resource set is empty, so it has no accelerator table of its own; Enter and
    // Shift+Enter must still work in both fields.
    ResourceSet none;
    TModule bare("bare", &none);
    auto* a = new TMyEdit(panel_, 101, "", 10, 10, 30, 21, 3, 0, &bare);
    auto* b = new TMyComboBox(panel_, 100, 10, 40, 150, 150, CBS_DROPDOWN, 100, &bare);
    createPanel();
    a->SetFocus();
    driver_.key(VK_RETURN);
    driver_.pumpUntilIdle();
    EXPECT_EQ(GetFocus(), b->GetEditHandle());
    driver_.key(VK_RETURN, true);
    driver_.pumpUntilIdle();
    EXPECT_EQ(GetFocus(), a->HWindow);
}

TEST_F(Controls, NumberedMessageBoxShowsEntriesOfTheMessageList) {
    ASSERT_TRUE(programState().messages.GrowMessages(10));
    programState().messages.SetMessage(1, "O.K.");
    programState().messages.SetMessage(6, "Korvelanta");
    programState().messages.SetMessage(7, "Dia inv\xE1lido");
    programState().messages.SetMessage(8, "");
    createPanel();

    struct Case {
        int title, button, text;
        const char *caption, *label, *body;
        bool byKey;
    };
    const Case cases[] = {
        {6, 1, 7, "Korvelanta", "O.K.", "Dia inv\xE1lido", false},
        {10, 1, 7, "Modelo", "O.K.", "Dia inv\xE1lido", true},       // beyond the list
        {6, 3, 8, "Korvelanta", "Fechar", "texto do modelo", false}, // a missing and an empty entry
        {-1, 1, -30000, "Modelo", "O.K.", "texto do modelo", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.title << ", " << c.button << ", " << c.text);
        std::string caption, label, body;
        RECT box{};
        bool seen = false;
        whenIdle([&] {
            HWND h = driver_.find("bordlg");
            if (seen || !h)
                return false;
            seen = true;
            caption = textOf(h);
            body = textOf(GetDlgItem(h, 101));
            label = textOf(GetDlgItem(h, 1));
            GetWindowRect(h, &box);
            if (c.byKey) {
                driver_.key(VK_RETURN);
            } else {
                RECT r{};
                GetWindowRect(GetDlgItem(h, 1), &r);
                driver_.click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
            }
            return true;
        });
        MyMessageBox(panel_, c.title, c.button, c.text);
        driver_.backend().setIdleHandler(nullptr);
        ASSERT_TRUE(seen);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(body, c.body);
        // Centred on the main window, not on the screen or the panel.
        const int w = box.right - box.left, h = box.bottom - box.top;
        EXPECT_EQ(box.left, (640 - w) / 2);
        EXPECT_EQ(box.top, (480 - h) / 2);
        EXPECT_EQ(driver_.find("bordlg"), nullptr);
        EXPECT_EQ(panel_->NumChildren(), 0u);
    }
}

TEST_F(Controls, StopOverlayCoversItsParentAndPostsItsCommand) {
    createPanel();
    // A window on the stack: it is destroyed when the test ends, before TearDown takes the frame
    // down.
    Panel target(frame_, 500, 0, 10, 10);
    ASSERT_TRUE(target.Create());
    auto* stop = new TMyStopWindow(panel_, 24035, &target);
    ASSERT_TRUE(stop->Create());
    auto* idle = new TMyStopWindow(panel_, 24036, nullptr);
    idle->Attr.W = idle->Attr.H = 5;
    ASSERT_TRUE(idle->Create());
    driver_.pumpUntilIdle();
    // The overlay was given no size of its own; it takes its parent's rectangle.
    EXPECT_EQ(stop->GetWindowRect(), panel_->GetWindowRect());

    const TRect r = stop->GetWindowRect();
    driver_.click(r.left + 50, r.top + 50);
    driver_.rightDown(r.left + 60, r.top + 60);
    driver_.rightUp(r.left + 60, r.top + 60);
    stop->SetFocus();
    driver_.key('A');
    driver_.pumpUntilIdle();
    // Left click, right click and key give one command each, not one for the press and another for
    // the release.
    ASSERT_EQ(target.commands.size(), 3u);
    for (const auto& c : target.commands) {
        EXPECT_EQ(c.id, 24035u);
        EXPECT_EQ(c.code, 0u);
    }
    // Without a target a press goes nowhere.
    const TRect i = idle->GetWindowRect();
    driver_.click(i.left + 1, i.top + 1);
    driver_.pumpUntilIdle();
    // Still the three from before: the press on the overlay without a target added none.
    EXPECT_EQ(target.commands.size(), 3u);
}

} // namespace

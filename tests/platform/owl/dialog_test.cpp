#include "fixture.h"

#include "platform/owl/button.h"
#include "platform/owl/look.h"
#include "platform/owl/static.h"
#include "platform/win/queue.h"
#include "platform/win/timer.h"

namespace owl_test {
namespace {

namespace look = platform::owl::look;

// The start-up error box: caption, text and button label set by id, then
// centred over the main window with the dialog's real size.
class ErrorBox : public TDialog {
public:
    ErrorBox(TWindow* parent, TModule* module) : TDialog(parent, 2, module) {}
    // Both control objects take the dialog as parent and attach by id to items of template 2, so
    // they make no windows of their own; as children they are deleted with the dialog.
    TStatic* text = new TStatic(this, 101, 255);
    TButton* ok = new TButton(this, 1);
    bool controlsAtSetup = false;

    void SetupWindow() override {
        // The base call comes first because the controls have their window handles after it;
        // controlsAtSetup records that, along with the frame item of id -1.
        TDialog::SetupWindow();
        controlsAtSetup = text->HWindow && ok->HWindow && GetDlgItem(-1);
        SetCaption("Korvelanta");
        text->SetText("Arquivos n\xE3o encontrados. Por favor reinstale o programa");
        ok->SetWindowText("O.K.");
        // Attr.W and Attr.H hold the real window size by now. The parent sits at the screen's
        // origin, so a box 300 wide in the 800 wide frame goes to x 250.
        SetWindowPos(nullptr, (Parent->Attr.W - Attr.W) / 2, (Parent->Attr.H - Attr.H) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
    }
};

TEST_F(OwlTest, ModalRunReturnsTheIdOfWhatClosedIt) {
    struct Case {
        const char* name;
        std::function<void(Driver&, TDialog&)> act;
        int expected;
    };
    const Case cases[] = {
        {"enter presses the default button", [](Driver& d, TDialog&) { d.key(VK_RETURN); }, IDOK},
        {"escape cancels", [](Driver& d, TDialog&) { d.key(VK_ESCAPE); }, IDCANCEL},
        {"click on button 2",
         [](Driver& d, TDialog& dlg) {
             const POINT p = centre(dlg.GetDlgItem(2));
             d.click(p.x, p.y);
         },
         IDCANCEL},
        {"click on button 1",
         [](Driver& d, TDialog& dlg) {
             const POINT p = centre(dlg.GetDlgItem(1));
             d.click(p.x, p.y);
         },
         IDOK},
        {"enter with the default button hidden still says OK",
         [](Driver& d, TDialog& dlg) {
             ShowWindow(dlg.GetDlgItem(1), SW_HIDE);
             // With the focus on the static text no push button can take Enter itself, so the
             // dialog's default id has to answer.
             SetFocus(dlg.GetDlgItem(125));
             d.key(VK_RETURN);
         },
         IDOK},
        {"enter presses the push button with the focus",
         [](Driver& d, TDialog&) {
             // Tab moves from button 1 to button 2, and Enter then goes to the focused button, not
             // to the default one.
             d.key(VK_TAB);
             d.key(VK_RETURN);
         },
         IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDialog dlg(frame, 3, &module);
        bool acted = false;
        whenIdle([&] {
            if (acted || !dlg.HWindow)
                return false;
            acted = true;
            c.act(driver, dlg);
            return true;
        });
        EXPECT_EQ(dlg.Execute(), c.expected);
        EXPECT_TRUE(acted);
        EXPECT_EQ(dlg.HWindow, nullptr);
        // Closing destroys the window, not the object: dlg is still the frame's one child until it
        // leaves scope.
        EXPECT_EQ(frame->NumChildren(), 1u);
    }
}

TEST_F(OwlTest, TemplateLaidOutInDialogUnitsOfItsFont) {
    ErrorBox box(frame, &module);
    RECT text{}, client{}, window{};
    POINT origin{};
    platform::win::DialogBase base;
    COLORREF face = 0, frameEdge = 0;
    whenIdle([&] {
        // text.right stays 0 until the rectangles have been read, so it marks the measuring as
        // done.
        if (!box.HWindow || text.right)
            return false;
        base = box.GetBaseUnits();
        GetWindowRect(box.GetDlgItem(101), &text);
        GetClientRect(box.HWindow, &client);
        GetWindowRect(box.HWindow, &window);
        origin = ClientOrigin(box.HWindow);
        face = colourAt(origin.x + 2, origin.y + 2);
        // The shaded frame's corner is at 4, 4 in dialog units; a base of 6 x 13 gives pixel 6, 6.
        frameEdge = colourAt(origin.x + 4 * base.x / 4, origin.y + 4 * base.y / 8);
        driver.key(VK_RETURN);
        return true;
    });
    EXPECT_EQ(box.Execute(), IDOK);
    EXPECT_TRUE(box.controlsAtSetup);
    // 8-point "MS Sans Serif" stands in with about 6 x 13 pixels per unit pair.
    EXPECT_GE(base.x, 5);
    EXPECT_LE(base.x, 8);
    EXPECT_GE(base.y, 11);
    EXPECT_LE(base.y, 16);
    // Horizontal units are quarters and vertical ones eighths of the base, truncated: with 6 x 13,
    // 189 units give 283 pixels and 66 give 107.
    EXPECT_EQ(client.right, 189 * base.x / 4);
    EXPECT_EQ(client.bottom, 66 * base.y / 8);
    EXPECT_EQ(text.left - origin.x, 8 * base.x / 4);
    EXPECT_EQ(text.top - origin.y, 9 * base.y / 8);
    EXPECT_EQ(text.right - text.left, 175 * base.x / 4);
    // Centred over the frame by the real window size, truncating.
    const int w = window.right - window.left, h = window.bottom - window.top;
    EXPECT_EQ(window.left, (800 - w) / 2);
    EXPECT_EQ(window.top, (600 - h) / 2);
    EXPECT_EQ(face, look::kFace);
    EXPECT_EQ(frameEdge, look::kShadow);
}

TEST_F(OwlTest, TextsSetByIdShowInTheCreatedDialog) {
    ErrorBox box(frame, &module);
    std::string caption, text, button;
    whenIdle([&] {
        if (!box.HWindow || !caption.empty())
            return false;
        caption = GetWindowTextString(box.HWindow);
        text = GetWindowTextString(box.GetDlgItem(101));
        button = GetWindowTextString(box.GetDlgItem(1));
        const POINT p = centre(box.GetDlgItem(1));
        driver.click(p.x, p.y);
        return true;
    });
    EXPECT_EQ(box.Execute(), IDOK);
    EXPECT_EQ(caption, "Korvelanta");
    EXPECT_EQ(text, "Arquivos n\xE3o encontrados. Por favor reinstale o programa");
    EXPECT_EQ(button, "O.K.");
}

TEST_F(OwlTest, ModelessDialogLivesBesideTheProgramsLoop) {
    auto* notice = new TDialog(frame, 3, &module);
    ASSERT_TRUE(notice->Create());
    // On the screen at once, before any message is pumped.
    const POINT org = ClientOrigin(notice->HWindow);
    EXPECT_EQ(colourAt(org.x + 1, org.y + 1), look::kFace);
    notice->BringWindowToTop();
    driver.pumpUntilIdle();
    EXPECT_TRUE(notice->IsWindowVisible());
    EXPECT_EQ(WindowFromPoint(centre(notice->GetDlgItem(125))), notice->GetDlgItem(125));
    // Posted commands still reach the frame's chain while it shows.
    PostMessage(frame->HWindow, WM_COMMAND, 24010, 0);
    driver.pumpUntilIdle();
    EXPECT_EQ(frame->preprocessed, (std::vector<WPARAM>{24010}));
    // Escape takes it off the screen; the object stays until deleted.
    driver.key(VK_ESCAPE);
    driver.pumpUntilIdle();
    EXPECT_EQ(notice->HWindow, nullptr);
    delete notice;
    EXPECT_EQ(frame->NumChildren(), 0u);
}

TEST_F(OwlTest, NestedModalRunsKeepTheChainTimersAndPaint) {
    TDialog outer(frame, 3, &module);
    std::vector<std::string> events;
    int innerResult = 0;
    // Runs from the outer dialog's message loop, so the inner Execute nests inside it and the
    // handler returns after the inner box closes.
    frame->onPre = [&](MSG& m) {
        if (m.wParam != 24017)
            return false;
        events.push_back("24017");
        TDialog inner(frame, 2, &module);
        innerResult = inner.Execute();
        events.push_back("inner closed");
        return true;
    };
    // State 0 waits for the outer dialog, 1 for the inner one and 2 for its end. Escape in state 1
    // thus reaches the inner box and gives IDCANCEL, while Enter in state 2 reaches the outer one
    // and gives IDOK.
    int state = 0;
    int ticksAtInner = 0;
    whenIdle([&] {
        switch (state) {
        case 0:
            if (!outer.HWindow)
                return false;
            PostMessage(frame->HWindow, WM_COMMAND, 24017, 0);
            frame->SetTimer(100, 50);
            state = 1;
            return true;
        case 1:
            if (events.empty())
                return false;
            // The inner box runs: let the clock move until the frame's timer has ticked twice.
            if (frame->timerTicks < 2)
                return false;
            ticksAtInner = frame->timerTicks;
            driver.key(VK_ESCAPE);
            state = 2;
            return true;
        case 2:
            if (events.size() < 2)
                return false;
            driver.key(VK_RETURN);
            state = 3;
            return true;
        default:
            return false;
        }
    });
    EXPECT_EQ(outer.Execute(), IDOK);
    frame->KillTimer(100);
    EXPECT_EQ(events, (std::vector<std::string>{"24017", "inner closed"}));
    EXPECT_EQ(innerResult, IDCANCEL);
    EXPECT_GE(ticksAtInner, 2);
}

TEST_F(OwlTest, ModalRunGivesInputOnlyToTheDialog) {
    struct Clicks : TWindow {
        using TWindow::TWindow;
        int downs = 0;
        void EvLButtonDown(uint, TPoint&) override { ++downs; }
    };
    auto* pad = new Clicks(frame, "pad");
    pad->Attr.X = 0;
    pad->Attr.Y = 0;
    pad->Attr.W = 40;
    pad->Attr.H = 40;
    ASSERT_TRUE(pad->Create());
    TDialog dlg(frame, 3, &module);
    int step = 0;
    whenIdle([&] {
        if (!dlg.HWindow || step == 2)
            return false;
        // The click gets an idle call of its own, so it is handled while the dialog is still open;
        // Escape follows on the next call.
        if (step++ == 0)
            driver.click(10, 10);
        else
            driver.key(VK_ESCAPE);
        return true;
    });
    EXPECT_EQ(dlg.Execute(), IDCANCEL);
    // The modal run keeps mouse input from the frame and so from the pad inside it; the same click
    // counts once the dialog has closed.
    EXPECT_EQ(pad->downs, 0);
    driver.click(10, 10);
    driver.pumpUntilIdle();
    EXPECT_EQ(pad->downs, 1);
}

TEST_F(OwlTest, IconStaticDrawsTheDialogModulesIcon) {
    // "#" is a dark pixel, "." a light one, and a blank lets the dialog's face show. The item text
    // "#7" picks this icon, and the module points at this same resource set, so adding entries
    // before Create is enough.
    resources.icons[7] = platform::win::IconResource{3, 2, {"#. ", ".# "}};
    resources.dialogs[6] = DialogTemplate{0x90c800c0, 10,
                                          10,         60,
                                          40,         "",
                                          "",         "MS Sans Serif",
                                          8,          {{"STATIC", "#7", -1, SS_ICON, 4, 4, 16, 16}}};
    TDialog dlg(frame, 6, &module);
    ASSERT_TRUE(dlg.Create());
    const POINT o = ClientOrigin(GetDlgItem(dlg.HWindow, -1));
    EXPECT_EQ(colourAt(o.x, o.y), look::kDark);
    EXPECT_EQ(colourAt(o.x + 1, o.y), look::kLight);
    EXPECT_EQ(colourAt(o.x + 2, o.y), look::kFace); // transparent
    EXPECT_EQ(colourAt(o.x + 1, o.y + 1), look::kDark);
}

TEST_F(OwlTest, ADialogCreatedAgainKeepsItsWindowAndControls) {
    resources.dialogs[6] = DialogTemplate{
        0x90c800c0, 10, 10, 60, 40, "", "", "MS Sans Serif", 8, {{"BUTTON", "OK", IDOK, 0, 4, 4, 30, 12}}};
    TDialog dlg(frame, 6, &module);
    ASSERT_TRUE(dlg.Create());
    const HWND h = dlg.HWindow;
    const std::string screen = driver.describe();
    EXPECT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.HWindow, h);
    EXPECT_EQ(driver.describe(), screen);
}

TEST_F(OwlTest, MissingTemplateFailsTheRun) {
    TDialog dlg(frame, 99, &module);
    // With no template 99 no window is made: Execute gives -1 without waiting, so no idle step is
    // needed to close it.
    EXPECT_EQ(dlg.Execute(), -1);
    EXPECT_FALSE(dlg.Create());
}

} // namespace
} // namespace owl_test

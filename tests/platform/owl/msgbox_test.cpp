#include "fixture.h"

#include "platform/owl/look.h"
#include "platform/owl/msgbox.h"
#include "platform/win/paint.h"

namespace owl_test {
namespace {

namespace look = platform::owl::look;
using platform::owl::messageBoxes;

struct MsgBoxTest : OwlTest {
    void SetUp() override {
        OwlTest::SetUp();
        // The records live outside the fixture, so those of an earlier test would otherwise be
        // counted here.
        platform::owl::clearMessageBoxes();
    }
    // Gives the newest box, or null when none was recorded or the newest has closed, since closing
    // clears its handle.
    HWND shownBox() const { return messageBoxes().empty() ? nullptr : messageBoxes().back().box; }
};

TEST_F(MsgBoxTest, BoxIsRecordedDrawnAndClosedByEnter) {
    RECT window{};
    POINT origin{};
    COLORREF face = 0, bar = 0, icon = 0;
    int inked = 0;
    whenIdle([&] {
        HWND box = shownBox();
        // window.right stays 0 until the box has been measured, so the step acts once.
        if (!box || window.right)
            return false;
        GetWindowRect(box, &window);
        origin = ClientOrigin(box);
        face = colourAt(origin.x + 2, origin.y + 2);
        bar = colourAt(window.left + 5, window.top + 5);
        RECT ir{};
        GetWindowRect(driver.find("MsgBoxIcon"), &ir);
        icon = colourAt(ir.left + 16, ir.top + 5);
        RECT tr{};
        // 0xFFFF is -1 as a 16-bit id, the one the text item carries.
        GetWindowRect(GetDlgItem(box, 0xFFFF), &tr);
        for (int y = tr.top; y < tr.bottom; ++y)
            for (int x = tr.left; x < tr.right; ++x)
                inked += colourAt(x, y) == look::kText;
        driver.key(VK_RETURN);
        return true;
    });
    EXPECT_EQ(
        MessageBox(nullptr, "Cannot open bitmap file: data\\img\\palpers.bmp", "Error", MB_OK | MB_ICONSTOP),
        IDOK);
    ASSERT_EQ(messageBoxes().size(), 1u);
    const auto& r = messageBoxes().back();
    EXPECT_EQ(r.caption, "Error");
    EXPECT_EQ(r.text, "Cannot open bitmap file: data\\img\\palpers.bmp");
    EXPECT_EQ(r.result, IDOK);
    EXPECT_EQ(r.box, nullptr);
    // Centred on the screen, grey face under a blue title bar, a red stop sign, inked text.
    EXPECT_NEAR((window.left + window.right) / 2, 400, 1);
    EXPECT_NEAR((window.top + window.bottom) / 2, 300, 1);
    EXPECT_EQ(face, look::kFace);
    EXPECT_EQ(bar, RGB(0, 0, 128));
    EXPECT_EQ(icon, RGB(255, 0, 0));
    EXPECT_GT(inked, 50);
}

TEST_F(MsgBoxTest, ButtonsAndKeysGiveTheirIds) {
    struct Case {
        const char* name;
        UINT flags;
        std::function<void(Driver&, HWND)> act;
        int expected;
    };
    const Case cases[] = {
        {"escape on OK alone is OK", MB_OK, [](Driver& d, HWND) { d.key(VK_ESCAPE); }, IDOK},
        {"escape is cancel", MB_OKCANCEL, [](Driver& d, HWND) { d.key(VK_ESCAPE); }, IDCANCEL},
        {"enter on the second default", MB_YESNO | MB_DEFBUTTON2, [](Driver& d, HWND) { d.key(VK_RETURN); },
         IDNO},
        {"click on yes", MB_YESNO | MB_ICONQUESTION,
         [](Driver& d, HWND box) {
             const POINT p = centre(GetDlgItem(box, IDYES));
             d.click(p.x, p.y);
         },
         IDYES},
        {"escape without cancel does nothing, then no", MB_YESNO,
         [](Driver& d, HWND) {
             // With no Cancel button Escape leaves the box open; Tab then goes from Yes to No and
             // Enter presses it.
             d.key(VK_ESCAPE);
             d.key(VK_TAB);
             d.key(VK_RETURN);
         },
         IDNO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool acted = false;
        whenIdle([&] {
            HWND box = shownBox();
            if (acted || !box)
                return false;
            acted = true;
            c.act(driver, box);
            return true;
        });
        EXPECT_EQ(MessageBox(frame->HWindow, "Texto", "Korvelanta", c.flags), c.expected);
        EXPECT_EQ(messageBoxes().back().caption, "Korvelanta");
    }
}

TEST_F(MsgBoxTest, BoxInsideAModalDialogReturnsToIt) {
    TDialog dlg(frame, 3, &module);
    int boxResult = 0;
    int step = 0;
    whenIdle([&] {
        if (step == 0 && dlg.HWindow) {
            // Set before the call, because the box's own loop runs this same step while MessageBox
            // is still waiting; at 0 it would open another box.
            step = 1;
            boxResult = MessageBox(dlg.HWindow, "Copiar?", nullptr, MB_OKCANCEL | MB_ICONEXCLAMATION);
            return true;
        }
        if (step == 1 && shownBox()) {
            step = 2;
            driver.key(VK_ESCAPE); // the box's
            return true;
        }
        if (step == 2 && !shownBox()) {
            step = 3;
            driver.key(VK_ESCAPE); // the dialog's
            return true;
        }
        return false;
    });
    EXPECT_EQ(dlg.Execute(), IDCANCEL);
    EXPECT_EQ(boxResult, IDCANCEL);
    // The null caption passed above is recorded as "Error".
    EXPECT_EQ(messageBoxes().back().caption, "Error");
}

TEST_F(MsgBoxTest, AnsweredAtOnceWhenTestsAskForIt) {
    // A nonzero answer makes MessageBox return it at once while still adding a record; the 0 set
    // afterwards takes the preset answer away again.
    platform::owl::setMessageBoxAnswer(IDOK);
    EXPECT_EQ(MessageBox(nullptr, "Corrupt size file: a.siz ", nullptr, MB_OK), IDOK);
    platform::owl::setMessageBoxAnswer(0);
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(messageBoxes()[0].text, "Corrupt size file: a.siz ");
    EXPECT_EQ(messageBoxes()[0].caption, "Error");
    EXPECT_EQ(driver.find("#32770"), nullptr);
}

// The labels the program's users saw: Portuguese, in Windows-1252.
TEST_F(MsgBoxTest, ButtonsCarryThePortugueseLabels) {
    struct Case {
        UINT type;
        std::vector<std::pair<int, std::string>> buttons;
    } cases[] = {
        {MB_OK, {{IDOK, "OK"}}},
        {MB_OKCANCEL, {{IDOK, "OK"}, {IDCANCEL, "Cancelar"}}},
        {MB_YESNO, {{IDYES, "&Sim"}, {IDNO, "&N\xE3o"}}},
        {MB_YESNOCANCEL, {{IDYES, "&Sim"}, {IDNO, "&N\xE3o"}, {IDCANCEL, "Cancelar"}}},
        {MB_ABORTRETRYIGNORE, {{IDABORT, "&Anular"}, {IDRETRY, "&Repetir"}, {IDIGNORE, "&Ignorar"}}},
        {MB_RETRYCANCEL, {{IDRETRY, "&Repetir"}, {IDCANCEL, "Cancelar"}}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, std::string>> seen;
        whenIdle([&] {
            HWND box = shownBox();
            if (!box || !seen.empty())
                return false;
            for (const auto& [id, label] : c.buttons) {
                HWND b = GetDlgItem(box, id);
                seen.emplace_back(id, b ? GetWindowTextString(b) : "(none)");
                // Each label fits its button.
                RECT r{};
                GetClientRect(b, &r);
                HDC dc = GetDC(b);
                HGDIOBJ old = SelectObject(dc, look::defaultFont());
                EXPECT_LT(look::textWidth(dc, look::stripMnemonic(label)), r.right - 4) << label;
                SelectObject(dc, old);
                ReleaseDC(b, dc);
            }
            driver.key(VK_ESCAPE);
            if (c.type == MB_YESNO || c.type == MB_ABORTRETRYIGNORE)
                driver.key(VK_RETURN);
            return true;
        });
        MessageBox(frame->HWindow, "Texto", "Korvelanta", c.type);
        EXPECT_EQ(seen, c.buttons) << c.type;
    }
}

// In a dialog of the Borland look (the exit question, the message box of the
// stored windows), a standard button without a text of its own draws as if
// it had its label; a plain dialog draws none, and a text set wins.
TEST_F(MsgBoxTest, BorlandDialogButtonsWithoutTextShowTheirStandardLabel) {
    auto buttons = [](const char* cls) {
        return DialogTemplate{0x90c000c0,
                              10,
                              10,
                              200,
                              40,
                              cls,
                              "",
                              "MS Sans Serif",
                              8,
                              {{"BUTTON", "", IDCANCEL, 0, 5, 5, 50, 14},
                               {"BUTTON", "Cancelar", 50, 0, 60, 5, 50, 14},
                               {"BUTTON", "", IDNO, 0, 5, 22, 50, 14},
                               {"BUTTON", "&N\xE3o", 51, 0, 60, 22, 50, 14},
                               {"BUTTON", "Fechar", IDOK, 0, 115, 5, 50, 14},
                               {"BUTTON", "Fechar", 52, 0, 115, 22, 50, 14}}};
    };
    resources.dialogs[20] = buttons("bordlg");
    resources.dialogs[21] = buttons("");
    auto pixels = [&](HWND dlg, int id) {
        RECT r{};
        GetWindowRect(GetDlgItem(dlg, id), &r);
        std::vector<COLORREF> px;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                px.push_back(colourAt(x, y));
        return px;
    };
    TDialog borland(frame, 20, &module);
    ASSERT_TRUE(borland.Create());
    ::SetFocus(frame->HWindow);
    driver.pumpUntilIdle();
    EXPECT_EQ(GetWindowTextString(GetDlgItem(borland.HWindow, IDCANCEL)), "");
    EXPECT_EQ(pixels(borland.HWindow, IDCANCEL), pixels(borland.HWindow, 50));
    EXPECT_EQ(pixels(borland.HWindow, IDNO), pixels(borland.HWindow, 51));
    EXPECT_EQ(pixels(borland.HWindow, IDOK), pixels(borland.HWindow, 52));
    borland.Destroy();

    TDialog plain(frame, 21, &module);
    ASSERT_TRUE(plain.Create());
    ::SetFocus(frame->HWindow);
    driver.pumpUntilIdle();
    EXPECT_NE(pixels(plain.HWindow, IDCANCEL), pixels(plain.HWindow, 50));
}

} // namespace
} // namespace owl_test

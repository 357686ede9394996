/*
 * Drives edit, list, combo, gauge and dialog objects on a headless screen and checks their texts,
 * selections, pixels and notifications. Controls are built under the fixture's frame, whose
 * command log shows what a control told its parent. Keys and clicks from the driver are queued, so
 * pumpUntilIdle has to run before their effect is checked, while direct calls and SendMessage take
 * effect before they return. List and combo changes made by the program stay silent and the user's
 * are reported; the edit field reports both.
 */
#include "fixture.h"

#include "platform/owl/combobox.h"
#include "platform/owl/edit.h"
#include "platform/owl/gauge.h"
#include "platform/owl/listbox.h"
#include "platform/owl/look.h"

namespace owl_test {
namespace {

namespace look = platform::owl::look;

std::string textOf(HWND h) {
    return GetWindowTextString(h);
}

TEST_F(OwlTest, EditReportsEveryChangeTypedOrSet) {
    HFONT font = CreateFont(-10, 0, 0, 0, 400, 0, 0, 0, ANSI_CHARSET, 2, 0, 2, 34, "MS Sans Serif");
    auto* edit = new TEdit(frame, 101, "", 47, 8, 25, 21, 3); // two characters
    // The font is handed over while no window exists, so Create has to pass it on; the WM_GETFONT
    // below asks the finished field for it.
    edit->SetWindowFont(font, false);                         // before the field exists
    ASSERT_TRUE(edit->Create());
    EXPECT_EQ(reinterpret_cast<HFONT>(edit->SendMessage(WM_GETFONT)), font);
    // The constructor was given 3, which counts the terminating null, so the field takes one
    // character fewer.
    EXPECT_EQ(edit->GetLimit(), 2u);

    edit->SetText("15");
    EXPECT_EQ(frame->count(101, EN_CHANGE), 1); // before SetText returned
    EXPECT_EQ(frame->commands.back().ctl, edit->HWindow);

    edit->SetFocus();
    edit->SetSelection(0, 255); // an end beyond the text selects to its end
    uint start = 9, end = 9;
    edit->GetSelection(start, end);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 2u);

    driver.type("7"); // replaces the selection
    driver.pumpUntilIdle();
    EXPECT_EQ(textOf(edit->HWindow), "7");
    driver.type("89"); // the 9 is over the limit
    driver.pumpUntilIdle();
    EXPECT_EQ(textOf(edit->HWindow), "78");
    // One for SetText, one for the 7 replacing the whole selection as a single change and one for
    // the 8; the refused 9 adds none.
    EXPECT_EQ(frame->count(101, EN_CHANGE), 3);
    // Backspace leaves "7", Home puts the caret before it and Delete removes it. Moving the caret
    // is no change, so the count goes from 3 to 5.
    driver.key(VK_BACK);
    driver.key(VK_HOME);
    driver.key(VK_DELETE);
    driver.pumpUntilIdle();
    EXPECT_EQ(textOf(edit->HWindow), "");
    EXPECT_EQ(frame->count(101, EN_CHANGE), 5);
    DeleteObject(font);
}

TEST_F(OwlTest, EditSelectionStartOfMinusOneDeselects) {
    auto* edit = new TEdit(frame, 102, "Lisboa", 0, 0, 120, 20);
    ASSERT_TRUE(edit->Create());
    edit->SetSelection(2, 4);
    uint s, e;
    edit->GetSelection(s, e);
    EXPECT_EQ(s, 2u);
    EXPECT_EQ(e, 4u);
    edit->SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), 0);
    edit->GetSelection(s, e);
    EXPECT_EQ(s, e);
}

TEST_F(OwlTest, ComboTellsUserChangesOnly) {
    auto* combo = new TComboBox(frame, 100, 10, 50, 150, 150, CBS_DROPDOWN, 100);
    ASSERT_TRUE(combo->Create());
    RECT wr;
    GetWindowRect(combo->HWindow, &wr);
    EXPECT_LT(wr.bottom - wr.top, 150); // the height given includes the list

    // Without CBS_SORT the adds append. Inserting Braga gives Braga, Lisboa, Porto, so row 1 is
    // Lisboa; Faro goes in as row 3 and is deleted again, which leaves the selection alone.
    combo->AddString("Lisboa");
    combo->AddString("Porto");
    combo->InsertString("Braga", 0);
    combo->SetSelIndex(1);
    combo->AddString("Faro");
    combo->DeleteString(3);
    combo->SetText("Lisboa");
    EXPECT_TRUE(frame->commands.empty());
    EXPECT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(combo->GetSelIndex(), 1);
    char buf[32];
    combo->GetText(buf, sizeof buf);
    EXPECT_STREQ(buf, "Lisboa");
    combo->GetString(buf, 2);
    EXPECT_STREQ(buf, "Porto");

    // Typing in the edit part: one CBN_EDITCHANGE per change, the row stays selected.
    combo->SetFocus();
    EXPECT_EQ(GetFocus(), combo->GetEditHandle());
    combo->SetEditSel(6, 6);
    driver.type("xy");
    driver.pumpUntilIdle();
    EXPECT_EQ(frame->count(100, CBN_EDITCHANGE), 2);
    EXPECT_EQ(combo->GetSelIndex(), 1);
    combo->GetText(buf, sizeof buf);
    EXPECT_STREQ(buf, "Lisboaxy");

    // The arrow keys and the dropped list choose rows.
    driver.key(VK_UP);
    driver.pumpUntilIdle();
    // Up goes from row 1 to row 0. The edit part takes the new row's text as part of the selection
    // change, so the edit-change count below stays at 2.
    EXPECT_EQ(frame->count(100, CBN_SELCHANGE), 1);
    combo->GetText(buf, sizeof buf);
    EXPECT_STREQ(buf, "Braga");
    EXPECT_EQ(frame->count(100, CBN_EDITCHANGE), 2);

    driver.click(wr.right - 5, (wr.top + wr.bottom) / 2);
    driver.pumpUntilIdle();
    ASSERT_TRUE(combo->GetDroppedState());
    HWND list = driver.find("LISTBOX");
    ASSERT_NE(list, nullptr);
    const int rowH = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    const POINT org = ClientOrigin(list);
    // Aims at the middle of row 2: with rows 16 pixels high, 2 * 16 + 8 = 40 falls in the band 32
    // to 47.
    driver.click(org.x + 10, org.y + 2 * rowH + rowH / 2);
    driver.pumpUntilIdle();
    EXPECT_FALSE(combo->GetDroppedState());
    EXPECT_EQ(combo->GetSelIndex(), 2);
    combo->GetText(buf, sizeof buf);
    EXPECT_STREQ(buf, "Porto");
    EXPECT_EQ(frame->count(100, CBN_SELCHANGE), 2);

    combo->SetSelIndex(0);
    combo->HideList();
    EXPECT_EQ(frame->count(100, CBN_SELCHANGE), 2);
    EXPECT_EQ(frame->count(100, CBN_EDITCHANGE), 2);
}

TEST_F(OwlTest, ListFindStringIsACaseFreePrefixSearchThatWraps) {
    auto* list = new TListBox(frame, 101, 0, 0, 100, 100);
    // Sorting is turned off before Create, since the expected indices count rows in the order they
    // are added: Brasil is 0, argentina 2 and the last row 4.
    list->Attr.Style &= ~LBS_SORT;
    ASSERT_TRUE(list->Create());
    for (const char* s : {"Brasil", "Bol\xEDvia", "argentina", "B\xE9lgica", "\xC9vora"})
        list->AddString(s);
    struct Case {
        const char* text;
        int start;
        int expected;
    };
    // The search begins with the row after start and wraps round, trying start itself last. "b"
    // after 1 skips argentina and finds row 3; "bra" after 0 comes round to 0 again. An empty text
    // matches the next row, a start past the end begins at the top, and "brasilia" fails because
    // the row is shorter than the text sought.
    const Case cases[] = {
        {"", -1, 0},    {"", 2, 3},       {"b", -1, 0},  {"b", 0, 1},   {"b", 1, 3},  {"b", 3, 0},
        {"ARG", -1, 2}, {"\xE9v", -1, 4}, {"bra", 0, 0}, {"x", -1, -1}, {"b", 99, 0}, {"brasilia", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " after " + std::to_string(c.start));
        EXPECT_EQ(list->FindString(c.text, c.start), c.expected);
        EXPECT_EQ(
            list->SendMessage(LB_FINDSTRING, static_cast<WPARAM>(c.start), reinterpret_cast<LPARAM>(c.text)),
            c.expected);
    }
}

TEST_F(OwlTest, ListTellsUserSelectionOnly) {
    auto* list = new TListBox(frame, 101, 0, 0, 100, 100);
    // Assigning the whole style drops whatever the constructor set, so LBS_NOTIFY has to be named
    // here for selection changes to reach the frame.
    list->Attr.Style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | LBS_NOTIFY; // unsorted
    ASSERT_TRUE(list->Create());
    list->AddString("Porto");
    list->AddString("Braga");
    list->AddString("Lisboa");
    list->SetSelIndex(2);
    EXPECT_EQ(list->GetSelIndex(), 2);
    list->ClearList();
    EXPECT_EQ(list->GetSelIndex(), -1);
    for (const char* s : {"Porto", "Braga", "Lisboa"})
        list->AddString(s);
    list->SetSelIndex(1);
    EXPECT_TRUE(frame->commands.empty());

    const int rowH = static_cast<int>(list->SendMessage(LB_GETITEMHEIGHT));
    const POINT org = ClientOrigin(list->HWindow);
    // The click moves the selection from row 1 to row 0 and Down takes it back to row 1, which
    // makes two reports and ends on Braga.
    driver.click(org.x + 5, org.y + rowH / 2);
    driver.key(VK_DOWN);
    driver.pumpUntilIdle();
    EXPECT_EQ(frame->count(101, LBN_SELCHANGE), 2);
    char buf[16];
    list->GetSelString(buf, sizeof buf);
    EXPECT_STREQ(buf, "Braga");
    list->SetSelIndex(-1);
    EXPECT_EQ(list->GetSelIndex(), -1);
    EXPECT_EQ(frame->count(101, LBN_SELCHANGE), 2);
}

TEST_F(OwlTest, ListScrollBarMovesTheRowsNotTheSelection) {
    auto* list = new TListBox(frame, 101, 0, 0, 120, 100);
    ASSERT_TRUE(list->Create());
    for (int i = 0; i < 30; ++i)
        list->AddString(("Cidade " + std::to_string(100 + i)).c_str());
    list->SetSelIndex(0);
    const int rows = list->GetClientRect().Height() / static_cast<int>(list->SendMessage(LB_GETITEMHEIGHT));
    RECT r;
    GetWindowRect(list->HWindow, &r);
    driver.click(r.right - 5, r.bottom - 5); // the down arrow
    driver.pumpUntilIdle();
    EXPECT_EQ(list->GetTopIndex(), 1);
    driver.click(r.right - 5, r.bottom - 25); // below the thumb: a page
    driver.pumpUntilIdle();
    // A page is one row less than the visible count, so one row stays in view: with 7 rows
    // showing, the top goes from 1 to 7.
    EXPECT_EQ(list->GetTopIndex(), 1 + rows - 1);
    EXPECT_EQ(list->GetSelIndex(), 0);
    EXPECT_EQ(frame->count(101, LBN_SELCHANGE), 0);
    list->SetSelIndex(29); // the program's selection scrolls into view
    EXPECT_EQ(list->GetTopIndex(), 30 - rows);
}

TEST_F(OwlTest, TabWalksTheDialogsTabStopsInTheirOrder) {
    TDialog dlg(frame, 4, &module);
    ASSERT_TRUE(dlg.Create());
    const HWND edit = dlg.GetDlgItem(102), list = dlg.GetDlgItem(101), ok = dlg.GetDlgItem(1),
               cancel = dlg.GetDlgItem(2);
    EXPECT_EQ(GetFocus(), edit);
    // Each pair holds whether to walk backwards and which control should get the focus. The order
    // is that of the template's items, not of their ids, and it wraps at both ends.
    const std::vector<std::pair<bool, HWND>> walk = {{false, list}, {false, ok},    {false, cancel},
                                                     {false, edit}, {true, cancel}, {true, ok}};
    for (const auto& [back, expected] : walk) {
        driver.key(VK_TAB, back);
        driver.pumpUntilIdle();
        EXPECT_EQ(GetFocus(), expected);
    }
    // Enter in the edit field is the default button's, as the field asks for no keys.
    SetFocus(edit);
    driver.key(VK_RETURN);
    driver.pumpUntilIdle();
    EXPECT_EQ(dlg.HWindow, nullptr);
}

TEST_F(OwlTest, TabLeavesAComboBoxFromItsEditPart) {
    resources.dialogs[5] = DialogTemplate{
        0x90c800c0,
        10,
        10,
        150,
        60,
        "",
        "",
        "MS Sans Serif",
        8,
        {{"COMBOBOX", "", 100, CBS_DROPDOWN, 4, 4, 100, 50}, {"EDIT", "", 101, 0, 4, 30, 100, 12}}};
    TDialog dlg(frame, 5, &module);
    ASSERT_TRUE(dlg.Create());
    const HWND combo = dlg.GetDlgItem(100), edit = dlg.GetDlgItem(101);
    // 1001 is the id of the combo's own edit child. The focus sits there, one level below the
    // dialog's items, so Tab has to leave from a grandchild and the way back has to lead into it.
    const HWND part = GetDlgItem(combo, 1001);
    EXPECT_EQ(GetFocus(), part);
    driver.key(VK_TAB);
    driver.pumpUntilIdle();
    EXPECT_EQ(GetFocus(), edit);
    driver.key(VK_TAB, true);
    driver.pumpUntilIdle();
    EXPECT_EQ(GetFocus(), part);
}

TEST_F(OwlTest, GaugeShowsItsValueInItsCaption) {
    auto* gauge = new TGauge(frame, "%d%%", 120, 7, 111, 317, 27, true, 2);
    ASSERT_TRUE(gauge->Create());
    gauge->SetRange(0, 100);
    gauge->SetValue(150);
    EXPECT_EQ(gauge->GetValue(), 100);
    gauge->SetValue(50);
    EXPECT_EQ(gauge->Caption(), "50%");
    driver.pumpUntilIdle();
    const POINT org = ClientOrigin(gauge->HWindow);
    // The gauge is 317 pixels wide, so at 50 of 100 the fill ends near x 158, between the two
    // points read.
    EXPECT_EQ(colourAt(org.x + 10, org.y + 13), look::kSelBack); // the filled half
    EXPECT_EQ(colourAt(org.x + 300, org.y + 13), look::kWindow);

    // The caption comes from the object, so no window is created. Formatting this title would make
    // %s read the integer value as a pointer.
    TGauge odd(nullptr, "%s of %d", 1, 0, 0, 10, 10);
    EXPECT_EQ(odd.Caption(), "%s of %d"); // shown as it stands, never formatted
}

// Both list kinds keep their rows alike: a sorted add finds its place ignoring
// case, an insert past the end fails, and a deletion keeps the selection on
// its row or clears it with the row.
TEST_F(OwlTest, ListAndComboRowsEditAlike) {
    struct Kind {
        const char* name;
        UINT add, insert, del, count, setSel, getSel, getText;
        LRESULT err;
    };
    const Kind kinds[] = {
        {"list", LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_GETCOUNT, LB_SETCURSEL, LB_GETCURSEL,
         LB_GETTEXT, LB_ERR},
        {"combo", CB_ADDSTRING, CB_INSERTSTRING, CB_DELETESTRING, CB_GETCOUNT, CB_SETCURSEL, CB_GETCURSEL,
         CB_GETLBTEXT, CB_ERR},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        TControl* c = k.add == LB_ADDSTRING
                          ? static_cast<TControl*>(new TListBox(frame, 102, 0, 0, 100, 100))
                          : new TComboBox(frame, 103, 0, 0, 100, 100, CBS_DROPDOWN | CBS_SORT, 0);
        if (k.add == LB_ADDSTRING)
            c->Attr.Style |= LBS_SORT;
        ASSERT_TRUE(c->Create());
        auto send = [&](UINT msg, WPARAM w = 0, const char* s = nullptr) {
            return c->SendMessage(msg, w, reinterpret_cast<LPARAM>(s));
        };
        for (const char* s : {"porto", "\xC9vora", "Braga", "lisboa"})
            send(k.add, 0, s);
        std::string rows;
        char buf[32];
        for (int i = 0; i < 4; ++i) {
            send(k.getText, static_cast<WPARAM>(i), buf);
            rows += std::string(buf) + ";";
        }
        EXPECT_EQ(rows, "Braga;lisboa;porto;\xC9vora;");
        // Four rows allow positions 0 to 4, so 5 fails, while -1 appends and returns the new index
        // 4 without sorting.
        EXPECT_EQ(send(k.insert, 5, "Faro"), k.err);
        EXPECT_EQ(send(k.insert, static_cast<WPARAM>(-1), "Faro"), 4);
        // Row 2 is porto. Aveiro in front pushes it to 3, deleting Braga at 1 pulls it back to 2,
        // and deleting row 2 removes it with the selection. Each deletion returns the number of
        // rows left: 5, then 4.
        send(k.setSel, 2);
        EXPECT_EQ(send(k.insert, 0, "Aveiro"), 0);
        EXPECT_EQ(send(k.getSel), 3) << "the selection moves with its row";
        EXPECT_EQ(send(k.del, 1), 5);
        EXPECT_EQ(send(k.getSel), 2);
        EXPECT_EQ(send(k.del, 2), 4);
        EXPECT_EQ(send(k.getSel), -1) << "the selected row is gone";
        EXPECT_EQ(send(k.del, 4), k.err);
        EXPECT_EQ(send(k.count), 4);
        c->Destroy();
    }
}

} // namespace
} // namespace owl_test

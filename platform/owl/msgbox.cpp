#include "platform/owl/msgbox.h"

#include "platform/owl/button.h"
#include "platform/owl/dc.h"
#include "platform/owl/dialog.h"
#include "platform/owl/look.h"
#include "platform/owl/static.h"
#include "platform/win/paint.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <utility>

namespace look = platform::owl::look;
using platform::win::DialogItem;
using platform::win::DialogTemplate;

namespace {

// layout puts this class name into the template and MakeControl compares against it, so both must
// use the same one.
constexpr const char* kIconClass = "MsgBoxIcon";
// The text and icon ids lie apart from the button ids, so looking up a button never finds one of
// them.
constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 0xFFFE;
constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr DWORD kModalFrame = 0x80; // DS_MODALFRAME

// Built on the first call, so a box answered during static initialisation already finds a live
// list.
std::vector<platform::owl::MessageBoxRecord>& records() {
    static std::vector<platform::owl::MessageBoxRecord> r;
    return r;
}

bool recordingOn = false;

bool recording() {
    return recordingOn;
}

// The buttons of a box type, in their order.
std::vector<int> buttonsFor(UINT type) {
    switch (type) {
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        return {IDOK};
    }
}

// The icon drawn in our own look: a red disc with a white cross (stop), a
// yellow triangle with '!', blue discs with '?' or 'i'.
class TMsgIcon : public TControl {
public:
    explicit TMsgIcon(int id) : TControl(nullptr, id, nullptr, 0, 0, 0, 0) {}
    const char* GetClassName() const override { return kIconClass; }

protected:
    void Paint(TDC& dc, bool, TRect&) override {
        const TRect r = GetClientRect();
        look::fill(dc, r, ParentFace());
        // layout ORs the icon flag into the control's style, which is how the kind gets here.
        const UINT kind = GetStyle() & MB_ICONMASK;
        HPEN pen = CreatePen(PS_SOLID, 1, look::kDark);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        const char* glyph = nullptr;
        COLORREF glyphColor = look::kLight;
        if (kind == MB_ICONEXCLAMATION) {
            HBRUSH b = CreateSolidBrush(RGB(255, 255, 0));
            HGDIOBJ ob = SelectObject(dc, b);
            // In a 32-pixel square the corners are (16,1), (31,30) and (0,30).
            const POINT tri[3] = {
                {r.left + r.Width() / 2, r.top + 1}, {r.right - 1, r.bottom - 2}, {r.left, r.bottom - 2}};
            Polygon(dc, tri, 3);
            // The old brush goes back first, since GDI does not delete an object that is still
            // selected into a DC.
            SelectObject(dc, ob);
            DeleteObject(b);
            glyph = "!";
            glyphColor = look::kDark;
        } else {
            const COLORREF disc = kind == MB_ICONSTOP ? RGB(255, 0, 0) : RGB(0, 0, 255);
            HBRUSH b = CreateSolidBrush(disc);
            HGDIOBJ ob = SelectObject(dc, b);
            Ellipse(dc, r.left, r.top, r.right, r.bottom);
            SelectObject(dc, ob);
            DeleteObject(b);
            if (kind == MB_ICONSTOP) {
                HPEN white = CreatePen(PS_SOLID, 3, look::kLight);
                SelectObject(dc, white);
                // In a 32-pixel square the strokes run from (9,9) to (23,23) and from (22,9) to
                // (8,23). The cross is drawn with lines, so glyph stays null for it.
                MoveToEx(dc, r.left + 9, r.top + 9, nullptr);
                LineTo(dc, r.right - 9, r.bottom - 9);
                MoveToEx(dc, r.right - 10, r.top + 9, nullptr);
                LineTo(dc, r.left + 8, r.bottom - 9);
                SelectObject(dc, pen);
                DeleteObject(white);
            } else {
                // Any kind other than stop, exclamation and question ends up as the blue 'i'.
                glyph = kind == MB_ICONQUESTION ? "?" : "i";
            }
        }
        if (glyph) {
            HGDIOBJ oldFont = SelectObject(dc, look::defaultFont());
            // The '!' sits 3 pixels lower, where the triangle is wider.
            look::drawText(dc, r.OffsetBy(0, kind == MB_ICONEXCLAMATION ? 3 : 0), glyph, look::Align::Centre,
                           true, glyphColor);
            SelectObject(dc, oldFont);
        }
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
};

// Keeps its own copies of the texts, the flags and the owner for the record made in SetupWindow.
// serial_ stays 0 when the box was not recorded, and MessageBox tests for that.
class TMessageBoxDialog : public TDialog {
public:
    TMessageBoxDialog(HWND owner, DialogTemplate t, UINT flags, const char* text, const char* caption)
        : TDialog(owner, std::move(t)), type_(flags & MB_TYPEMASK), flags_(flags), owner_(owner),
          text_(text ? text : ""), caption_(caption ? caption : "Error") {}

    std::uint64_t serial() const { return serial_; }

protected:
    void SetupWindow() override {
        TDialog::SetupWindow();
        // The default button has the focus, so that Enter presses it.
        if (HWND def = GetDlgItem(GetDefaultId()))
            ::SetFocus(def);
        if (recording()) {
            // Counts up from 1 and is not reset by clearMessageBoxes, so 0 can stand for "not
            // recorded" and an old serial does not come back.
            static std::uint64_t next = 0;
            serial_ = ++next;
            auto& r = records();
            if (r.size() >= 1000)
                r.erase(r.begin());
            r.push_back(
                platform::owl::MessageBoxRecord{owner_, caption_, text_, flags_, HWindow, 0, serial_});
        }
    }

    TControl* MakeControl(const DialogItem& item) override {
        if (item.className == kIconClass)
            return new TMsgIcon(item.id);
        return TDialog::MakeControl(item);
    }
    // A notification from a control counts only when it is a click; a command without a control
    // window passes whatever its code. After that the id ends the box only if the box holds an
    // item with that id.
    TResult EvCommand(uint id, HWND ctl, uint code) override {
        if (code != BN_CLICKED && ctl)
            return 0;
        // When there is a Cancel button this test fails, and Escape goes on to the last check just
        // like a click on it.
        if (static_cast<int>(id) == IDCANCEL && !GetDlgItem(IDCANCEL)) {
            // Escape: OK when it is the only button, else nothing.
            if (type_ == MB_OK)
                Destroy(IDOK);
            return 0;
        }
        if (GetDlgItem(static_cast<int>(id)))
            Destroy(static_cast<int>(id));
        return 0;
    }

private:
    UINT type_;
    UINT flags_;
    HWND owner_;
    std::string text_, caption_;
    std::uint64_t serial_ = 0;
};

// The box's template, in pixels on the screen.
DialogTemplate layout(const char* text, const char* caption, UINT flags) {
    const UINT type = flags & MB_TYPEMASK;
    const UINT icon = flags & MB_ICONMASK;
    const std::vector<int> buttons = buttonsFor(type);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, look::defaultFont());
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    const int lineH = look::lineHeight(dc);
    const int maxTextW = std::max(100, sw * 2 / 3 - 2 * kMargin - (icon ? kIconSize + kMargin : 0));
    const auto lines = look::wrapLines(dc, text ? text : "", maxTextW);
    int textW = 0;
    for (const auto& l : lines)
        textW = std::max(textW, look::textWidth(dc, l));
    const int textH = static_cast<int>(lines.size()) * lineH;
    int buttonW = 64;
    for (int id : buttons)
        buttonW =
            std::max(buttonW, look::textWidth(dc, look::stripMnemonic(look::standardButtonLabel(id))) + 16);
    const int buttonH = lineH + 10;
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);

    const int n = static_cast<int>(buttons.size());
    const int rowW = n * buttonW + (n - 1) * 8;
    const int iconW = icon ? kIconSize + kMargin : 0;
    const int bodyH = std::max(textH, icon ? kIconSize : 0);
    const int cw = std::max(kMargin + iconW + textW + kMargin, rowW + 2 * kMargin);
    const int ch = kMargin + bodyH + kMargin + buttonH + kMargin;

    DialogTemplate t;
    t.style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | kModalFrame;
    t.caption = caption ? caption : "Error";
    t.cx = cw;
    t.cy = ch;
    const int ww = cw + 2 * GetSystemMetrics(SM_CXBORDER);
    const int wh = ch + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYBORDER);
    t.x = std::max(0, (sw - ww) / 2);
    t.y = std::max(0, (sh - wh) / 2);
    if (icon)
        t.items.push_back(DialogItem{kIconClass, "", kIconId, WS_CHILD | WS_VISIBLE | icon, kMargin,
                                     kMargin + (bodyH - kIconSize) / 2, kIconSize, kIconSize});
    t.items.push_back(DialogItem{"STATIC", text ? text : "", kTextId,
                                 WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, kMargin + iconW,
                                 kMargin + (bodyH - textH) / 2, textW + 1, textH});
    const int def = std::min<int>(static_cast<int>((flags & MB_DEFMASK) >> 8), n - 1);
    int x = (cw - rowW) / 2;
    for (int i = 0; i < n; ++i) {
        const DWORD style =
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        const int id = buttons[static_cast<size_t>(i)];
        t.items.push_back(DialogItem{"BUTTON", look::standardButtonLabel(id), id, style, x,
                                     ch - kMargin - buttonH, buttonW, buttonH});
        x += buttonW + 8;
    }
    return t;
}

int& autoAnswer() {
    static int id = 0;
    return id;
}

} // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT flags) {
    // Answered before layout asks for a DC. The record's serial stays 0, so no later box takes it
    // for its own.
    if (autoAnswer()) {
        auto& r = records();
        if (r.size() >= 1000)
            r.erase(r.begin());
        r.push_back(platform::owl::MessageBoxRecord{owner, caption ? caption : "Error", text ? text : "",
                                                    flags, nullptr, autoAnswer()});
        return autoAnswer();
    }
    TMessageBoxDialog box(owner, layout(text, caption, flags), flags, text, caption);
    // A negative result becomes 0, the value for a box that could not be shown.
    const int result = std::max(0, box.Execute());
    // Searched by serial because a record's place is not fixed: boxes opened meanwhile may have
    // pushed out older entries, and a clear may have removed this one, in which case nothing is
    // updated.
    for (auto& r : records())
        if (box.serial() && r.serial == box.serial()) {
            r.result = result;
            r.box = nullptr;
        }
    return result;
}

namespace platform::owl {

// This is the live list, not a copy: a further box or a clear can move or drop the elements a
// caller is looking at.
const std::vector<MessageBoxRecord>& messageBoxes() {
    return records();
}

void setMessageBoxRecording(bool on) {
    recordingOn = on;
}

void clearMessageBoxes() {
    records().clear();
}

int setMessageBoxAnswer(int id) {
    return std::exchange(autoAnswer(), id);
}

} // namespace platform::owl

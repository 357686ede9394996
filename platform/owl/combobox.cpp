#include "platform/owl/combobox.h"

#include "platform/owl/dc.h"
#include "platform/owl/edit.h"
#include "platform/owl/listbox.h"
#include "platform/owl/listrows.h"
#include "platform/owl/look.h"
#include "platform/win/input.h"
#include "platform/win/paint.h"

#include <algorithm>

namespace look = platform::owl::look;
namespace rows = platform::owl::rows;

namespace {
constexpr int kEditId = 1001;
constexpr int kListId = 1000;
} // namespace

// The edit part: keys that belong to the box go to it.
class TComboEdit : public TEdit {
public:
    explicit TComboEdit(TComboBox& box) : TEdit(nullptr, kEditId, nullptr, 0, 0, 0, 0), box_(box) {
        Attr.Style = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
    }

protected:
    TResult WindowProc(uint msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_GETDLGCODE)
            return TEdit::WindowProc(msg, wParam, lParam) |
                   (box_.dropped_ ? TResult{DLGC_WANTALLKEYS} : TResult{0});
        if (msg == WM_KEYDOWN) {
            switch (wParam) {
            case VK_UP:
            case VK_DOWN:
                box_.UserStep(wParam == VK_UP ? -1 : 1);
                return 0;
            case VK_F1 + 3: // F4
                box_.ShowList(!box_.dropped_);
                return 0;
            case VK_RETURN:
            case VK_ESCAPE:
                if (box_.dropped_) {
                    box_.CloseUp();
                    return 0;
                }
                break;
            default:
                break;
            }
        }
        return TEdit::WindowProc(msg, wParam, lParam);
    }

private:
    TComboBox& box_;
};

// The dropped list: a pop-up owned by the box; a click picks a row and closes it.
class TComboList : public TListBox {
public:
    explicit TComboList(TComboBox& box) : TListBox(nullptr, kListId, 0, 0, 0, 0), box_(box) {
        Attr.Style = WS_POPUP | WS_BORDER | WS_VSCROLL;
    }
    void ResetPress() { pressed_ = false; }
    void Sync() {
        rows_ = box_.rows_;
        sel_ = box_.sel_;
        top_ = 0;
        EnsureVisible(sel_);
        Invalidate(true);
    }

protected:
    TResult WindowProc(uint msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_LBUTTONDOWN) {
            if (!GetClientRect().Contains(TPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))) {
                box_.CloseUp();
                return 0;
            }
            pressed_ = true;
        }
        if (msg == WM_LBUTTONUP) {
            // The release of the press that dropped the list leaves it open.
            if (!pressed_)
                return 0;
            pressed_ = false;
            TListBox::WindowProc(msg, wParam, lParam);
            box_.CloseUp();
            return 0;
        }
        if (msg == WM_SETFOCUS || msg == WM_KILLFOCUS)
            return 0;
        return TListBox::WindowProc(msg, wParam, lParam);
    }
    void UserSelected(int index) override { box_.UserChoose(index); }

private:
    TComboBox& box_;
    bool pressed_ = false;
};

TComboBox::TComboBox(TWindow* parent, int id, int x, int y, int w, int h, uint32 style, uint textLimit,
                     TModule* module)
    : TControl(parent, id, nullptr, x, y, w, h, module), TextLimit(textLimit) {
    Attr.Style |= WS_TABSTOP | WS_GROUP | style;
    if (!(Attr.Style & 0x3))
        Attr.Style |= CBS_DROPDOWN;
}

TComboBox::TComboBox(TWindow* parent, int resourceId, uint textLimit, TModule* module)
    : TControl(parent, resourceId, module), TextLimit(textLimit) {}

TComboBox::~TComboBox() {
    if (HWindow)
        DestroyWindow(HWindow); // while the parts still answer
}

HWND TComboBox::GetEditHandle() const {
    return edit_ ? edit_->HWindow : nullptr;
}

int TComboBox::ClosedHeight() const {
    HDC dc = GetDC(HWindow);
    HGDIOBJ old = SelectFont(dc);
    const int h = look::lineHeight(dc);
    SelectObject(dc, old);
    ReleaseDC(HWindow, dc);
    return h + 8;
}

void TComboBox::SetupWindow() {
    if (dropHeight_ == 0) // a box made again keeps the height it was first given
        dropHeight_ = Attr.H;
    const int closed = ClosedHeight();
    if (Attr.H != closed)
        MoveWindow(Attr.X, Attr.Y, Attr.W, closed, false);
    edit_ = std::make_unique<TComboEdit>(*this);
    edit_->Attr.Style |= (GetStyle() & 0x3) == CBS_DROPDOWNLIST ? ES_READONLY : DWORD{0};
    edit_->SetCaption(Title ? Title : "");
    edit_->SetWindowFont(GetWindowFont(), false);
    if (TextLimit > 0)
        edit_->TextLimit = TextLimit;
    Layout();
    CreateUnlinked(*edit_, HWindow);
    TControl::SetupWindow();
}

void TComboBox::Layout() {
    if (!edit_)
        return;
    const TRect r = GetClientRect();
    const int button = GetSystemMetrics(SM_CXVSCROLL);
    edit_->Attr.X = 1;
    edit_->Attr.Y = 1;
    edit_->Attr.W = std::max(0, r.Width() - button - 2);
    edit_->Attr.H = std::max(0, r.Height() - 2);
    if (edit_->HWindow)
        edit_->MoveWindow(edit_->Attr.X, edit_->Attr.Y, edit_->Attr.W, edit_->Attr.H, true);
}

int TComboBox::AddString(const char* str) {
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(str)));
}
int TComboBox::InsertString(const char* str, int index) {
    return static_cast<int>(
        SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(str)));
}
int TComboBox::DeleteString(int index) {
    return static_cast<int>(SendMessage(CB_DELETESTRING, static_cast<WPARAM>(index)));
}
void TComboBox::ClearList() {
    SendMessage(CB_RESETCONTENT);
}
int TComboBox::GetStringLen(int index) const {
    return rows::length(rows_, index);
}
int TComboBox::GetString(char* str, int index) const {
    return rows::copy(rows_, index, str);
}
int TComboBox::FindString(const char* find, int indexStart) const {
    return rows::find(rows_, find, indexStart, false);
}
int TComboBox::SetSelIndex(int index) {
    return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
}
int TComboBox::SetSelString(const char* find, int indexStart) {
    return static_cast<int>(
        SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(indexStart), reinterpret_cast<LPARAM>(find)));
}
int TComboBox::GetText(char* str, int maxChars) const {
    if (edit_ && edit_->HWindow)
        return edit_->GetText(str, maxChars);
    return GetWindowText(str, maxChars);
}
int TComboBox::GetTextLen() const {
    return edit_ && edit_->HWindow ? edit_->GetTextLen() : GetWindowTextLength();
}
void TComboBox::SetText(const char* str) {
    if (HWindow)
        SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(str ? str : ""));
    else
        SetCaption(str);
}
void TComboBox::SetEditSel(uint start, uint end) {
    if (edit_)
        edit_->SetSelection(start, end);
}

void TComboBox::SetEditText(const std::string& text) {
    if (!edit_ || !edit_->HWindow)
        return;
    quiet_ = true;
    edit_->SetText(text.c_str());
    quiet_ = false;
    edit_->SetSelection(0, static_cast<uint>(-1));
}

void TComboBox::UserChoose(int index) {
    if (index < 0 || index >= GetCount())
        return;
    const bool changed = index != sel_;
    sel_ = index;
    SetEditText(rows_[static_cast<size_t>(index)]);
    if (dropped_ && list_)
        list_->Sync();
    if (changed)
        NotifyParent(CBN_SELCHANGE);
}

void TComboBox::UserStep(int delta) {
    if (GetCount() == 0)
        return;
    const int next = sel_ < 0 ? 0 : std::clamp(sel_ + delta, 0, GetCount() - 1);
    UserChoose(next);
}

void TComboBox::ShowList(bool show) {
    if (!HWindow || show == dropped_)
        return;
    if (!show) {
        dropped_ = false;
        if (list_ && list_->HWindow) {
            if (GetCapture() == list_->HWindow)
                ReleaseCapture();
            ::ShowWindow(list_->HWindow, SW_HIDE);
        }
        NotifyParent(CBN_CLOSEUP);
        return;
    }
    NotifyParent(CBN_DROPDOWN);
    if (!HWindow)
        return;
    const TRect wr = GetWindowRect();
    const int listH = std::max(ClosedHeight(), dropHeight_ - wr.Height());
    if (!list_) {
        list_ = std::make_unique<TComboList>(*this);
        list_->SetWindowFont(GetWindowFont(), false);
        list_->Attr.X = wr.left;
        list_->Attr.Y = wr.bottom;
        list_->Attr.W = wr.Width();
        list_->Attr.H = listH;
        CreateUnlinked(*list_, HWindow);
    } else {
        list_->MoveWindow(wr.left, wr.bottom, wr.Width(), listH, false);
    }
    if (!list_->HWindow)
        return;
    dropped_ = true;
    list_->Sync();
    list_->ResetPress();
    ::ShowWindow(list_->HWindow, SW_SHOWNA);
    ::BringWindowToTop(list_->HWindow);
    SetCapture(list_->HWindow);
}

void TComboBox::CloseUp() {
    ShowList(false);
}

TResult TComboBox::WindowProc(uint msg, WPARAM wParam, LPARAM lParam) {
    const int n = GetCount();
    const auto index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (msg) {
    case WM_COMMAND:
        if (edit_ && reinterpret_cast<HWND>(lParam) == edit_->HWindow && edit_->HWindow) {
            switch (HIWORD(wParam)) {
            case EN_CHANGE:
                if (!quiet_)
                    NotifyParent(CBN_EDITCHANGE);
                break;
            case EN_SETFOCUS:
                NotifyParent(CBN_SETFOCUS);
                break;
            case EN_KILLFOCUS: {
                HWND now = ::GetFocus();
                if (now != HWindow && !(now && ::IsChild(HWindow, now))) {
                    CloseUp();
                    NotifyParent(CBN_KILLFOCUS);
                }
                break;
            }
            default:
                break;
            }
            return 0;
        }
        break;
    case WM_SETFONT:
        TControl::WindowProc(msg, wParam, lParam);
        if (edit_ && edit_->HWindow)
            ::SendMessage(edit_->HWindow, WM_SETFONT, wParam, lParam);
        if (list_)
            list_->SetWindowFont(GetWindowFont(), false);
        if (HWindow && edit_) {
            MoveWindow(Attr.X, Attr.Y, Attr.W, ClosedHeight(), true);
            Layout();
        }
        return 0;
    case WM_SIZE:
        TControl::WindowProc(msg, wParam, lParam);
        Layout();
        return 0;
    case WM_SETFOCUS:
        if (edit_ && edit_->HWindow)
            ::SetFocus(edit_->HWindow);
        return 0;
    case WM_LBUTTONDOWN:
        if (edit_ && edit_->HWindow && ::GetFocus() != edit_->HWindow)
            ::SetFocus(edit_->HWindow);
        ShowList(!dropped_);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_SETTEXT:
        SetEditText(lParam ? reinterpret_cast<const char*>(lParam) : "");
        return TRUE;
    case WM_GETTEXT:
        return edit_ && edit_->HWindow ? ::SendMessage(edit_->HWindow, msg, wParam, lParam)
                                       : TControl::WindowProc(msg, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return GetTextLen();
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        const int at = rows::insert(rows_, sel_, reinterpret_cast<const char*>(lParam),
                                    msg == CB_INSERTSTRING, index, (GetStyle() & CBS_SORT) != 0);
        if (at < 0)
            return CB_ERR;
        if (dropped_ && list_)
            list_->Sync();
        return at;
    }
    case CB_DELETESTRING:
        if (!rows::remove(rows_, sel_, index))
            return CB_ERR;
        if (dropped_ && list_)
            list_->Sync();
        return GetCount();
    case CB_RESETCONTENT:
        rows_.clear();
        sel_ = -1;
        SetEditText("");
        if (dropped_ && list_)
            list_->Sync();
        return 0;
    case CB_GETCOUNT:
        return n;
    case CB_GETCURSEL:
        return sel_;
    case CB_SETCURSEL:
        if (index < 0 || index >= n) {
            sel_ = -1;
            SetEditText("");
            return CB_ERR;
        }
        sel_ = index;
        SetEditText(rows_[static_cast<size_t>(index)]);
        if (dropped_ && list_)
            list_->Sync();
        return sel_;
    case CB_SELECTSTRING: {
        const int i = rows::find(rows_, reinterpret_cast<const char*>(lParam), index, false);
        if (i >= 0)
            ::SendMessage(HWindow, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        return i;
    }
    case CB_GETLBTEXT:
        return GetString(reinterpret_cast<char*>(lParam), index);
    case CB_GETLBTEXTLEN:
        return GetStringLen(index);
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return rows::find(rows_, reinterpret_cast<const char*>(lParam), index, msg == CB_FINDSTRINGEXACT);
    case CB_SHOWDROPDOWN:
        ShowList(wParam != 0);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return dropped_ ? TRUE : FALSE;
    case CB_LIMITTEXT:
        if (edit_ && edit_->HWindow)
            ::SendMessage(edit_->HWindow, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_SETEDITSEL:
        if (edit_ && edit_->HWindow)
            ::SendMessage(edit_->HWindow, EM_SETSEL,
                          static_cast<WPARAM>(static_cast<std::int16_t>(LOWORD(lParam))),
                          static_cast<LPARAM>(static_cast<std::int16_t>(HIWORD(lParam))));
        return TRUE;
    case CB_GETEDITSEL:
        return edit_ && edit_->HWindow ? ::SendMessage(edit_->HWindow, EM_GETSEL, wParam, lParam) : 0;
    default:
        break;
    }
    return TControl::WindowProc(msg, wParam, lParam);
}

void TComboBox::Paint(TDC& dc, bool, TRect&) {
    const TRect r = GetClientRect();
    look::fill(dc, r, look::kWindow);
    look::outline(dc, r, look::kDark);
    const int bw = GetSystemMetrics(SM_CXVSCROLL);
    const TRect b(r.right - bw - 1, r.top + 1, r.right - 1, r.bottom - 1);
    look::fill(dc, b, look::kFace);
    look::bevel(dc, b, look::kLight, look::kShadow);
    // The arrow: a small triangle pointing down.
    const int cx = (b.left + b.right) / 2, cy = (b.top + b.bottom) / 2;
    for (int i = 0; i < 4; ++i)
        look::fill(dc, TRect(cx - 3 + i, cy - 2 + i, cx + 4 - i, cy - 1 + i), look::kDark);
}

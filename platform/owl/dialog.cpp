#include "platform/owl/dialog.h"

#include "platform/debug.h"
#include "platform/owl/button.h"
#include "platform/owl/bwcc.h"
#include "platform/owl/combobox.h"
#include "platform/owl/edit.h"
#include "platform/owl/listbox.h"
#include "platform/owl/look.h"
#include "platform/owl/module.h"
#include "platform/owl/static.h"
#include "platform/rtl/muldiv.h"
#include "platform/win/input.h"
#include "platform/win/paint.h"
#include "platform/win/queue.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

using platform::win::DialogItem;
using platform::win::DialogTemplate;

namespace {

constexpr WORD kHasDefId = 0x534B; // DC_HASDEFID

bool isClass(const std::string& a, const char* b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// The usual window styles of a template control given only its class bits.
DWORD itemStyle(const DialogItem& item) {
    DWORD style = item.style;
    // A list box given as style 0x1 comes out as 0x50A10001: child, visible, border, vertical
    // scroll bar and tab stop added. Any bit in the high word turns these additions off.
    if (!(style & 0xFFFF0000u)) {
        style |= WS_VISIBLE;
        if (isClass(item.className, "BUTTON") || isClass(item.className, "EDIT") ||
            isClass(item.className, "LISTBOX") || isClass(item.className, "COMBOBOX"))
            style |= WS_TABSTOP;
        if (isClass(item.className, "EDIT"))
            style |= WS_BORDER;
        if (isClass(item.className, "LISTBOX"))
            style |= WS_BORDER | WS_VSCROLL;
    }
    // A control has to be a child window, and WS_POPUP excludes WS_CHILD.
    return (style | WS_CHILD) & ~static_cast<DWORD>(WS_POPUP);
}

// Border and caption sizes around a client area, as the window system draws them.
TSize frameExtra(DWORD style) {
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so both bits are compared, and before the
    // single ones; a plain bit test would take a mere border for a caption.
    if ((style & WS_CAPTION) == WS_CAPTION)
        return TSize(2 * GetSystemMetrics(SM_CXBORDER),
                     GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYBORDER));
    if (style & WS_BORDER)
        return TSize(2 * GetSystemMetrics(SM_CXBORDER), 2 * GetSystemMetrics(SM_CYBORDER));
    if (style & WS_DLGFRAME)
        return TSize(2 * GetSystemMetrics(SM_CXDLGFRAME), 2 * GetSystemMetrics(SM_CYDLGFRAME));
    return TSize();
}

} // namespace

TDialog::TDialog(TWindow* parent, TResId resId, TModule* module)
    : TWindow(parent, nullptr, module), resId_(resId) {
    Attr.Style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
    SetBkgndColor(platform::owl::look::kFace);
}

// hasOwnerHandle_ is set even when owner is null, so that Create doesn't look for a parent object
// instead.
TDialog::TDialog(HWND owner, DialogTemplate tmpl, TModule* module)
    : TWindow(static_cast<TWindow*>(nullptr), nullptr, module), own_(std::move(tmpl)), owner_(owner),
      hasOwnerHandle_(true) {
    Attr.Style = WS_POPUP | WS_VISIBLE | WS_CAPTION;
    SetBkgndColor(platform::owl::look::kFace);
}

TDialog::~TDialog() {
    if (HWindow)
        DestroyWindow(HWindow); // while the control objects still answer
    // Cleared by hand because members are destroyed only after this body, when the font these
    // controls borrow would already be deleted.
    implicit_.clear();
    if (font_)
        DeleteObject(font_);
}

const DialogTemplate* TDialog::GetTemplate() const {
    if (own_)
        return &*own_;
    TModule* m = GetModule();
    return m ? m->FindDialog(resId_) : nullptr;
}

const char* TDialog::GetClassName() const {
    const DialogTemplate* t = GetTemplate();
    return t && !t->className.empty() ? t->className.c_str() : "#32770";
}

void TDialog::PrepareFont(const DialogTemplate& t) {
    if (font_) {
        DeleteObject(font_);
        font_ = nullptr;
    }
    HDC screen = GetDC(nullptr);
    if (!t.fontFace.empty()) {
        LOGFONT lf{};
        // A negative height asks for the height of the characters without internal leading. 8
        // points at 96 dots per inch give 8 * 96 / 72 = 10.67, rounded to 11, so -11.
        lf.lfHeight = -platform::rtl::MulDiv(t.fontPoints > 0 ? t.fontPoints : 8,
                                             GetDeviceCaps(screen, LOGPIXELSY), 72);
        lf.lfWeight = FW_NORMAL;
        lf.lfCharSet = ANSI_CHARSET;
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        // The structure was zeroed, so a name cut at LF_FACESIZE - 1 bytes still ends in 0.
        std::strncpy(lf.lfFaceName, t.fontFace.c_str(), LF_FACESIZE - 1);
        font_ = CreateFontIndirect(&lf);
    }
    HGDIOBJ old =
        SelectObject(screen, font_ ? static_cast<HGDIOBJ>(font_) : platform::owl::look::defaultFont());
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE s{};
    // 52 letters divided by 26 give twice the average width, which (n + 1) / 2 halves with
    // rounding: 338 pixels give 13, then 7 for an average of 6.5. The lower limit of 1 keeps the
    // units from becoming zero when measuring fails.
    GetTextExtentPoint(screen, kLetters, 52, &s);
    TEXTMETRIC tm{};
    GetTextMetrics(screen, &tm);
    // The average width of the letters, rounded.
    base_.x = std::max<LONG>(1, (s.cx / 26 + 1) / 2);
    base_.y = std::max<LONG>(1, tm.tmHeight);
    // The font must be out of the screen DC before that is released, or a later DeleteObject would
    // meet a font still selected.
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
}

TRect TDialog::MapDialogRect(const TRect& du) const {
    return TRect(platform::win::dialogUnitsToPixels(du.left, du.top, du.Width(), du.Height(), base_));
}

bool TDialog::Create() {
    if (HWindow)
        return true;
    const DialogTemplate* t = GetTemplate();
    if (!t) {
        platform::warning("TDialog: no dialog template for this id in the module");
        return false;
    }
    // An owner handle that has died since construction counts as no owner, while a parent object
    // without a screen window makes Create fail below.
    HWND owner =
        hasOwnerHandle_ ? (::IsWindow(owner_) ? owner_ : nullptr) : (Parent ? Parent->HWindow : nullptr);
    if (!hasOwnerHandle_ && Parent && !Parent->HWindow) {
        platform::warning("TDialog::Create: the parent has no screen window yet");
        return false;
    }
    // Control objects of an earlier run are kept until here. They go before PrepareFont deletes
    // the font they borrow.
    implicit_.clear();
    made_.clear();
    PrepareFont(*t);
    // The dialog is a top-level window even if its template says child.
    DWORD style = (t->style & ~static_cast<DWORD>(WS_CHILD)) | WS_POPUP;
    const TRect client = own_ ? TRect(t->x, t->y, t->x + t->cx, t->y + t->cy)
                              : MapDialogRect(TRect(t->x, t->y, t->x + t->cx, t->y + t->cy));
    // The template gives the client area, so the frame is added to reach the outer size the window
    // is made with.
    const TSize extra = frameExtra(style);
    // Template places count from the owner's client area; own templates are on the screen.
    POINT org{};
    if (owner && !own_)
        org = ClientOrigin(owner);
    Attr.Style = style;
    Attr.X = org.x + client.left;
    Attr.Y = org.y + client.top;
    Attr.W = client.Width() + extra.cx;
    Attr.H = client.Height() + extra.cy;
    Attr.Id = 0;
    TModule* m = GetModule();
    platform::win::CreateParams p;
    p.className = GetClassName();
    // A title the program set wins over the template's caption.
    p.text = Title ? Title : t->caption.c_str();
    p.style = style;
    p.exStyle = Attr.ExStyle;
    p.x = Attr.X;
    p.y = Attr.Y;
    p.w = Attr.W;
    p.h = Attr.H;
    p.parent = owner;
    p.instance = m ? m->GetInstance() : nullptr;
    // With this handler WM_CREATE arrives inside CreateScreenWindow, so base_, font_ and the
    // emptied lists must be ready before that call.
    p.handler = this;
    if (!CreateScreenWindow(p)) {
        HWindow = nullptr;
        return false;
    }
    // A dialog shows at once, before the program goes on with its work.
    if (HWindow && ::IsWindowVisible(HWindow))
        platform::win::updateWindowTree(HWindow);
    // Handlers that run during creation or the first paint may have destroyed the window again, so
    // HWindow decides.
    return HWindow != nullptr;
}

// Returns a new object that the caller owns, with no parent and no size; CreateControls fills in
// place, style and text before making its window.
TControl* TDialog::MakeControl(const DialogItem& item) {
    const std::string& c = item.className;
    if (isClass(c, "BUTTON") || isClass(c, "BorBtn"))
        return new TButton(nullptr, item.id, nullptr, 0, 0, 0, 0);
    if (isClass(c, "STATIC"))
        return new TStatic(nullptr, item.id, nullptr, 0, 0, 0, 0);
    if (isClass(c, "BorStatic"))
        return new TBorStatic(nullptr, item.id, nullptr, 0, 0, 0, 0);
    if (isClass(c, "BorShade"))
        return new TBorShade(nullptr, item.id, 0, 0, 0, 0, 0);
    if (isClass(c, "EDIT"))
        return new TEdit(nullptr, item.id, nullptr, 0, 0, 0, 0);
    if (isClass(c, "LISTBOX"))
        return new TListBox(nullptr, item.id, 0, 0, 0, 0);
    if (isClass(c, "COMBOBOX"))
        return new TComboBox(nullptr, item.id, 0, 0, 0, 0, 0, 0);
    platform::debug("TDialog: control class %s has no stand-in; it draws nothing", c.c_str());
    return new TControl(nullptr, item.id, nullptr, 0, 0, 0, 0);
}

void TDialog::CreateControls() {
    const DialogTemplate* t = GetTemplate();
    if (!t)
        return;
    for (const DialogItem& item : t->items) {
        const TRect r = own_ ? TRect(item.x, item.y, item.x + item.cx, item.y + item.cy)
                             : MapDialogRect(TRect(item.x, item.y, item.x + item.cx, item.y + item.cy));
        TControl* obj = nullptr;
        for (TWindow* c : Children()) {
            auto* ctl = dynamic_cast<TControl*>(c);
            // Objects that already have a window are passed over, so two template items with the
            // same id take two attached objects in turn.
            if (ctl && ctl->IsFromResource() && !ctl->HWindow && ctl->Attr.Id == item.id) {
                obj = ctl;
                break;
            }
        }
        const bool attached = obj != nullptr;
        if (!attached) {
            implicit_.emplace_back(MakeControl(item));
            obj = implicit_.back().get();
            obj->SetModule(GetModule()); // icons named by the template come from the dialog's module
        }
        obj->Attr.Style = itemStyle(item);
        obj->Attr.Id = item.id;
        obj->Attr.X = r.left;
        obj->Attr.Y = r.top;
        obj->Attr.W = r.Width();
        obj->Attr.H = r.Height();
        // Text the program gave the object beforehand is kept; the template's text fills in
        // otherwise.
        if (!obj->Title)
            obj->SetCaption(item.text.c_str());
        obj->SetWindowFont(font_, false);
        // An attached object is a child of this dialog object and creates itself; the dialog's own
        // ones have no parent object and need the handle.
        if (attached)
            obj->Create();
        else
            CreateUnlinked(*obj, HWindow);
        if (obj->HWindow) {
            // Template order is z-order: the first control lies on top.
            ::SetWindowPos(obj->HWindow, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            made_.push_back(obj->HWindow);
        }
    }
}

void TDialog::FocusFirstControl() {
    HWND focus = ::GetFocus();
    // Focus already inside the dialog was set by the program's own setup and is left alone.
    if (focus && (focus == HWindow || ::IsChild(HWindow, focus)))
        return;
    // Template controls come first in their order, then windows of child objects that the template
    // didn't make.
    std::vector<HWND> order = made_;
    for (TWindow* c : Children())
        if (c->HWindow && std::find(order.begin(), order.end(), c->HWindow) == order.end())
            order.push_back(c->HWindow);
    for (HWND h : order)
        if (::GetParent(h) == HWindow && (GetWindowLong(h, GWL_STYLE) & WS_TABSTOP) && ::IsWindowVisible(h) &&
            ::IsWindowEnabled(h)) {
            ::SetFocus(h);
            return;
        }
    ::SetFocus(HWindow);
}

TResult TDialog::WindowProc(uint msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE: {
        CreateControls();
        // The focus is chosen after this call, so that what setup code disabled, hid or focused is
        // taken into account. The window may also be gone by then.
        const TResult r = TWindow::WindowProc(msg, wParam, lParam);
        if (HWindow)
            FocusFirstControl();
        return r;
    }
    case DM_GETDEFID:
        // The low word carries the id and the high word marks it as valid; with IDOK (1) the
        // result is 0x534B0001.
        return static_cast<TResult>(MAKEWPARAM(static_cast<WORD>(GetDefaultId()), kHasDefId));
    default:
        return TWindow::WindowProc(msg, wParam, lParam);
    }
}

void TDialog::ScreenWindowDestroyed(HWND hwnd) {
    TWindow::ScreenWindowDestroyed(hwnd);
    // The control objects stay until the next Create or the end of the
    // dialog: one of them may still be inside its own handler.
}

int TDialog::GetDefaultId() const {
    // The low four bits of a button's style hold its kind, so they are compared as a number, not
    // as a flag. Handles of controls destroyed meanwhile are skipped.
    for (HWND h : made_)
        if (::IsWindow(h) && isClass(GetClassNameString(h), "BUTTON") &&
            (GetWindowLong(h, GWL_STYLE) & 0xF) == BS_DEFPUSHBUTTON)
            return GetDlgCtrlID(h);
    return IDOK;
}

int TDialog::Execute() {
    if (HWindow) {
        platform::warning("TDialog::Execute: the dialog is already on the screen");
        return -1;
    }
    HWND before = ::GetFocus();
    // Set before Create so that handlers running during creation already see a modal dialog.
    modal_ = true;
    if (!Create()) {
        modal_ = false;
        return -1;
    }
    const int result = platform::win::runModal(HWindow);
    modal_ = false;
    // Ending the loop left the window hidden but alive, unless a handler destroyed it.
    if (HWindow)
        DestroyWindow(HWindow);
    // The focus goes back after the dialog is gone, and only if its former holder still exists.
    if (before && ::IsWindow(before))
        ::SetFocus(before);
    return result;
}

void TDialog::Destroy(int retVal) {
    if (!HWindow)
        return;
    if (modal_ && platform::win::isModalRunning(HWindow)) {
        ::ShowWindow(HWindow, SW_HIDE);
        // The window is not destroyed here, since the modal loop is still running on it; retVal
        // becomes the result of Execute.
        platform::win::endModal(HWindow, retVal);
        return;
    }
    if (modal_)
        return; // already ended; Execute takes the window down
    DestroyWindow(HWindow);
}

void TDialog::CloseWindow(int retVal) {
    if (CanClose())
        Destroy(retVal);
}

void TDialog::CmOk() {
    CloseWindow(IDOK);
}

void TDialog::CmCancel() {
    Destroy(IDCANCEL);
}

void TDialog::EvClose() {
    // Closing from the frame counts as cancelling, so CanClose isn't asked.
    CmCancel();
}

TResult TDialog::EvCommand(uint id, HWND hWndCtl, uint notifyCode) {
    // Buttons, accelerators and the dialog keys; other controls' notifications pass.
    const bool fromButton = !hWndCtl || isClass(GetClassNameString(hWndCtl), "BUTTON");
    // Accelerators come without a control handle and with code 1, so the code is not compared for
    // them. An edit control with id 1 sending EN_CHANGE fails the class test and goes to the base
    // class.
    if (fromButton && (notifyCode == BN_CLICKED || !hWndCtl)) {
        if (id == IDOK) {
            CmOk();
            return 0;
        }
        if (id == IDCANCEL) {
            CmCancel();
            return 0;
        }
    }
    return TWindow::EvCommand(id, hWndCtl, notifyCode);
}

bool TDialog::PreProcessMsg(MSG& msg) {
    // The base class has the first chance, so a key it takes never reaches the dialog's Tab, Enter
    // and Escape handling.
    if (TWindow::PreProcessMsg(msg))
        return true;
    if (!HWindow || msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST)
        return false;
    if (msg.hwnd != HWindow && !::IsChild(HWindow, msg.hwnd))
        return false;
    // True means the key was used up and must not be dispatched again.
    return IsDialogMessage(HWindow, &msg) != 0;
}

void TDialog::SetDlgItemText(int id, const char* text) {
    if (HWND h = GetDlgItem(id))
        ::SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int TDialog::GetDlgItemText(int id, char* buf, int size) const {
    // Emptied first so that a missing control leaves the caller an empty string.
    if (buf && size > 0)
        buf[0] = '\0';
    HWND h = GetDlgItem(id);
    return h ? static_cast<int>(
                   ::SendMessage(h, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buf)))
             : 0;
}

TResult TDialog::SendDlgItemMessage(int id, uint msg, WPARAM wParam, LPARAM lParam) {
    HWND h = GetDlgItem(id);
    // A missing control also gives 0, which for LB_GETCURSEL would mean the first item.
    return h ? ::SendMessage(h, msg, wParam, lParam) : 0;
}

/*
 * Builds a pop-up and its child controls from a dialog template and draws them with GDI. The
 * controls are already attached as child objects; Create matches them to template items by id,
 * converts dialog units to pixels and fills in their attributes before the base class makes the
 * windows. A released button posts WM_COMMAND to the dialog, EvCommand turns ids 1 and 2 into
 * CloseWindow, and that ends the modal loop or, for a modeless dialog, destroys the window.
 */
#include "main/dialog_surface.h"

#ifdef VEXMOOR_DIALOG_STANDIN

#include "platform/gdi/wingdi.h"
#include "platform/owl/dc.h"
#include "platform/owl/module.h"
#include "platform/win/queue.h"
#include "platform/win/resource.h"

namespace {

using platform::win::DialogItem;
using platform::win::DialogTemplate;

constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kLight = RGB(255, 255, 255);
// A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the base
// height, so 40 x 16 units are 60 x 26 pixels.
constexpr platform::win::DialogBase kBase{6, 13};

// Returns null when the window has no module or the module has no such template, so callers test
// the result.
const DialogTemplate* templateOf(const TWindow& w, const TResId& id) {
    const TModule* m = w.GetModule();
    return m ? m->FindDialog(id) : nullptr;
}

RECT pixels(int x, int y, int cx, int cy) {
    return platform::win::dialogUnitsToPixels(x, y, cx, cy, kBase);
}

void fill(HDC dc, const RECT& r, COLORREF c) {
    // FillRect leaves out the right and bottom edges, which is why a rectangle from top to top + 1
    // paints a line one pixel thick.
    HBRUSH b = CreateSolidBrush(c);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void drawText(HDC dc, const char* text, RECT r, UINT format) {
    // A negative height asks for the character height instead of the cell height.
    HFONT font =
        CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                   DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawText(dc, text, -1, &r, format);
    // The old font must go back first, because a font still selected into a device context must
    // not be deleted.
    SelectObject(dc, old);
    DeleteObject(font);
}

} // namespace

TDialog::TDialog(TWindow* parent, TResId resId, TModule* module)
    : TWindow(parent, nullptr, module), resId_(resId) {}

TDialog::~TDialog() {
    Destroy();
}

const char* TDialog::GetClassName() const {
    const DialogTemplate* t = templateOf(*this, resId_);
    // The pointer leads into the template's own string, so it is valid only as long as the
    // template.
    return t && !t->className.empty() ? t->className.c_str() : "#32770";
}

bool TDialog::Create() {
    // A second call keeps the existing window and does not lay it out again.
    if (HWindow)
        return true;
    const DialogTemplate* t = templateOf(*this, resId_);
    if (!t)
        return false;
    // The dialog is a top-level pop-up, so a child style in the template is dropped.
    Attr.Style = t->style & ~static_cast<uint32>(WS_CHILD);
    const RECT r = pixels(t->x, t->y, t->cx, t->cy);
    Attr.X = r.left;
    Attr.Y = r.top;
    // The template gives the client area; the caption and border come on top.
    Attr.W = r.right - r.left + 2 * GetSystemMetrics(SM_CXBORDER);
    Attr.H = r.bottom - r.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYBORDER);
    // A caption set before Create wins over the template's; the children's texts follow the same
    // rule.
    if (!t->caption.empty() && !Title)
        SetCaption(t->caption.c_str());
    for (TWindow* c : Children()) {
        // The first item with the child's id supplies its style and place. Items without a child
        // object get no window, and a child without an item keeps the attributes it had.
        for (const DialogItem& item : t->items) {
            if (item.id != c->Attr.Id)
                continue;
            const RECT ir = pixels(item.x, item.y, item.cx, item.cy);
            c->Attr.Style = item.style | WS_CHILD;
            c->Attr.X = ir.left;
            c->Attr.Y = ir.top;
            c->Attr.W = ir.right - ir.left;
            c->Attr.H = ir.bottom - ir.top;
            if (auto* s = dynamic_cast<TStatic*>(c))
                s->textFormat = (item.style & 0x1) ? DT_CENTER : DT_LEFT;
            if (!c->Title && !item.text.empty())
                c->SetCaption(item.text.c_str());
            break;
        }
    }
    SetBkgndColor(kFace);
    return TWindow::Create();
}

int TDialog::Execute() {
    if (!Create())
        return -1;
    // Must be set before the loop runs, since CloseWindow reads it to choose between ending the
    // loop and destroying the window.
    modal_ = true;
    SetFocus();
    const int result = platform::win::runModal(HWindow);
    modal_ = false;
    Destroy(result);
    return result;
}

bool TDialog::PreProcessMsg(MSG& msg) {
    if (TWindow::PreProcessMsg(msg))
        return true;
    // The base class sees the message first. Returning true marks the key as handled, so the
    // focused control does not get it as well.
    if (msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE)) {
        EvCommand(msg.wParam == VK_RETURN ? 1 : 2, nullptr, 0);
        return true;
    }
    return false;
}

void TDialog::CloseWindow(int retVal) {
    // Only the loop is ended here; Execute destroys the window after runModal has returned.
    if (modal_ && HWindow)
        platform::win::endModal(HWindow, retVal);
    else
        Destroy(retVal);
}

TResult TDialog::EvCommand(uint id, HWND hWndCtl, uint notifyCode) {
    if (id == 1 || id == 2) {
        CloseWindow(static_cast<int>(id));
        return 0;
    }
    return TWindow::EvCommand(id, hWndCtl, notifyCode);
}

void TDialog::Paint(TDC& dc, bool, TRect&) {
    const DialogTemplate* t = templateOf(*this, resId_);
    if (!t)
        return;
    // The template's shaded lines and frames: a dark edge with a light one beside it.
    for (const DialogItem& item : t->items) {
        if (item.className != "BorShade")
            continue;
        RECT r = pixels(item.x, item.y, item.cx, item.cy);
        // A shade one unit high is about 13 / 8 = 1.6 pixels, too thin for two edges, so it is
        // filled as a dark line.
        if (r.right - r.left <= 2 || r.bottom - r.top <= 2) {
            fill(dc, r, kShadow);
            continue;
        }
        fill(dc, RECT{r.left, r.top, r.right, r.top + 1}, kShadow);
        fill(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, kShadow);
        // The light edges are painted last and therefore own the corners they share with the dark
        // ones.
        fill(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, kLight);
        fill(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, kLight);
    }
}

TControl::TControl(TWindow* parent, int resourceId) : TWindow(parent) {
    Attr.Id = resourceId;
    Attr.Style = WS_CHILD | WS_VISIBLE;
}

TStatic::TStatic(TWindow* parent, int resourceId, uint) : TControl(parent, resourceId) {
    SetBkgndColor(kFace);
}

void TStatic::Paint(TDC& dc, bool, TRect&) {
    if (Title)
        drawText(dc, Title, GetClientRect(), textFormat | DT_WORDBREAK | DT_NOPREFIX);
}

TButton::TButton(TWindow* parent, int resourceId) : TControl(parent, resourceId) {
    // Create overwrites this style when the template has an item with the button's id, so the tab
    // stop then has to come from the item.
    Attr.Style |= WS_TABSTOP;
    SetBkgndColor(kFace);
}

void TButton::Paint(TDC& dc, bool, TRect&) {
    const TRect c = GetClientRect();
    fill(dc, RECT{c.left, c.top, c.right, c.top + 1}, RGB(0, 0, 0));
    fill(dc, RECT{c.left, c.bottom - 1, c.right, c.bottom}, RGB(0, 0, 0));
    fill(dc, RECT{c.left, c.top, c.left + 1, c.bottom}, RGB(0, 0, 0));
    fill(dc, RECT{c.right - 1, c.top, c.right, c.bottom}, RGB(0, 0, 0));
    // DT_VCENTER takes effect only together with DT_SINGLELINE, and DT_NOPREFIX shows an ampersand
    // as it is.
    if (Title)
        drawText(dc, Title, c, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void TButton::EvLButtonUp(uint, TPoint&) {
    // Posted, not sent, so this handler has returned before the command can close the dialog and
    // destroy the button.
    if (Parent && Parent->HWindow)
        ::PostMessage(Parent->HWindow, WM_COMMAND, static_cast<WPARAM>(Attr.Id), 0);
}

#endif

/*
 * Draws a static control as text or as a small character-mapped icon, chosen by the style bits.
 * The text is kept by the screen window and read back at each paint, so a change only has to store
 * it and invalidate. In icon mode that same text is parsed as a resource number.
 */
#include "platform/owl/static.h"

#include "platform/owl/dc.h"
#include "platform/owl/look.h"
#include "platform/win/resource.h"

#include <cstdlib>

namespace look = platform::owl::look;

TStatic::TStatic(TWindow* parent, int id, const char* title, int x, int y, int w, int h, uint textLimit,
                 TModule* module)
    : TControl(parent, id, title, x, y, w, h, module), TextLimit(textLimit) {
    Attr.Style |= WS_GROUP | SS_LEFT;
}

TStatic::TStatic(TWindow* parent, int resourceId, uint textLimit, TModule* module)
    : TControl(parent, resourceId, module), TextLimit(textLimit) {}

void TStatic::SetText(const char* str) {
    SetCaption(str ? str : "");
    if (HWindow)
        Invalidate(true);
}

TResult TStatic::WindowProc(uint msg, WPARAM wParam, LPARAM lParam) {
    // Handled here rather than by the base so that the stored text and the repaint go together;
    // erasing removes the old, perhaps longer, text.
    if (msg == WM_SETTEXT) {
        ::SetWindowText(HWindow, reinterpret_cast<const char*>(lParam));
        Invalidate(true);
        return TRUE;
    }
    if (msg == WM_GETDLGCODE)
        return DLGC_STATIC;
    return TControl::WindowProc(msg, wParam, lParam);
}

void TStatic::Paint(TDC& dc, bool, TRect&) {
    const TRect r = GetClientRect();
    look::fill(dc, r, ParentFace());
    const uint32 style = GetStyle();
    const uint32 kind = style & 0xF;
    if (kind == SS_ICON) {
        DrawIcon(dc);
        return;
    }
    // The previous font goes back into the DC before returning.
    HGDIOBJ old = SelectFont(dc);
    std::string text = GetWindowTextString(HWindow);
    if (!(style & SS_NOPREFIX))
        text = look::stripMnemonic(text);
    const look::Align align = kind == SS_CENTER  ? look::Align::Centre
                              : kind == SS_RIGHT ? look::Align::Right
                                                 : look::Align::Left;
    look::drawText(dc, r, text, align, false, IsWindowEnabled() ? look::kText : look::kGrayText);
    SelectObject(dc, old);
}

void TStatic::DrawIcon(TDC& dc) const {
    // The text names the icon by number: "#100" or "100".
    const std::string name = GetWindowTextString(HWindow);
    const char* digits = name.c_str() + (name.rfind('#', 0) == 0 ? 1 : 0);
    char* end = nullptr;
    const long id = std::strtol(digits, &end, 10);
    // Rejects an empty number, trailing characters ("12a") and anything outside 1 to 65535, so
    // "70000" draws nothing.
    if (!*digits || *end || id <= 0 || id > 0xFFFF)
        return;
    const platform::win::IconResource* icon =
        platform::win::findIcon(GetWindowInstance(HWindow), static_cast<UINT>(id));
    if (!icon)
        return;
    // Both the declared size and the actual rows bound the loops; a null row is skipped, a short
    // one ends at its NUL, and other characters leave the face showing.
    for (int y = 0; y < icon->height && y < static_cast<int>(icon->rows.size()); ++y) {
        const char* row = icon->rows[static_cast<size_t>(y)];
        for (int x = 0; row && x < icon->width && row[x]; ++x) {
            if (row[x] == '#')
                ::SetPixel(dc, x, y, look::kDark);
            else if (row[x] == '.')
                ::SetPixel(dc, x, y, look::kLight);
        }
    }
}

// The map's paged city list.
#include "platform/gdi/wingdi.h"
#include "platform/owl/dc.h"
#include "platform/win/msg.h"
#include "platform/win/styles.h"
#include "screenlib/base/base.h"
#include "screenlib/base/parser.h"
#include "screenlib/base/programstate.h"
#include "screenlib/place/choicedialog.h"
#include "screenlib/place/mapwindow.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/textlabel.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

namespace {

TRect placeOf(const TWindow& w) {
    return TRect(w.Attr.X, w.Attr.Y, w.Attr.X + w.Attr.W, w.Attr.Y + w.Attr.H);
}

} // namespace

TMyMapListWindow::TMyMapListWindow(TWindow* parent, const char* title, TModule* module)
    : TMyWindow(parent, title, module) {}

TMyMapListWindow::~TMyMapListWindow() {
    Destroy();
}

const char* TMyMapListWindow::nameAt(int i) const {
    return names && i >= 0 && i < count ? names[i] : nullptr;
}

bool TMyMapListWindow::ClearData(std::int16_t n) {
    latits.reset();
    longits.reset();
    names.reset();
    count = 0;
    firstRow = 0;
    // The rows the map may have picked from are gone.
    if (auto* map = dynamic_cast<TMyMapWindow*>(Parent))
        map->pickedRow = 0;
    bool made = true;
    if (n > 0) {
        latits.reset(new (std::nothrow) std::int16_t[n]());
        longits.reset(new (std::nothrow) std::int16_t[n]());
        names.reset(new (std::nothrow) const char*[n]());
        made = latits && longits && names;
        if (made) {
            count = n;
        } else {
            latits.reset();
            longits.reset();
            names.reset();
        }
    }
    DisableMenu();
    return made;
}

void TMyMapListWindow::SetLand(std::int16_t land) {
    if (!landLabel || !programState().BASE)
        return;
    landLabel->setText(atlasName(land));
    landLabel->Invalidate(false);
}

// --- the menu

void TMyMapListWindow::EnableMenu() {
    if (!menu)
        return;
    menu->ShowWindow(SW_SHOW);
    if (!(menu->flags & MW_OWN_PICTURE) && HWindow)
        InvalidateRect(placeOf(*menu), false);
}

void TMyMapListWindow::DisableMenu() {
    if (!menu)
        return;
    menu->ShowWindow(SW_HIDE);
    if (HWindow)
        InvalidateRect(placeOf(*menu), false);
}

void TMyMapListWindow::SetShowMenu(int state, int id) {
    if (menu)
        menu->ShowButton(id, state == SW_SHOW);
}

void TMyMapListWindow::SetEnabledMenu(int enabled, int id) {
    TMyButton* b = menu ? menu->ButtonWithId(id) : nullptr;
    if (!b)
        return;
    if (!enabled && b == programState().hot.selButton) {
        // A held button goes quiet before it is disabled.
        TPoint p(1, 1);
        menu->unselBut(0, p, 0);
        if (b->pressed)
            b->CancelPressed(p);
        b->repeating = 0;
        b->repeatDelay = 0;
    }
    b->SetEnabled(enabled);
    b->copyStateFaces();
}

void TMyMapListWindow::testMenuButton() {
    if (!menu || count <= 0)
        return;
    if (firstRow < 0)
        firstRow = 0;
    SetEnabledMenu(firstRow > 0, CM_PAGE_UP);
    SetEnabledMenu(firstRow > 0, CM_LINE_UP);
    SetEnabledMenu(firstRow < count - kRows, CM_PAGE_DOWN);
    SetEnabledMenu(firstRow < count - kRows, CM_LINE_DOWN);
}

// --- paging

void TMyMapListWindow::showFrom(int row) {
    row = std::max(0, std::min(row, count - kRows));
    if (row != firstRow) {
        firstRow = static_cast<std::int16_t>(row);
        Invalidate(false);
    }
}

void TMyMapListWindow::goToNextPage() {
    if (count > 0 && firstRow < count - kRows)
        showFrom(firstRow + kRows);
    testMenuButton();
}

void TMyMapListWindow::goToPrevPage() {
    if (count > 0 && firstRow > 0)
        showFrom(firstRow - kRows);
    testMenuButton();
}

void TMyMapListWindow::goToNextString() {
    if (count > 0 && firstRow < count - kRows)
        showFrom(firstRow + 1);
    testMenuButton();
}

void TMyMapListWindow::goToPrevString() {
    if (count > 0 && firstRow > 0)
        showFrom(firstRow - 1);
    testMenuButton();
}

// --- window

void TMyMapListWindow::SetupWindow() {
    TMyWindow::SetupWindow();
    menu = nullptr;
    landLabel = nullptr;
    // The first menu, then the first label after it (of all the children
    // when there is no menu).
    const auto& children = Children();
    auto from = children.begin();
    for (auto c = children.begin(); c != children.end(); ++c)
        if ((menu = dynamic_cast<TMyMenu*>(*c))) {
            from = c + 1;
            break;
        }
    for (auto c = from; c != children.end() && !landLabel; ++c)
        landLabel = dynamic_cast<TMyStaticTextWindow*>(*c);
    DisableMenu();
}

bool TMyMapListWindow::PreProcessMsg(MSG& msg) {
    if (TMyWindow::PreProcessMsg(msg))
        return true;
    if (msg.message != WM_COMMAND)
        return false;
    switch (msg.wParam) {
    case CM_PAGE_UP:
    case CM_PAGE_DOWN:
    case CM_LINE_UP:
    case CM_LINE_DOWN:
        break;
    default:
        return false;
    }
    if (confirmOpen)
        return true;
    switch (msg.wParam) {
    case CM_PAGE_UP:
        goToPrevPage();
        break;
    case CM_PAGE_DOWN:
        goToNextPage();
        break;
    case CM_LINE_UP:
        goToPrevString();
        break;
    default:
        goToNextString();
        break;
    }
    return true;
}

void TMyMapListWindow::Draw(TDC& dc, TRect& rect, int printing) {
    TMyWindow::Draw(dc, rect, printing);
    if (count <= 0 || !names)
        return;
    TFont font("Arial", -(dc.GetDeviceCaps(LOGPIXELSY) * 10 / 72), 0, 0, 0, FW_NORMAL);
    dc.SelectObject(font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(54, 47, 47));
    const int rows = std::min(kRows, count - firstRow);
    for (int i = 0; i < rows; ++i)
        if (const char* name = nameAt(firstRow + i))
            dc.TextOut(rowArea.left, rowArea.top + kRowHeight * i, name, static_cast<int>(std::strlen(name)));
    dc.RestoreFont();
}

void TMyMapListWindow::EvLButtonDown(uint keys, TPoint& p) {
    TMyWindow::EvLButtonDown(keys, p);
    if (confirmOpen || count <= 0)
        return;
    if (p.x < rowArea.left || p.x > rowArea.right || p.y < rowArea.top || p.y > rowArea.bottom)
        return;
    const int row = (p.y - rowArea.top) / kRowHeight;
    if (row > count)
        return;
    const int index = std::min(firstRow + row, count - 1);
    auto* map = dynamic_cast<TMyMapWindow*>(Parent);
    if (!map)
        return;
    map->pickedRow = static_cast<std::int16_t>(index + 1);
    map->longit = longits[index];
    map->latit = latits[index];
    map->PostMessage(WM_COMMAND, CM_MAP_CITY_PICKED, 0);
}

void TMyMapListWindow::EvKeyDown(uint key, uint repeatCount, uint flags) {
    TMyWindow::EvKeyDown(key, repeatCount, flags);
    if (key < 32 || count <= 0)
        return;
    const int lower = std::tolower(static_cast<unsigned char>(key));
    const int upper = std::toupper(static_cast<unsigned char>(key));
    for (int i = 0; i < count; ++i) {
        const char* name = nameAt(i);
        if (!name ||
            (static_cast<unsigned char>(*name) != lower && static_cast<unsigned char>(*name) != upper))
            continue;
        firstRow = static_cast<std::int16_t>(std::max(0, std::min(i, count - kRows)));
        Invalidate(false);
        testMenuButton();
        return;
    }
}

void TMyMapListWindow::Read(ipstream& is, std::uint32_t) {
    menu = nullptr;
    landLabel = nullptr;
    count = firstRow = confirmOpen = 0;
    latits.reset();
    longits.reset();
    names.reset();
    readMyWindowBase(is);
    const auto left = static_cast<std::int32_t>(is.readWord32());
    const auto top = static_cast<std::int32_t>(is.readWord32());
    const auto right = static_cast<std::int32_t>(is.readWord32());
    const auto bottom = static_cast<std::int32_t>(is.readWord32());
    rowArea = TRect(left, top, right, bottom);
}

void TMyMapListWindow::Write(opstream& os) const {
    writeMyWindowBase(os);
    for (const int v : {rowArea.left, rowArea.top, rowArea.right, rowArea.bottom})
        os.writeWord32(static_cast<std::uint32_t>(v));
}

TMyMapListWindow* TMyMapListWindow::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto w = std::make_unique<TMyMapListWindow>(nullptr);
    if (getParam(w.get(), name, text, pos, parent))
        return nullptr;
    int v[4];
    for (int& x : v) {
        int error = 0;
        x = getParInt(text, pos, error);
        if (error)
            return nullptr;
    }
    w->rowArea = TRect(v[0], v[1], v[0] + v[2], v[1] + v[3]);
    return w.release();
}

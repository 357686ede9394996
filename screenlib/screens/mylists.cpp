#include "screenlib/screens/mylists.h"

#include "platform/win/msg.h"
#include "platform/win/styles.h"
#include "screenlib/base/base.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/parser.h"
#include "screenlib/base/programstate.h"
#include "screenlib/screens/mymenu.h"

#include <cstring>

namespace {

TRect placeOf(const TWindow& w) {
    return TRect(w.Attr.X, w.Attr.Y, w.Attr.X + w.Attr.W, w.Attr.Y + w.Attr.H);
}

} // namespace

TMyMediaList::~TMyMediaList() {
    Destroy();
}

// --- the menu

void TMyMediaList::SetShowMenu(int state, int id) {
    if (menu)
        menu->ShowButton(id, state == SW_SHOW);
}

void TMyMediaList::SetEnabledMenu(int enabled, int id) {
    if (TMyButton* b = menu ? menu->ButtonWithId(id) : nullptr)
        b->SetEnabled(enabled);
}

void TMyMediaList::SetStateMenu(int state, int id) {
    if (TMyButton* b = menu ? menu->ButtonWithId(id) : nullptr)
        b->SetState(state);
}

void TMyMediaList::EnableMenu() {
    if (!menu)
        return;
    menu->ShowWindow(SW_SHOW);
    if (!(menu->flags & MW_OWN_PICTURE) && HWindow)
        InvalidateRect(placeOf(*menu), false);
}

void TMyMediaList::DisableMenu() {
    if (!menu)
        return;
    showPrevNext(false);
    menu->ShowWindow(SW_HIDE);
    if (HWindow)
        InvalidateRect(placeOf(*menu), false);
}

void TMyMediaList::showPrevNext(bool show) {
    SetShowMenu(show ? SW_SHOW : SW_HIDE, prevId_);
    SetShowMenu(show ? SW_SHOW : SW_HIDE, nextId_);
}

void TMyMediaList::enableByPosition() {
    SetEnabledMenu(current != 0, prevId_);
    SetEnabledMenu(current != count - 1, nextId_);
}

bool TMyMediaList::loadMenu() {
    if (!programState().BASE || menuName.empty())
        return false;
    delete menu;
    menu = programState().BASE->getObjectAs<TMyMenu>(menuName.c_str()).release();
    if (!menu)
        return false;
    menu->SetParent(this);
    menu->Create();
    return true;
}

// --- the entries

bool TMyMediaList::resetList(char** list, std::int16_t n) {
    dropEntry();
    current = 0;
    count = 0;
    names = nullptr;
    if (!list || n <= 0) {
        DisableMenu();
        return false;
    }
    names = list;
    count = n;
    return true;
}

bool TMyMediaList::showEntry(std::int16_t i) {
    if (i < 0 || i >= count || !names || !names[i] || !programState().BASE) {
        DisableMenu();
        return false;
    }
    bool shown = false;
    if (TWindow* object = programState().BASE->getObject(names[i]); object && takeEntry(object)) {
        TMyWindow* e = entry();
        current = i;
        e->Attr.X = area.left + (area.Width() - e->Attr.W) / 2;
        e->Attr.Y = area.top + (area.Height() - e->Attr.H) / 2;
        e->SetParent(this);
        e->Create();
        shown = true;
    }
    if (count >= 2)
        enableByPosition();
    return shown;
}

int TMyMediaList::indexOf(const char* name) const {
    if (!name || !*name || !names)
        return -1;
    for (int i = 0; i < count; ++i)
        if (names[i] && std::strcmp(names[i], name) == 0)
            return i;
    return -1;
}

bool TMyMediaList::step(int by) {
    const int to = current + by;
    if (to < 0 || to >= count)
        return false;
    current = static_cast<std::int16_t>(to);
    showEntry(current);
    return true;
}

// --- window

void TMyMediaList::SetupWindow() {
    TMyWindow::SetupWindow();
    SetFocus();
}

void TMyMediaList::Draw(TDC& dc, TRect& rect, int) {
    if (count)
        drawComposed(dc, rect);
}

// --- stream and text form

void TMyMediaList::readList(ipstream& is) {
    current = count = 0;
    names = nullptr;
    menu = nullptr;
    dropEntry();
    readMyWindowBase(is);
    const auto left = static_cast<std::int32_t>(is.readWord32());
    const auto top = static_cast<std::int32_t>(is.readWord32());
    const auto right = static_cast<std::int32_t>(is.readWord32());
    const auto bottom = static_cast<std::int32_t>(is.readWord32());
    area = TRect(left, top, right, bottom);
    menuName = readNameText(is);
}

void TMyMediaList::writeList(opstream& os) const {
    writeMyWindowBase(os);
    for (const int v : {area.left, area.top, area.right, area.bottom})
        os.writeWord32(static_cast<std::uint32_t>(v));
    writeNameText(os, menuName);
}

bool TMyMediaList::importList(TMyMediaList* l, const char* name, const char* text, int& pos,
                              TWindow* parent) {
    if (getParam(l, name, text, pos, parent))
        return false;
    int error = 0, bad = 0;
    int v[4];
    for (int& x : v) {
        x = getParInt(text, pos, error);
        bad |= error;
    }
    if (bad)
        return false;
    l->area = TRect(v[0], v[1], v[0] + v[2], v[1] + v[3]);
    l->menuName = textOf(getParStr(text, pos, error));
    return !error;
}

// --- the video list

TMyListAvi::TMyListAvi(TWindow* parent, const char* title, TModule* module)
    : TMyMediaList(parent, title, module, CM_PREV_VIDEO, CM_NEXT_VIDEO) {}

bool TMyListAvi::takeEntry(TWindow* object) {
    auto* clip = dynamic_cast<TMyAviWindow*>(object);
    if (!clip) {
        delete object;
        return false;
    }
    delete currentClip;
    currentClip = clip;
    return true;
}

void TMyListAvi::dropEntry() {
    delete currentClip;
    currentClip = nullptr;
}

void TMyListAvi::showPlay() {
    SetShowMenu(SW_HIDE, CM_VIDEO_PAUSE);
    SetShowMenu(SW_SHOW, CM_VIDEO_PLAY);
}

void TMyListAvi::setListName(char** list, std::int16_t n) {
    if (!resetList(list, n))
        return;
    setAvi(static_cast<std::int16_t>(0));
    EnableMenu();
    showPrevNext(count >= 2);
    showPlay();
}

void TMyListAvi::setAvi(std::int16_t i) {
    showEntry(i);
}

void TMyListAvi::setAvi(const char* name) {
    if (const int i = indexOf(name); i >= 0)
        setAvi(static_cast<std::int16_t>(i));
}

void TMyListAvi::SetChildData() {
    if (!loadMenu())
        return;
    if (count) {
        EnableMenu();
        if (count >= 2) {
            showPrevNext(true);
            enableByPosition();
        } else {
            showPrevNext(false);
        }
        if (currentClip)
            showPlay();
        else
            DisableMenu();
    } else {
        DisableMenu();
    }
    if (menu->HWindow)
        menu->Invalidate();
}

bool TMyListAvi::PreProcessMsg(MSG& msg) {
    if (TMyMediaList::PreProcessMsg(msg))
        return true;
    if (msg.message != WM_COMMAND)
        return false;
    auto toParent = [this](unsigned command) {
        if (Parent)
            Parent->PostMessage(WM_COMMAND, command, 0);
    };
    switch (msg.wParam) {
    case CM_VIDEO_PLAY:
        toParent(CM_VIDEO_PLAY);
        SetShowMenu(SW_HIDE, CM_VIDEO_PLAY);
        SetShowMenu(SW_SHOW, CM_VIDEO_PAUSE);
        return true;
    case CM_VIDEO_PAUSE:
        if (currentClip)
            currentClip->PostMessage(WM_COMMAND, CM_VIDEO_PAUSE, 0);
        toParent(TMyAviWindow::CM_VIDEO_END);
        showPlay();
        return true;
    case TMyAviWindow::CM_VIDEO_END:
        toParent(TMyAviWindow::CM_VIDEO_END);
        showPlay();
        return true;
    case CM_PREV_VIDEO:
    case CM_NEXT_VIDEO:
        if (step(msg.wParam == CM_PREV_VIDEO ? -1 : 1))
            toParent(TMyAviWindow::CM_VIDEO_END);
        showPlay();
        return true;
    default:
        return false;
    }
}

TMyListAvi* TMyListAvi::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto l = std::make_unique<TMyListAvi>(nullptr);
    return importList(l.get(), name, text, pos, parent) ? l.release() : nullptr;
}

// --- the picture list

TMyListImages::TMyListImages(TWindow* parent, const char* title, TModule* module)
    : TMyMediaList(parent, title, module, CM_PREV_IMAGE, CM_NEXT_IMAGE) {}

bool TMyListImages::takeEntry(TWindow* object) {
    auto* picture = dynamic_cast<TMyWindow*>(object);
    if (!picture) {
        delete object;
        return false;
    }
    delete currentPicture;
    currentPicture = picture;
    return true;
}

void TMyListImages::dropEntry() {
    delete currentPicture;
    currentPicture = nullptr;
}

void TMyListImages::setListName(char** list, std::int16_t n) {
    if (!resetList(list, n))
        return;
    setImg(static_cast<std::int16_t>(0));
    EnableMenu();
    showPrevNext(count >= 2);
}

void TMyListImages::setImg(std::int16_t i) {
    showEntry(i);
}

std::int16_t TMyListImages::setImg(const char* name) {
    const int i = indexOf(name);
    return i >= 0 && showEntry(static_cast<std::int16_t>(i)) ? 1 : 0;
}

void TMyListImages::SetChildData() {
    if (!loadMenu())
        return;
    if (count >= 2) {
        EnableMenu();
        showPrevNext(true);
        enableByPosition();
    } else {
        DisableMenu();
    }
}

bool TMyListImages::PreProcessMsg(MSG& msg) {
    if (TMyMediaList::PreProcessMsg(msg))
        return true;
    if (msg.message != WM_COMMAND)
        return false;
    switch (msg.wParam) {
    case CM_ZOOM_IMAGE:
        if (Parent)
            Parent->PostMessage(WM_COMMAND, CM_ZOOM_IMAGE, 0);
        return true;
    case CM_PREV_IMAGE:
    case CM_NEXT_IMAGE:
        step(msg.wParam == CM_PREV_IMAGE ? -1 : 1);
        return true;
    default:
        return false;
    }
}

TMyListImages* TMyListImages::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto l = std::make_unique<TMyListImages>(nullptr);
    return importList(l.get(), name, text, pos, parent) ? l.release() : nullptr;
}

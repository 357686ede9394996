#include "screenlib/screens/mymenu.h"

#include "platform/owl/application.h"
#include "platform/owl/framewindow.h"
#include "platform/win/cursor.h"
#include "platform/win/msg.h"
#include "platform/win/styles.h"
#include "screenlib/base/base.h"
#include "screenlib/base/mcisound.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/parser.h"
#include "screenlib/screens/balloon.h"
#include "screenlib/screens/mainapp.h"

#include <cstring>

namespace {

// An empty owned name matches nothing.
bool sameText(const std::string& a, const char* b) {
    return !a.empty() && b && a == b;
}

bool popupStyle(const TMyWindow* w) {
    return (w->flags & MW_POPUP) != 0;
}

// testMouseMove leaves the selection of such a button alone while the pointer moves on or off it.
bool heldInRepeat(const TMyButton* b) {
    return (b->flags & MW_REPEAT_TIMER) && b->pressed;
}

bool mouseDown() {
    return programState().hot.LmouseDown || programState().hot.RmouseDown;
}

} // namespace

TMyMenu::TMyMenu(TWindow* parent, const char* title, TModule* module)
    : TMyGetBgWindow(parent, title, module) {}

TMyMenu::TMyMenu(StreamingCtor s) : TMyGetBgWindow(s) {}

TMyMenu::~TMyMenu() {
    Destroy();
    // Pop-up-style buttons are detached between set-up and the loading of
    // the children: they are not deleted with the window then.
    for (TMyButton* b = firstButton; b;) {
        TMyButton* next = b->nextButton;
        b->menu = nullptr;
        if (b->Parent != this)
            delete b;
        b = next;
    }
    firstButton = nullptr;
    buttonCount = 0;
    // Its page may go while a pop-up sound plays: the music still comes back.
    endSoundOverMusic(sound, nullptr);
}

void TMyMenu::clearMenu() {
    firstButton = nullptr;
    buttonCount = 0;
    popup = nullptr;
    heldCommand = 0;
    heldName.clear();
    defaultPopupName.clear();
    isPopup = 0;
    sound.reset();
}

// --- the list

void TMyMenu::Insert(TMyButton* b, TPlacement where, TMyButton* ref) {
    if (!b)
        return;
    // Holds the address of the pointer to overwrite, so head, middle and end need no separate
    // code. To put C before B in the list A, B, it ends as the address of A's nextButton: C takes
    // over the link to B, and A then links to C.
    TMyButton** link = &firstButton;
    if (!ref && where == PLACE_BEFORE) {
        // the head
    } else {
        TMyButton** at = nullptr;
        if (ref)
            for (TMyButton** l = &firstButton; *l; l = &(*l)->nextButton)
                if (*l == ref) {
                    at = where == PLACE_BEFORE ? l : &ref->nextButton;
                    break;
                }
        // Reached for a null ref with PLACE_AFTER and for a ref that is not in the list; both
        // append.
        if (!at) {
            at = &firstButton;
            while (*at)
                at = &(*at)->nextButton;
        }
        link = at;
    }
    b->nextButton = *link;
    *link = b;
    b->menu = this;
    ++buttonCount;
    // Called last, when the list, the back pointer and the count already include the button.
    b->inserted();
}

TMyButton* TMyMenu::Remove(TMyButton* b) {
    if (!b || b->menu != this)
        return nullptr;
    TMyButton** l = &firstButton;
    while (*l && *l != b)
        l = &(*l)->nextButton;
    if (!*l)
        return nullptr;
    *l = b->nextButton;
    --buttonCount;
    if (programState().hot.selButton == b)
        programState().hot.selButton = nullptr;
    b->removed();
    b->menu = nullptr;
    b->nextButton = nullptr;
    return b;
}

TMyButton* TMyMenu::ButtonWithId(int id) {
    for (TMyButton* b = firstButton; b; b = b->nextButton)
        if (b->command == id)
            return b;
    // The pop-up searches the same way, so a pop-up opened from it is covered too.
    return popup ? popup->ButtonWithId(id) : nullptr;
}

void TMyMenu::ShowButton(int id, bool show) {
    TMyButton* b = ButtonWithId(id);
    if (!b)
        return;
    if (show) {
        b->ShowWindow(SW_SHOW);
        if (b->HWindow) {
            b->BringWindowToTop();
            b->Invalidat();
        }
    } else {
        b->ShowWindow(SW_HIDE);
        if (HWindow)
            InvalidateRect(TRect(b->Attr.X, b->Attr.Y, b->Attr.X + b->Attr.W, b->Attr.Y + b->Attr.H), false);
    }
}

TMyButton* TMyMenu::ButtonWithName(const char* name) {
    for (TMyButton* b = firstButton; b; b = b->nextButton)
        if (sameText(b->commandName, name))
            return b;
    return nullptr;
}

// Activates every button with the command, unlike ButtonWithId, which stops at the first, and does
// not look into the open pop-up.
void TMyMenu::newActiveButton(int id) {
    TPoint p(0, 0);
    for (TMyButton* b = firstButton; b; b = b->nextButton)
        if (b->command == id)
            b->Activate(p);
}

void TMyMenu::newActiveButton(const char* name) {
    TPoint p(0, 0);
    for (TMyButton* b = firstButton; b; b = b->nextButton)
        if (sameText(b->commandName, name))
            b->Activate(p);
}

void TMyMenu::removeButtons() {
    for (TMyButton* b = firstButton; b;) {
        TMyButton* next = b->nextButton;
        // A nameless button is not one of the kept ones.
        if (!sameText(b->objectName, "AAAA"))
            delete Remove(b);
        b = next;
    }
}

// Walks a copy of the child list, so that a change to the children during Insert cannot upset the
// loop.
void TMyMenu::addButtons() {
    for (TWindow* c : std::vector<TWindow*>(Children()))
        if (auto* b = dynamic_cast<TMyButton*>(c))
            Insert(b, PLACE_AFTER, nullptr);
}

// --- the mouse

TMyButton* TMyMenu::ButtonFromPoint(TPoint& p) {
    for (TMyButton* b = firstButton; b; b = b->nextButton) {
        if (!b->IsWindowVisible())
            continue;
        TPoint at(b->Attr.X, b->Attr.Y);
        // A pop-up-style button is placed in the coordinates of the menu's parent, so the menu's
        // origin is taken off. With the menu at (100, 50) and the button at (130, 70), it lies at
        // (30, 20) in the menu, and the point (35, 28) is tested as (5, 8).
        if (popupStyle(b))
            at = TPoint(b->Attr.X - Attr.X, b->Attr.Y - Attr.Y);
        if (b->Contains(TPoint(p.x - at.x, p.y - at.y)))
            return b;
    }
    return nullptr;
}

void TMyMenu::testMouseDown(TPoint& p, int right) {
    TMyButton* b = ButtonFromPoint(p);
    if (b && b->enabled) {
        // Set before BeginPressed, so that the press already knows which mouse button made it.
        b->useSecond = static_cast<std::int16_t>(right);
        b->BeginPressed(p);
    }
}

// The release goes to the button now under the pointer, whichever one was pressed.
void TMyMenu::testMouseUp(TPoint& p) {
    TMyButton* b = ButtonFromPoint(p);
    if (b && b->enabled)
        b->Activate(p);
}

void TMyMenu::setCursorOn(TWindow* w, std::uint16_t id) {
    programState().hot.MousCursor = id;
    w->SetCursor(platform::win::isSystemCursorId(id) ? nullptr : GetModule(), TResId(id));
}

void TMyMenu::testMouseMove(TPoint& p) {
    TMyButton* b = ButtonFromPoint(p);
    std::uint16_t cursor = 0;
    TMyButton* hot = programState().hot.selButton;
    if (b != hot) {
        if (hot && hot->enabled && !heldInRepeat(hot))
            unselBut(0, p, 0);
        programState().hot.selButton = b;
        if (b) {
            if (b->enabled && !heldInRepeat(b)) {
                b->SetSelection(1);
                if (mouseDown())
                    b->BeginPressed(p); // dragging onto a button presses it
            }
            if (b->enabled) {
                b->SetBallon();
                cursor = b->cursorId;
            } else {
                cursor = cursorId;
            }
        } else {
            SetBallon();
            cursor = cursorId;
        }
        if (cursor == 0)
            cursor = 1;
    } else if (!b) {
        SetBallon();
        cursor = cursorId ? cursorId : 32512;
    } else if (b->enabled) {
        b->SetBallon();
    }
    if (cursor)
        setCursorOn(b ? static_cast<TWindow*>(b) : this, cursor);
}

void TMyMenu::unselBut(int, TPoint& p, int) {
    TMyButton* hot = programState().hot.selButton;
    if (!hot)
        return;
    if (hot->balloon && hot->balloon == programState().hot.mBallon) {
        programState().hot.mBallon = nullptr;
        TMyBallonWindow* shown = hot->balloon;
        hot->balloon = nullptr;
        if (!programState().hot.flagDelScreen)
            delete shown;
    }
    if (mouseDown() && hot->period)
        hot->holdAnimation = 0;
    hot->SetSelection(0);
    if (mouseDown())
        hot->CancelPressed(p);
    programState().hot.selButton = nullptr;
}

void TMyMenu::EvMouseMove(uint, TPoint& p) {
    testMouseMove(p);
}

void TMyMenu::EvLButtonDown(uint, TPoint&) {
    if (Parent)
        Parent->PostMessage(WM_COMMAND, CM_DISMISS_POPUP_HELP, 0);
}

TResult TMyMenu::EvMciNotify(WPARAM, LPARAM deviceId) {
    // The notice of a sound replaced since (the opening sound cut off by the
    // closing one) must not end the one now playing.
    if (sound && static_cast<LPARAM>(sound->deviceId) == deviceId)
        StopPlayMusic();
    return 0;
}

// --- drawing and sound

void TMyMenu::Update(TMyPopUpMenu* w) {
    if (!w)
        return;
    // A composed menu repaints itself whole; otherwise only the covered area of the parent is
    // repainted.
    if (composed) {
        if (HWindow)
            Invalidate(true);
    } else if (Parent && Parent->HWindow) {
        // The child's place is relative to the menu, the rectangle to the menu's parent. A menu at
        // (100, 50) with a pop-up at (20, 10) sized 80 by 40 gives the rectangle (120, 60) to
        // (200, 100).
        const int x = Attr.X + w->Attr.X, y = Attr.Y + w->Attr.Y;
        Parent->InvalidateRect(TRect(x, y, x + w->Attr.W, y + w->Attr.H), false);
    }
}

void TMyMenu::Update(TMyButton* w) {
    if (!w)
        return;
    if (composed) {
        if (HWindow)
            Invalidate(true);
    } else if (Parent && Parent->HWindow) {
        const int x = Attr.X + w->Attr.X, y = Attr.Y + w->Attr.Y;
        Parent->InvalidateRect(TRect(x, y, x + w->Attr.W, y + w->Attr.H), false);
    }
}

void TMyMenu::PlayMusic(const char* name) {
    if (!name || !*name || !programState().sound.fPresentSound)
        return;
    sound.reset();
    sound = soundOverMusic(this, name);
    // A sound that does not play sends no notice: the music comes back now.
    if (!sound->play())
        StopPlayMusic();
}

void TMyMenu::StopPlayMusic() {
    endSoundOverMusic(sound, this);
}

// --- set-up

void TMyMenu::showButtons(bool show) {
    for (TMyButton* b = firstButton; b; b = b->nextButton)
        if (b->HWindow)
            b->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void TMyMenu::SetupWindow() {
    if (!(flags & MW_TRANSPARENT))
        captureOnSetup = 0;
    // Pop-up-style buttons are created when the children have loaded.
    for (TMyButton* b = firstButton; b; b = b->nextButton)
        if (popupStyle(b)) {
            // Without a parent the button is not among the children that the base set-up below
            // creates. Drawing and animation stay held until SetChildData has created it.
            b->SetParent(nullptr);
            b->holdDraw = 1;
            b->holdAnimation = 1;
        }
    TMyGetBgWindow::SetupWindow();
}

void TMyMenu::SetChildData() {
    // Owned here for the length of the loop and lent to each button in turn.
    std::unique_ptr<TMyPaintStruct> ps(getPaintS());
    for (TMyButton* b = firstButton; b; b = b->nextButton) {
        if (popupStyle(b)) {
            // The parent must be back before Create, and the holds are lifted only once the window
            // has been made.
            b->SetParent(this);
            b->Create();
            b->holdAnimation = 0;
            b->holdDraw = 0;
        }
        b->setPaintS(ps.get());
        if (!isPopup)
            b->SetState(0);
    }
}

// --- commands

bool TMyMenu::PreProcessMsg(MSG& msg) {
    // The base sees the message first; what it handles never reaches the menu's commands.
    if (TMyGetBgWindow::PreProcessMsg(msg))
        return true;
    if (msg.message != WM_COMMAND)
        return false;
    switch (msg.wParam) {
    case CM_GOTO_SCREEN:
        gotoScreen(reinterpret_cast<const char*>(msg.lParam));
        return true;
    case CM_OPEN_POPUP:
        openPopup(msg.lParam);
        return true;
    case CM_CLOSE_POPUP:
        closePopup();
        return true;
    case CM_POPUP_CLOSED:
        popupClosed();
        return true;
    default:
        return false;
    }
}

void TMyMenu::gotoScreen(const char* name) {
    // A page change without a name has nowhere to go.
    if (!name || !*name)
        return;
    if (auto* page = dynamic_cast<TMyWindow*>(Parent); page && sameText(page->objectName, name))
        return;
    heldName = name;
    if (popup) {
        heldCommand = static_cast<std::int16_t>(CM_GOTO_SCREEN);
        closePopup();
        return;
    }
    if (Parent)
        Parent->PostTextMessage(WM_COMMAND, CM_GOTO_SCREEN, textOrNull(heldName));
    for (TMyButton* b = firstButton; b; b = b->nextButton)
        if (popupStyle(b) && b->HWindow)
            b->ShowWindow(SW_HIDE);
}

void TMyMenu::openPopup(LPARAM param) {
    const char* name = reinterpret_cast<const char*>(param);
    HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    if (popup) {
        if (name && *name && !sameText(popup->objectName, name)) {
            heldName = name;
            heldCommand = static_cast<std::int16_t>(CM_OPEN_POPUP);
        } else if (name && *name) {
            // Its button again: the page hears of it, and the menu goes back
            // to its first pop-up.
            if (Parent)
                Parent->PostTextMessage(WM_COMMAND, CM_OPEN_POPUP, name);
            if (!defaultPopupName.empty() && !sameText(defaultPopupName, name)) {
                heldName = defaultPopupName;
                heldCommand = static_cast<std::int16_t>(CM_OPEN_POPUP);
            }
        }
        closePopup();
    } else if (name && *name && programState().BASE) {
        if (defaultPopupName.empty())
            defaultPopupName = name;
        // The menu's child from here on: its window deletes it.
        if (TMyPopUpMenu* p = programState().BASE->getObjectAs<TMyPopUpMenu>(name).release()) {
            popup = p;
            p->SetParent(this);
            // A box shown while it is made runs the queue: a close that
            // ends meanwhile deletes it only after Create.
            opening_ = true;
            p->Create();
            opening_ = false;
            if (closedWhileOpening_) {
                closedWhileOpening_ = false;
                popupClosed();
                ::SetCursor(previous);
                return;
            }
            PlayMusic(textOrNull(p->openSoundName));
            if (Parent)
                Parent->PostMessage(WM_COMMAND, CM_POPUP_OPENED, 0);
        }
    }
    ::SetCursor(previous);
}

void TMyMenu::closePopup() {
    if (!popup)
        return;
    popup->PostMessage(WM_COMMAND, CM_CLOSE_POPUP, 0);
    PlayMusic(textOrNull(popup->closeSoundName));
}

void TMyMenu::popupClosed() {
    if (!popup)
        return;
    if (opening_) {
        closedWhileOpening_ = true;
        return;
    }
    TMyPopUpMenu* p = popup;
    popup = nullptr;
    p->SetParent(nullptr);
    Update(p);
    delete p;
    if (heldCommand == static_cast<std::int16_t>(CM_GOTO_SCREEN)) {
        if (Parent)
            Parent->PostTextMessage(WM_COMMAND, CM_GOTO_SCREEN, textOrNull(heldName));
    } else if (heldCommand == static_cast<std::int16_t>(CM_OPEN_POPUP)) {
        PostTextMessage(WM_COMMAND, CM_OPEN_POPUP, textOrNull(heldName));
    }
    heldCommand = 0;
}

// --- stream and text form

void TMyMenu::Read(ipstream& is, std::uint32_t) {
    // Must precede the base read, or the list would keep buttons from before it.
    clearMenu();
    readGetBgBase(is);
    if (is.good())
        addButtons();
}

void TMyMenu::Write(opstream& os) const {
    writeGetBgBase(os);
}

TMyMenu* TMyMenu::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto m = std::make_unique<TMyMenu>(nullptr);
    // A non-zero result is a failure; the half-built menu is then deleted on return.
    if (getParam(m.get(), name, text, pos, parent))
        return nullptr;
    m->addButtons();
    return m.release();
}

// --- the pop-up menu

TMyPopUpMenu::TMyPopUpMenu(TWindow* parent, const char* title, TModule* module)
    : TMyMenu(parent, title, module) {}

TMyPopUpMenu::~TMyPopUpMenu() {
    // Done here, while virtual calls still reach this class; in the base destructor they would get
    // only the TMyMenu versions.
    Destroy();
}

void TMyPopUpMenu::SetupWindow() {
    // Set before the base set-up, since SetChildData checks it to leave the states of a pop-up's
    // buttons alone.
    isPopup = 1;
    TMyMenu::SetupWindow();
    // With fewer than two images there is no opening run to wait for, so its end is announced at
    // once and the buttons appear.
    if (imageCount < 2) {
        PostMessage(WM_COMMAND, CM_ANIMATION_END, 0);
    } else if (timerId) {
        // The opening run starts at the first image with the buttons hidden; CM_ANIMATION_END
        // shows them again.
        currentFrame = 0;
        showButtons(false);
    }
}

void TMyPopUpMenu::closeRequest() {
    // A second request during the closing run must not start it over.
    if (closing)
        return;
    showButtons(false);
    closing = 1;
    // Nothing to animate, so the menu is told right away that the pop-up has closed.
    if (imageCount < 2 || !timerId) {
        if (Parent)
            Parent->PostMessage(WM_COMMAND, CM_POPUP_CLOSED, 0);
        return;
    }
    // The closing run starts at the last image: frame 4 of 5.
    currentFrame = static_cast<std::int16_t>(imageCount - 1);
    direction = 2;
}

bool TMyPopUpMenu::PreProcessMsg(MSG& msg) {
    // Not the menu protocol: page changes and pop-up requests of its buttons
    // go on to the menu that holds it.
    if (TMyGetBgWindow::PreProcessMsg(msg))
        return true;
    if (msg.message != WM_COMMAND)
        return false;
    if (msg.wParam == CM_ANIMATION_END) {
        // The same command ends both runs; this flag tells the closing one, after which the
        // holding menu deletes the pop-up.
        if (closing) {
            if (Parent)
                Parent->PostMessage(WM_COMMAND, CM_POPUP_CLOSED, 0);
            return true;
        }
        direction = 0;
        currentFrame = 0;
        showButtons(true);
        for (TMyButton* b = firstButton; b; b = b->nextButton)
            b->Invalidat();
        return true;
    }
    if (msg.wParam == CM_CLOSE_POPUP) {
        closeRequest();
        return true;
    }
    return false;
}

void TMyPopUpMenu::Read(ipstream& is, std::uint32_t) {
    closing = 0;
    openSoundName.clear();
    closeSoundName.clear();
    if (is.getVersion() != 0)
        is.readWord32();
    TMyMenu::Read(is, 1);
    notifyRunEnd = 1;
    if (!is.good())
        return;
    openSoundName = readNameText(is);
    closeSoundName = readNameText(is);
}

void TMyPopUpMenu::Write(opstream& os) const {
    os.writeWord32(1);
    TMyMenu::Write(os);
    writeNameText(os, openSoundName);
    writeNameText(os, closeSoundName);
}

TMyPopUpMenu* TMyPopUpMenu::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto m = std::make_unique<TMyPopUpMenu>(nullptr);
    if (getParam(m.get(), name, text, pos, parent))
        return nullptr;
    int error = 0;
    getParInt(text, pos, error);
    if (error)
        return nullptr;
    m->addButtons();
    // Both sounds are optional.
    for (std::string* s : {&m->openSoundName, &m->closeSoundName}) {
        const int before = pos;
        const char* v = getParStr(text, pos, error);
        if (error) {
            pos = before;
            break;
        }
        *s = v ? v : "";
    }
    m->notifyRunEnd = 1;
    return m.release();
}

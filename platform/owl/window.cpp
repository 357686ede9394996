#include "platform/owl/window.h"

#include "platform/debug.h"
#include "platform/owl/application.h"
#include "platform/owl/framewindow.h"
#include "platform/owl/module.h"
#include "platform/owl/windowdc.h"
#include "platform/win/queue.h"
#include "platform/win/timer.h"

#include <algorithm>
#include <cstring>

namespace {
// Null stays null, so a missing title differs from an empty one. The caller owns the copy and
// frees it with delete[].
char* copyText(const char* s) {
    if (!s)
        return nullptr;
    const std::size_t n = std::strlen(s);
    char* c = new char[n + 1];
    std::memcpy(c, s, n + 1);
    return c;
}
} // namespace

TWindow::TWindow(TWindow* parent, const char* title, TModule* module)
    : Title(copyText(title)), module_(module), bkgnd_(RGB(255, 255, 255)) {
    Attr.Style = WS_CHILD | WS_VISIBLE;
    if (parent)
        parent->AddChild(this);
}

// An invalid handle leaves HWindow null. The handler is installed only if the window has none, so
// an existing owner keeps receiving its messages.
TWindow::TWindow(HWND alias, TModule* module) : module_(module), bkgnd_(kBkgndNone), alias_(true) {
    HWindow = ::IsWindow(alias) ? alias : nullptr;
    if (HWindow) {
        SyncAttr();
        Title = copyText(GetWindowTextString(HWindow).c_str());
        if (!GetWindowHandler(HWindow))
            SetWindowHandler(HWindow, this);
    }
}

// The order matters: running HandleMessage frames are marked dead first, then deleting_ keeps
// messages sent during destruction away from the ordinary handlers. An alias drops its handle
// before the Destroy test, which leaves the foreign screen window standing. Virtual calls made
// from here resolve to TWindow's versions, so a derived CleanupWindow does not run.
TWindow::~TWindow() {
    for (Running* r = running_; r; r = r->outer)
        r->alive = false;
    deleting_ = true;
    if (alias_ && HWindow) {
        if (GetWindowHandler(HWindow) == this)
            SetWindowHandler(HWindow, nullptr);
        HWindow = nullptr;
    }
    if (HWindow)
        Destroy();
    while (!children_.empty())
        delete children_.front(); // each child unlinks itself
    if (Parent)
        Parent->RemoveChild(this);
    delete[] Title;
}

void TWindow::AddChild(TWindow* child) {
    children_.push_back(child);
    child->Parent = this;
}

// A child that is not in the list does no harm, and Parent is cleared only if it still points
// here.
void TWindow::RemoveChild(TWindow* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
    if (child->Parent == this)
        child->Parent = nullptr;
}

TApplication* TWindow::GetApplication() const {
    return GetApplicationObject();
}

TModule* TWindow::GetModule() const {
    return module_ ? module_ : GetApplicationObject();
}

bool TWindow::Create() {
    if (HWindow)
        return true;
    // WS_POPUP wins over WS_CHILD: with both set, a window without a parent passes the test below,
    // while plain WS_CHILD without a parent is refused.
    const bool popup = (Attr.Style & WS_POPUP) || !(Attr.Style & WS_CHILD);
    if (Parent && !Parent->HWindow) {
        platform::warning("TWindow::Create: the parent has no screen window yet");
        return false;
    }
    if (!popup && !Parent) {
        platform::warning("TWindow::Create: a child window without a parent");
        return false;
    }
    TModule* m = GetModule();
    platform::win::CreateParams p;
    p.className = GetClassName();
    p.text = Title ? Title : "";
    p.style = Attr.Style;
    p.exStyle = Attr.ExStyle;
    p.x = Attr.X;
    p.y = Attr.Y;
    p.w = Attr.W;
    p.h = Attr.H;
    p.parent = Parent ? Parent->HWindow : nullptr;
    p.id = Attr.Id;
    p.instance = m ? m->GetInstance() : nullptr;
    p.handler = this;
    // The returned handle is only tested for failure. HandleMessage has already stored it in
    // HWindow at WM_CREATE, because SetupWindow needs it before this call returns.
    HWND h = CreateScreenWindow(p);
    if (!h)
        HWindow = nullptr;
    return HWindow != nullptr;
}

void TWindow::Destroy(int) {
    if (HWindow)
        DestroyWindow(HWindow);
}

// The comparison keeps a notice about some other window from clearing this object's handle.
void TWindow::ScreenWindowDestroyed(HWND hwnd) {
    if (HWindow == hwnd)
        HWindow = nullptr;
}

// Runs inside WM_CREATE, with HWindow already set. An override that leaves out this base call must
// create the children itself.
void TWindow::SetupWindow() {
    CreateChildren();
}

void TWindow::CreateChildren() {
    // Creating one child may add or delete siblings, hence the copy. Membership in the live list
    // is checked before c is dereferenced, since a deleted child's pointer remains in the copy.
    // Children added meanwhile are not created by this loop.
    auto copy = children_;
    for (TWindow* c : copy)
        if (std::find(children_.begin(), children_.end(), c) != children_.end() && !c->HWindow)
            c->Create();
}

void TWindow::CleanupWindow() {}

// Children without a screen window have no say, and the first refusal ends the search. The loop
// walks the live list, so a CanClose override must not add or remove siblings.
bool TWindow::CanClose() {
    for (TWindow* c : children_)
        if (c->HWindow && !c->CanClose())
            return false;
    return true;
}

void TWindow::CloseWindow(int retVal) {
    if (CanClose())
        Destroy(retVal);
}

// False lets the message travel on; true means that an accelerator consumed it.
bool TWindow::PreProcessMsg(MSG& msg) {
    if (Attr.AccelTable.IsNull() || !HWindow)
        return false;
    TModule* m = GetModule();
    const AcceleratorTable* table = m ? m->LoadAccelerators(Attr.AccelTable) : nullptr;
    return table && TranslateAccelerator(HWindow, table, &msg);
}

bool TWindow::IdleAction(long idleCount) {
    bool more = false;
    // The call stands before "|| more" so that short-circuiting cannot skip a child once an
    // earlier one has asked for more idle time.
    ForEach([&](TWindow& c) { more = c.IdleAction(idleCount) || more; });
    return more;
}

// With siblings A, B, C, the next of C is A; an only child gets itself. Null means no parent.
TWindow* TWindow::Next() const {
    if (!Parent)
        return nullptr;
    const auto& s = Parent->children_;
    auto it = std::find(s.begin(), s.end(), this);
    if (it == s.end())
        return nullptr;
    return ++it == s.end() ? s.front() : *it;
}

TWindow* TWindow::Previous() const {
    if (!Parent)
        return nullptr;
    const auto& s = Parent->children_;
    auto it = std::find(s.begin(), s.end(), this);
    if (it == s.end())
        return nullptr;
    return it == s.begin() ? s.back() : *(it - 1);
}

// Searches direct children only; with duplicate ids the one added first wins.
TWindow* TWindow::ChildWithId(int id) const {
    return FirstThat([&](const TWindow& c) { return c.Attr.Id == id; });
}

// The object goes to the end of the new parent's child list, which also makes it last in creation
// and sibling order. Naming the current parent changes nothing, so the position is kept.
void TWindow::SetParent(TWindow* newParent) {
    if (newParent == Parent)
        return;
    if (Parent)
        Parent->RemoveChild(this);
    if (newParent)
        newParent->AddChild(this);
    if (HWindow)
        ::SetParent(HWindow, newParent ? newParent->HWindow : nullptr);
}

LRESULT TWindow::HandleMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!HWindow && msg == WM_CREATE)
        HWindow = hwnd;
    // Handlers nest: one that sends this window a message re-enters here and overwrites current_.
    // Restoring it lets the outer handler still call DefaultProcessing with its own message.
    const MSG saved = current_;
    current_ = MSG{hwnd, msg, wParam, lParam, 0, POINT{}};
    // The frame lives on the stack and is linked into running_, where the destructor can reach it
    // and clear alive.
    Running frame{true, running_};
    running_ = &frame;
    // During deletion only the two destroy messages still reach WindowProc, so that EvDestroy can
    // do its cleanup.
    LRESULT r = deleting_ && msg != WM_DESTROY && msg != WM_NCDESTROY ? DefaultProcessing()
                                                                      : WindowProc(msg, wParam, lParam);
    // Nothing after this test may run on a deleted object; even restoring current_ would write to
    // freed memory.
    if (!frame.alive)
        return r; // the handler deleted this window
    running_ = frame.outer;
    current_ = saved;
    return r;
}

// Works from the message saved by HandleMessage, so changing a handler's parameters does not alter
// what the system receives. Call it only while a message is being handled.
TResult TWindow::DefaultProcessing() {
    return DefWindowProc(current_.hwnd, current_.message, current_.wParam, current_.lParam);
}

// If the rectangle cannot be read, Attr keeps its old values. ExStyle is not refreshed here.
void TWindow::SyncAttr() {
    RECT r;
    if (!HWindow || !GetWindowRectInParent(HWindow, &r))
        return;
    Attr.X = r.left;
    Attr.Y = r.top;
    Attr.W = r.right - r.left;
    Attr.H = r.bottom - r.top;
    Attr.Style = static_cast<uint32>(GetWindowLong(HWindow, GWL_STYLE));
}

TResult TWindow::WindowProc(uint msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        // Background and cursor chosen before creation are applied now, ahead of SetupWindow, so
        // an override there can still replace them.
        SetWindowBackground(HWindow, bkgnd_);
        if (cursor_)
            platform::win::setWindowCursor(HWindow, cursor_);
        SetupWindow();
        return 0;
    case WM_PAINT:
        EvPaint();
        return 0;
    case WM_ERASEBKGND:
        return EvEraseBkgnd(reinterpret_cast<HDC>(wParam)) ? 1 : 0;
    case WM_SIZE: {
        // Attr is brought up to date first, so an EvSize override sees the new geometry. The size
        // words are unsigned: 0x00F00140 gives 320 by 240.
        SyncAttr();
        TSize s(LOWORD(static_cast<std::uintptr_t>(lParam)), HIWORD(static_cast<std::uintptr_t>(lParam)));
        EvSize(static_cast<uint>(wParam), s);
        return 0;
    }
    case WM_MOVE: {
        SyncAttr();
        // Coordinates are signed, unlike sizes, because a window can lie left of or above its
        // origin: 0x0064FFFB gives x = -5, y = 100.
        TPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        EvMove(p);
        return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: {
        TPoint p(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        const uint keys = static_cast<uint>(wParam);
        switch (msg) {
        case WM_MOUSEMOVE:
            EvMouseMove(keys, p);
            break;
        case WM_LBUTTONDOWN:
            EvLButtonDown(keys, p);
            break;
        case WM_LBUTTONUP:
            EvLButtonUp(keys, p);
            break;
        case WM_RBUTTONDOWN:
            EvRButtonDown(keys, p);
            break;
        default:
            EvRButtonUp(keys, p);
            break;
        }
        return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: {
        const uint key = static_cast<uint>(wParam);
        // The low word of lParam is the repeat count; the high word carries the scan code and key
        // state flags.
        const uint repeat = LOWORD(static_cast<std::uintptr_t>(lParam));
        const uint flags = HIWORD(static_cast<std::uintptr_t>(lParam));
        if (msg == WM_KEYDOWN)
            EvKeyDown(key, repeat, flags);
        else if (msg == WM_KEYUP)
            EvKeyUp(key, repeat, flags);
        else
            EvChar(key, repeat, flags);
        return 0;
    }
    case WM_TIMER:
        EvTimer(static_cast<uint>(wParam));
        return 0;
    case WM_SETFOCUS:
        EvSetFocus(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_KILLFOCUS:
        EvKillFocus(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_ACTIVATE:
        EvActivate(LOWORD(wParam), HIWORD(wParam) != 0, reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_SHOWWINDOW:
        SyncAttr();
        EvShowWindow(wParam != 0, static_cast<uint>(lParam));
        return 0;
    case WM_CLOSE:
        // The system's default close is bypassed, so the window goes only if CanClose agrees.
        EvClose();
        return 0;
    case WM_DESTROY:
        EvDestroy();
        return 0;
    case WM_COMMAND:
        return EvCommand(LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam));
    case WM_PALETTECHANGED:
        EvPaletteChanged(reinterpret_cast<HWND>(wParam));
        return 0;
    case WM_QUERYNEWPALETTE:
        return EvQueryNewPalette() ? 1 : 0;
    case MM_MCINOTIFY:
        return EvMciNotify(wParam, lParam);
    default:
        return DefaultProcessing();
    }
}

TResult TWindow::EvCommand(uint, HWND, uint) {
    return DefaultProcessing();
}

// Returns the earlier visibility, not success. Before creation every command but SW_HIDE just sets
// WS_VISIBLE, so a minimized or maximized state is not remembered.
bool TWindow::ShowWindow(int cmd) {
    if (!HWindow) {
        const bool was = (Attr.Style & WS_VISIBLE) != 0;
        if (cmd == SW_HIDE)
            Attr.Style &= ~static_cast<uint32>(WS_VISIBLE);
        else
            Attr.Style |= WS_VISIBLE;
        return was;
    }
    const bool was = ::ShowWindow(HWindow, cmd) != 0;
    SyncAttr();
    return was;
}

// WS_DISABLED has the opposite sense of enable. On a live window Attr.Style follows only at the
// next SyncAttr.
void TWindow::EnableWindow(bool enable) {
    if (HWindow)
        ::EnableWindow(HWindow, enable);
    else if (enable)
        Attr.Style &= ~static_cast<uint32>(WS_DISABLED);
    else
        Attr.Style |= WS_DISABLED;
}

bool TWindow::IsWindowEnabled() const {
    return HWindow ? ::IsWindowEnabled(HWindow) != 0 : !(Attr.Style & WS_DISABLED);
}

void TWindow::Invalidate(bool erase) {
    ::InvalidateRect(HWindow, nullptr, erase);
}
void TWindow::InvalidateRect(const TRect& r, bool erase) {
    ::InvalidateRect(HWindow, &r, erase);
}
void TWindow::Validate() {
    ::ValidateRect(HWindow, nullptr);
}
void TWindow::UpdateWindow() {
    ::UpdateWindow(HWindow);
}

void TWindow::MoveWindow(int x, int y, int w, int h, bool repaint) {
    if (!HWindow) {
        Attr.X = x;
        Attr.Y = y;
        Attr.W = w;
        Attr.H = h;
        return;
    }
    ::MoveWindow(HWindow, x, y, w, h, repaint);
    SyncAttr();
}

// Before creation only position and size are recorded, each unless its SWP_NO flag is set; after
// and the remaining flags have no effect then.
void TWindow::SetWindowPos(HWND after, int x, int y, int w, int h, uint flags) {
    if (!HWindow) {
        if (!(flags & SWP_NOMOVE)) {
            Attr.X = x;
            Attr.Y = y;
        }
        if (!(flags & SWP_NOSIZE)) {
            Attr.W = w;
            Attr.H = h;
        }
        return;
    }
    ::SetWindowPos(HWindow, after, x, y, w, h, flags);
    SyncAttr();
}

void TWindow::BringWindowToTop() {
    ::BringWindowToTop(HWindow);
}
HWND TWindow::SetFocus() {
    return ::SetFocus(HWindow);
}
HWND TWindow::SetActiveWindow() {
    return ::SetActiveWindow(HWindow);
}

// Before creation this is the full size from Attr, with nothing taken off for a border or caption.
TRect TWindow::GetClientRect() const {
    RECT r{};
    if (HWindow)
        ::GetClientRect(HWindow, &r);
    else
        r = RECT{0, 0, Attr.W, Attr.H};
    return TRect(r);
}

TRect TWindow::GetWindowRect() const {
    RECT r{};
    ::GetWindowRect(HWindow, &r);
    return TRect(r);
}

void TWindow::ClientToScreen(TPoint& p) const {
    ::ClientToScreen(HWindow, &p);
}
void TWindow::ScreenToClient(TPoint& p) const {
    ::ScreenToClient(HWindow, &p);
}

// The points pass through a POINT array and are written back in place, so pts must hold count
// elements and count must not be negative.
void TWindow::MapWindowPoints(HWND to, TPoint* pts, int count) const {
    std::vector<POINT> tmp(pts, pts + count);
    ::MapWindowPoints(HWindow, to, tmp.data(), static_cast<UINT>(count));
    for (int i = 0; i < count; ++i)
        pts[i] = tmp[static_cast<size_t>(i)];
}

void TWindow::SetCaption(const char* title) {
    // Compares pointers, not text: passing the object's own Title needs no copy. Otherwise the
    // copy is made before the delete, so a title pointing into the old buffer, such as Title + 3,
    // is still readable.
    if (title != Title) {
        char* c = copyText(title);
        delete[] Title;
        Title = c;
    }
    if (HWindow)
        ::SetWindowText(HWindow, Title);
}

int TWindow::GetWindowText(char* buf, int size) const {
    if (HWindow)
        return ::GetWindowText(HWindow, buf, size);
    if (!buf || size <= 0)
        return 0;
    const char* t = Title ? Title : "";
    // Size includes the NUL: "Settings" with size 5 stores "Sett" and returns 4.
    const int n = std::min<int>(static_cast<int>(std::strlen(t)), size - 1);
    std::memcpy(buf, t, static_cast<std::size_t>(n));
    buf[n] = '\0';
    return n;
}

int TWindow::GetWindowTextLength() const {
    if (HWindow)
        return static_cast<int>(GetWindowTextString(HWindow).size());
    return Title ? static_cast<int>(std::strlen(Title)) : 0;
}

uint32 TWindow::GetStyle() const {
    return HWindow ? static_cast<uint32>(GetWindowLong(HWindow, GWL_STYLE)) : Attr.Style;
}

// SyncAttr afterwards rereads the style, so Attr ends up with what the window really holds.
void TWindow::SetStyle(uint32 style) {
    Attr.Style = style;
    if (HWindow) {
        SetWindowLong(HWindow, GWL_STYLE, static_cast<LONG>(style));
        SyncAttr();
    }
}

uint32 TWindow::GetExStyle() const {
    return HWindow ? static_cast<uint32>(GetWindowLong(HWindow, GWL_EXSTYLE)) : Attr.ExStyle;
}

void TWindow::SetExStyle(uint32 style) {
    Attr.ExStyle = style;
    if (HWindow)
        SetWindowLong(HWindow, GWL_EXSTYLE, static_cast<LONG>(style));
}

// A module's own cursor takes precedence over a system cursor with the same number. The result
// tells whether a cursor is now set, so removing it with a null id returns false too. Without a
// screen window the choice waits in cursor_ until WM_CREATE.
bool TWindow::SetCursor(TModule* module, TResId id) {
    if (id.IsNull()) {
        cursor_ = nullptr;
    } else if (id.IsInt() && platform::win::isSystemCursorId(id.GetInt()) &&
               !(module && platform::win::findCursor(module->GetInstance(), id.GetInt()))) {
        cursor_ = ::LoadCursor(nullptr, id.GetInt());
    } else {
        cursor_ = module ? module->LoadCursor(id) : nullptr;
    }
    if (HWindow)
        platform::win::setWindowCursor(HWindow, cursor_);
    return cursor_ != nullptr;
}

void TWindow::SetBkgndColor(COLORREF color) {
    bkgnd_ = color;
    if (HWindow)
        SetWindowBackground(HWindow, color);
}

uint TWindow::SetTimer(uint id, uint ms) {
    return ::SetTimer(HWindow, id, ms);
}
bool TWindow::KillTimer(uint id) {
    return ::KillTimer(HWindow, id) != 0;
}
TResult TWindow::SendMessage(uint msg, WPARAM w, LPARAM l) {
    return ::SendMessage(HWindow, msg, w, l);
}
bool TWindow::PostMessage(uint msg, WPARAM w, LPARAM l) {
    return ::PostMessage(HWindow, msg, w, l) != 0;
}
bool TWindow::PostTextMessage(uint msg, WPARAM w, const char* text) {
    return ::PostTextMessage(HWindow, msg, w, text) != 0;
}

void TWindow::Paint(TDC&, bool, TRect&) {}
bool TWindow::EvEraseBkgnd(HDC) {
    return DefaultProcessing() != 0;
}
// Like most base handlers below, this passes the message on to the system. An override that should
// keep the standard behaviour calls the base or DefaultProcessing.
void TWindow::EvSize(uint, TSize&) {
    DefaultProcessing();
}
void TWindow::EvMove(TPoint&) {
    DefaultProcessing();
}
void TWindow::EvMouseMove(uint, TPoint&) {
    DefaultProcessing();
}
void TWindow::EvLButtonDown(uint, TPoint&) {
    DefaultProcessing();
}
void TWindow::EvLButtonUp(uint, TPoint&) {
    DefaultProcessing();
}
void TWindow::EvRButtonDown(uint, TPoint&) {
    DefaultProcessing();
}
void TWindow::EvRButtonUp(uint, TPoint&) {
    DefaultProcessing();
}
void TWindow::EvKeyDown(uint, uint, uint) {
    DefaultProcessing();
}
void TWindow::EvKeyUp(uint, uint, uint) {
    DefaultProcessing();
}
void TWindow::EvChar(uint, uint, uint) {
    DefaultProcessing();
}
void TWindow::EvTimer(uint) {
    DefaultProcessing();
}
void TWindow::EvSetFocus(HWND) {
    DefaultProcessing();
}
void TWindow::EvKillFocus(HWND) {
    DefaultProcessing();
}
void TWindow::EvActivate(uint, bool, HWND) {
    DefaultProcessing();
}
void TWindow::EvShowWindow(bool, uint) {
    DefaultProcessing();
}
void TWindow::EvClose() {
    CloseWindow();
}
void TWindow::EvPaletteChanged(HWND) {
    DefaultProcessing();
}
bool TWindow::EvQueryNewPalette() {
    return DefaultProcessing() != 0;
}
TResult TWindow::EvMciNotify(WPARAM, LPARAM) {
    return DefaultProcessing();
}

// An override must call this base version, or CleanupWindow is skipped and closing the main window
// no longer ends the message loop.
void TWindow::EvDestroy() {
    CleanupWindow();
    // The end of the main window ends the program's loop.
    if (TApplication* app = GetApplication(); app && static_cast<TWindow*>(app->GetMainWindow()) == this)
        PostQuitMessage(0);
}

void TWindow::EvPaint() {
    TPaintDC dc(HWindow);
    // A copy of the update rectangle, so Paint may modify it without changing the paint structure.
    TRect r(dc.Ps.rcPaint);
    Paint(dc, dc.Ps.fErase != 0, r);
}

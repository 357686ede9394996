// The window tree: creation, destruction, relations, styles, texts.

#include "platform/debug.h"
#include "platform/win/window_internal.h"

#include <algorithm>
#include <cstring>

namespace platform::win::detail {

// Keeps the windows in one shared Tree, which owns the objects by id, while parents and the
// top-level list hold only handles in z-order. Creation registers and links a window before its
// first message; destruction takes owned pop-ups and children down first, then unlinks and frees
// it. Relations, styles, texts, focus and activation are read and changed through lookups in the
// same Tree. Sending a message can run code that destroys windows, so a pointer from find must be
// fetched again, or the handle checked, after each send.
Tree& tree() {
    static Tree t;
    return t;
}

// Handles are ids, not addresses, and ids are not reused, so a handle of a destroyed window yields
// null and never another window. The returned pointer stays good while other windows are added,
// because the map holds the objects through unique_ptr.
Window* find(HWND h) {
    if (!h)
        return nullptr;
    auto& m = tree().windows;
    auto it = m.find(idOf(h));
    return it == m.end() ? nullptr : it->second.get();
}

// At most one of the two links is set, as creation and SetParent fill either parent or owner.
HWND logicalParent(const Window& w) {
    return w.parent ? w.parent : w.owner;
}

// An owned pop-up is listed among the top-level windows, not with its owner. The list is chosen by
// the current parent link, so a caller that changes the link must unlink the window first.
std::vector<HWND>& siblingList(Window& w) {
    if (w.parent) {
        if (Window* p = find(w.parent))
            return p->children;
    }
    return tree().topLevel;
}

void unlink(Window& w) {
    auto& list = siblingList(w);
    list.erase(std::remove(list.begin(), list.end(), handleOf(&w)), list.end());
}

} // namespace platform::win::detail

using namespace platform::win::detail;

namespace platform::win {

// Only stores the size; existing windows are neither moved nor invalidated.
void setScreenSize(int w, int h) {
    tree().screenW = w;
    tree().screenH = h;
}

namespace {
// Children are stored topmost first, hence the reverse walk: a parent P with children [A, B] comes
// out as P, B, A, so A is painted last.
void collect(HWND h, std::vector<HWND>& out) {
    out.push_back(h);
    if (Window* w = find(h))
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it)
            collect(*it, out);
}
} // namespace

std::vector<HWND> allWindows() {
    std::vector<HWND> out;
    auto top = tree().topLevel;
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        collect(*it, out);
    return out;
}

} // namespace platform::win

HWND CreateScreenWindow(const platform::win::CreateParams& p) {
    Tree& t = tree();
    auto w = std::make_unique<Window>();
    // Ids only grow, which lets the same number serve as the creation order.
    w->id = t.nextId++;
    w->serial = w->id;
    w->className = p.className ? p.className : "";
    w->text = p.text ? p.text : "";
    w->style = p.style;
    w->exStyle = p.exStyle;
    w->ctrlId = p.id;
    w->instance = p.instance;
    w->handler = p.handler;
    w->rect = TRect(p.x, p.y, p.x + std::max(0, p.w), p.y + std::max(0, p.h));
    // Without WS_CHILD the window is top-level, even with a style of 0.
    const bool popup = (p.style & WS_POPUP) || !(p.style & WS_CHILD);
    if (popup) {
        // A dead owner is simply dropped, whereas a child without a live parent fails the
        // creation.
        w->owner = find(p.parent) ? p.parent : nullptr;
    } else {
        if (!find(p.parent)) {
            platform::warning("CreateScreenWindow: child window without a live parent");
            return nullptr;
        }
        w->parent = p.parent;
    }
    HWND h = handleOf(w.get());
    // The object stays at this address when ownership moves into the map, so the pointer holds
    // until the window is destroyed; below it is used only after find has confirmed the handle.
    Window* raw = w.get();
    t.windows.emplace(w->id, std::move(w));
    siblingList(*raw).insert(siblingList(*raw).begin(), h);
    markLive(h);

    // Noted before WM_CREATE, so the first paint is requested below only for a window created
    // visible and still visible. One shown later goes through ShowWindow, which invalidates it
    // itself.
    const DWORD visible = raw->style & WS_VISIBLE;
    if (SendMessage(h, WM_CREATE, 0, 0) == -1) {
        // A refused creation takes the normal way out, so the handler still gets WM_DESTROY and
        // the notice that the window is gone.
        DestroyWindow(h);
        return nullptr;
    }
    if (!find(h))
        return nullptr;
    RECT cr;
    GetClientRect(h, &cr);
    SendMessage(h, WM_SIZE, 0, MAKELPARAM(cr.right, cr.bottom));
    if (!find(h))
        return nullptr;
    POINT org{raw->rect.left, raw->rect.top};
    SendMessage(h, WM_MOVE, 0, MAKELPARAM(org.x, org.y));
    if (Window* again = find(h)) {
        again->sizeSent = true;
        if (visible && (again->style & WS_VISIBLE))
            invalidateWindow(h, nullptr, true);
    }
    return find(h) ? h : nullptr;
}

BOOL DestroyWindow(HWND h) {
    Window* w = find(h);
    if (!w || w->destroying)
        return FALSE;
    // Makes a nested DestroyWindow on the same handle, say from its WM_DESTROY handler, return
    // FALSE instead of starting over.
    w->destroying = true;
    Tree& t = tree();
    // Taken first, while the window still has its place and its parents; afterwards it could not
    // be worked out.
    const TRect covered = visibleScreenRect(h);

    // Owned pop-ups go first, then the window itself and its children.
    std::vector<HWND> owned;
    // Collected before destroying, since each DestroyWindow removes an entry from the list being
    // walked.
    for (HWND o : t.topLevel)
        if (Window* ow = find(o); ow && ow->owner == h)
            owned.push_back(o);
    for (HWND o : owned)
        DestroyWindow(o);

    // Sent while the children still exist, so a handler can still reach them; WM_NCDESTROY follows
    // once they are gone.
    SendMessage(h, WM_DESTROY, 0, 0);
    w = find(h);
    if (!w)
        return TRUE;
    // A copy, because each child unlinks itself from the original list.
    std::vector<HWND> kids = w->children;
    for (HWND c : kids)
        DestroyWindow(c);
    w = find(h);
    if (!w)
        return TRUE;
    SendMessage(h, WM_NCDESTROY, 0, 0);
    w = find(h);
    if (!w)
        return TRUE;
    unlink(*w);
    // Focus and activation are just cleared: no WM_KILLFOCUS or WM_ACTIVATE is sent here, and no
    // other window takes over.
    if (t.focus == h)
        t.focus = nullptr;
    if (t.active == h)
        t.active = nullptr;
    markDead(h);
    dropTimers(h);
    forgetInputWindow(h);
    // Handler and parent are saved because the erase below frees the object. The handler is told
    // after that, when IsWindow is already false for the handle.
    platform::win::WindowHandler* handler = w->handler;
    w->handler = nullptr;
    HWND parent = w->parent;
    t.windows.erase(w->id);
    if (handler)
        handler->ScreenWindowDestroyed(h);
    exposeArea(covered, parent, nullptr);
    return TRUE;
}

BOOL IsWindow(HWND h) {
    return find(h) != nullptr;
}

platform::win::WindowHandler* GetWindowHandler(HWND h) {
    Window* w = find(h);
    return w ? w->handler : nullptr;
}

// The replaced handler is not notified, and the later notice of the window's end goes only to the
// handler set at that time.
void SetWindowHandler(HWND h, platform::win::WindowHandler* handler) {
    if (Window* w = find(h))
        w->handler = handler;
}

HWND GetParent(HWND h) {
    Window* w = find(h);
    return w ? logicalParent(*w) : nullptr;
}

HWND SetParent(HWND h, HWND newParent) {
    Window* w = find(h);
    // A window cannot go under itself or one of its descendants, as that would close a loop and
    // the walks up the parents would not end. Null is returned both for a refusal and for a window
    // that had no parent or owner.
    if (!w || h == newParent || (newParent && !find(newParent)) || (newParent && IsChild(h, newParent)))
        return nullptr;
    HWND old = logicalParent(*w);
    HWND oldParent = w->parent;
    const TRect covered = visibleScreenRect(h);
    // Must come before the links change, because the sibling list is found through the old parent.
    unlink(*w);
    if (!newParent) {
        w->parent = nullptr;
        w->owner = nullptr;
    } else if (w->style & WS_POPUP) {
        // For a pop-up the new parent becomes its owner: it stays in the top-level list, with its
        // rectangle in screen coordinates.
        w->parent = nullptr;
        w->owner = newParent;
    } else {
        w->parent = newParent;
        w->owner = nullptr;
    }
    auto& list = siblingList(*w);
    list.insert(list.begin(), h);
    exposeArea(covered, oldParent, h);
    if (IsWindowVisible(h))
        invalidateWindow(h, nullptr, true);
    return old;
}

HWND GetWindow(HWND h, UINT rel) {
    Window* w = find(h);
    if (!w)
        return nullptr;
    if (rel == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (rel == GW_OWNER)
        return w->owner;
    auto& list = siblingList(*w);
    auto it = std::find(list.begin(), list.end(), h);
    switch (rel) {
    case GW_HWNDFIRST:
        // The list holds at least h itself, so front and back exist. With [A, B, C], the next of B
        // is C, further down, and the previous is A.
        return list.front();
    case GW_HWNDLAST:
        return list.back();
    case GW_HWNDNEXT:
        return (it == list.end() || it + 1 == list.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV:
        return (it == list.begin() || it == list.end()) ? nullptr : *(it - 1);
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND parent) {
    if (!parent)
        return tree().topLevel.empty() ? nullptr : tree().topLevel.front();
    Window* w = find(parent);
    return (w && !w->children.empty()) ? w->children.front() : nullptr;
}

// Finds descendants at any depth, but follows parent links only: an owned pop-up is not a child of
// its owner, nor is a window its own child.
BOOL IsChild(HWND parent, HWND h) {
    Window* w = find(h);
    while (w && w->parent) {
        if (w->parent == parent)
            return TRUE;
        w = find(w->parent);
    }
    return FALSE;
}

LONG GetWindowLong(HWND h, int index) {
    Window* w = find(h);
    if (!w)
        return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->exStyle);
    case GWL_ID:
        return w->ctrlId;
    default:
        return 0;
    }
}

LONG SetWindowLong(HWND h, int index, LONG value) {
    Window* w = find(h);
    if (!w)
        return 0;
    LONG old = GetWindowLong(h, index);
    switch (index) {
    case GWL_STYLE: {
        // Visibility changes go through ShowWindow so that areas are repainted.
        DWORD v = static_cast<DWORD>(value);
        // The visibility bit is kept as it was, so that ShowWindow below still sees a change. If
        // the new bit were stored here, ShowWindow would find nothing to do and skip the repaint.
        w->style = (v & ~static_cast<DWORD>(WS_VISIBLE)) | (w->style & WS_VISIBLE);
        if ((v & WS_VISIBLE) != (old & WS_VISIBLE))
            ShowWindow(h, (v & WS_VISIBLE) ? SW_SHOWNA : SW_HIDE);
        break;
    }
    case GWL_EXSTYLE:
        w->exStyle = static_cast<DWORD>(value);
        break;
    case GWL_ID:
        w->ctrlId = value;
        break;
    default:
        break;
    }
    return old;
}

int GetDlgCtrlID(HWND h) {
    return GetWindowLong(h, GWL_ID);
}

// Searches direct children only; if several share the id, the topmost wins.
HWND GetDlgItem(HWND parent, int id) {
    Window* w = find(parent);
    if (!w)
        return nullptr;
    for (HWND c : w->children)
        if (Window* cw = find(c); cw && cw->ctrlId == id)
            return c;
    return nullptr;
}

void SetWindowText(HWND h, const char* text) {
    if (Window* w = find(h)) {
        w->text = text ? text : "";
        // Only a caption displays the text, so only then is the frame marked for drawing. No
        // message is sent.
        if ((w->style & WS_CAPTION) == WS_CAPTION)
            w->ncDirty = true;
    }
}

int GetWindowText(HWND h, char* buf, int size) {
    if (!buf || size <= 0)
        return 0;
    Window* w = find(h);
    std::string s = w ? w->text : std::string();
    // One byte is kept for the terminator: "Hello" into a buffer of 4 gives "Hel" and returns 3.
    int n = std::min<int>(static_cast<int>(s.size()), size - 1);
    std::memcpy(buf, s.data(), static_cast<std::size_t>(n));
    buf[n] = '\0';
    return n;
}

std::string GetWindowTextString(HWND h) {
    Window* w = find(h);
    return w ? w->text : std::string();
}

std::string GetClassNameString(HWND h) {
    Window* w = find(h);
    return w ? w->className : std::string();
}

HINSTANCE GetWindowInstance(HWND h) {
    Window* w = find(h);
    return w ? w->instance : nullptr;
}

void SetWindowBackground(HWND h, COLORREF color) {
    if (Window* w = find(h))
        w->background = color;
}

COLORREF GetWindowBackground(HWND h) {
    Window* w = find(h);
    return w ? w->background : kBkgndNone;
}

BOOL EnableWindow(HWND h, BOOL enable) {
    Window* w = find(h);
    if (!w)
        return FALSE;
    const BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable)
        w->style &= ~static_cast<DWORD>(WS_DISABLED);
    else
        w->style |= WS_DISABLED;
    // Sent only on a real change: enabling a disabled window compares 1 with 0 and sends, enabling
    // an enabled one compares 0 with 0 and does not.
    if (wasDisabled != !enable)
        SendMessage(h, WM_ENABLE, enable ? 1 : 0, 0);
    return wasDisabled;
}

// Looks at the window's own bit only; a disabled parent does not count.
BOOL IsWindowEnabled(HWND h) {
    Window* w = find(h);
    return w && !(w->style & WS_DISABLED);
}

HWND SetFocus(HWND h) {
    Tree& t = tree();
    if (h && !find(h))
        return nullptr;
    HWND old = t.focus;
    if (old == h)
        return old;
    if (h) {
        // The focus window's top-level window becomes the active one.
        HWND top = h;
        // Climbs parents but not owners, so focus inside a pop-up activates the pop-up, not its
        // owner.
        while (Window* w = find(top)) {
            if (!w->parent)
                break;
            top = w->parent;
        }
        if (t.active != top)
            SetActiveWindow(top);
    }
    // Stored before the messages, so a handler that asks for the focus already gets the new
    // window.
    t.focus = h;
    if (old && find(old))
        SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
    // The WM_KILLFOCUS handler may have moved the focus or destroyed h; then this message would be
    // out of date and is left out.
    if (h && find(h) && t.focus == h)
        SendMessage(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus() {
    return tree().focus;
}

// Null leaves no window active. The focus is not touched here; SetFocus calls this, not the other
// way round.
HWND SetActiveWindow(HWND h) {
    Tree& t = tree();
    Window* w = find(h);
    if (h && !w)
        return nullptr;
    // Only top-level windows are active; a child activates its top-level window.
    while (w && w->parent) {
        h = w->parent;
        w = find(h);
    }
    HWND old = t.active;
    if (old == h)
        return old;
    t.active = h;
    // The window losing activation hears first, with 0; the new one follows with 1, each told of
    // the other.
    if (old && find(old))
        SendMessage(old, WM_ACTIVATE, 0, reinterpret_cast<LPARAM>(h));
    if (h && find(h))
        SendMessage(h, WM_ACTIVATE, 1, reinterpret_cast<LPARAM>(old));
    return old;
}

HWND GetActiveWindow() {
    return tree().active;
}
HWND GetDesktopWindow() {
    return nullptr;
}

// Apart from the screen size these are fixed. clientRectIn takes its frame sizes from here, so
// changing one shifts client areas and the children in them. An unknown index gives 0.
int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
        return tree().screenW;
    case SM_CYSCREEN:
        return tree().screenH;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return 17;
    case SM_CYCAPTION:
        return 20;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 4;
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    default:
        return 0;
    }
}

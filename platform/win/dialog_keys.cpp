// Dialog-style keyboard handling: focus moves between controls by Tab and
// the arrows, Enter and Escape become the default and cancel commands.

#include "platform/win/input.h"
#include "platform/win/queue.h"
#include "platform/win/window_internal.h"

#include <algorithm>
#include <strings.h>

using namespace platform::win::detail;

namespace {

// High word of a DM_GETDEFID reply whose low word holds an id; without this mark IDOK is used.
constexpr WORD kHasDefId = 0x534B;
constexpr WORD kClicked = 0; // BN_CLICKED

// The controls among which the focus moves: the focus window's siblings, in
// creation order.
std::vector<HWND> ring(HWND focus) {
    std::vector<HWND> out;
    Window* w = find(focus);
    if (!w || !w->parent)
        return out;
    Window* p = find(w->parent);
    out = p->children;
    // Sorts a copy: the parent's own list stays in stacking order, front first, and a change in
    // stacking must not change the Tab order.
    std::sort(out.begin(), out.end(), [](HWND a, HWND b) { return find(a)->serial < find(b)->serial; });
    return out;
}

bool usable(HWND h) {
    return IsWindowVisible(h) && IsWindowEnabled(h);
}

HWND nextTabStop(HWND focus, bool back) {
    auto r = ring(focus);
    if (r.empty())
        return nullptr;
    auto at = std::find(r.begin(), r.end(), focus) - r.begin();
    const auto n = static_cast<long>(r.size());
    // Counts up to n, so the focus control itself is tried last. Adding n before the second
    // remainder keeps a backward step in range: with 4 controls and at 0, Shift+Tab gives (-1 % 4
    // + 4) % 4 = 3.
    for (long i = 1; i <= n; ++i) {
        HWND c = r[static_cast<size_t>(((at + (back ? -i : i)) % n + n) % n)];
        if (usable(c) && (GetWindowLong(c, GWL_STYLE) & WS_TABSTOP))
            return c;
    }
    return nullptr;
}

HWND nextInGroup(HWND focus, bool back) {
    auto r = ring(focus);
    if (r.empty())
        return nullptr;
    auto at = std::find(r.begin(), r.end(), focus) - r.begin();
    const auto n = static_cast<long>(r.size());
    // The group runs from a WS_GROUP control up to the next one.
    long start = at;
    while (start > 0 && !(GetWindowLong(r[static_cast<size_t>(start)], GWL_STYLE) & WS_GROUP))
        --start;
    long end = at + 1;
    while (end < n && !(GetWindowLong(r[static_cast<size_t>(end)], GWL_STYLE) & WS_GROUP))
        ++end;
    const long len = end - start;
    // Stops before len, so a group with no other usable control gives null and the focus stays.
    // With WS_GROUP at 2 and 5 and the focus at 4, start is 2 and len is 3; Down gives 2 + (2 + 1)
    // % 3 = 2, back at the group's first control.
    for (long i = 1; i < len; ++i) {
        long k = start + (((at - start) + (back ? -i : i)) % len + len) % len;
        if (usable(r[static_cast<size_t>(k)]))
            return r[static_cast<size_t>(k)];
    }
    return nullptr;
}

} // namespace

BOOL IsDialogMessage(HWND dlg, MSG* msg) {
    if (!msg || !IsWindow(dlg) || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return FALSE;
    if (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd))
        return FALSE;
    // The control is asked before a key is handled, as its answer decides which keys are left to
    // it. DLGC_WANTALLKEYS skips the whole block below, and the key is dispatched like ordinary
    // input.
    const UINT code = static_cast<UINT>(SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, 0));
    if (msg->message == WM_KEYDOWN && !(code & DLGC_WANTALLKEYS)) {
        const UINT vk = static_cast<UINT>(msg->wParam);
        const bool shift = GetKeyState(VK_SHIFT) & 0x8000;
        // From a combo box's edit part the walk starts at the combo box.
        HWND ctl = msg->hwnd;
        if (HWND p = GetParent(ctl);
            p && p != dlg && strcasecmp(GetClassNameString(p).c_str(), "COMBOBOX") == 0)
            ctl = p;
        if (vk == VK_TAB && !(code & DLGC_WANTTAB)) {
            if (HWND n = nextTabStop(ctl, shift))
                SetFocus(n);
            // Consumed even when no stop was found, so a control that did not ask for Tab is not
            // sent it.
            return TRUE;
        }
        if ((vk == VK_LEFT || vk == VK_UP || vk == VK_RIGHT || vk == VK_DOWN) && !(code & DLGC_WANTARROWS)) {
            if (HWND n = nextInGroup(ctl, vk == VK_LEFT || vk == VK_UP))
                SetFocus(n);
            return TRUE;
        }
        if (vk == VK_RETURN) {
            const LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
            // A push button with the focus is the one Enter presses.
            const bool onButton = code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
            // The focused button's own id comes first, then the default the dialog reports, then
            // IDOK.
            const int id = onButton ? GetDlgCtrlID(msg->hwnd)
                           : HIWORD(static_cast<std::uintptr_t>(def)) == kHasDefId
                               ? LOWORD(static_cast<std::uintptr_t>(def))
                               : static_cast<int>(IDOK);
            HWND button = nullptr;
            // The search reaches nested children too. If no visible window has the id, the command
            // still goes out, with a null lParam.
            for (HWND h : platform::win::allWindows())
                if ((h == dlg || IsChild(dlg, h)) && GetDlgCtrlID(h) == id && IsWindowVisible(h)) {
                    button = h;
                    break;
                }
            SendMessage(dlg, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), kClicked),
                        reinterpret_cast<LPARAM>(button));
            return TRUE;
        }
        if (vk == VK_ESCAPE) {
            SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, kClicked),
                        reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDCANCEL)));
            return TRUE;
        }
    }
    // Key releases, characters and keys left to the control are dispatched here, so a caller must
    // not dispatch the message again after TRUE.
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

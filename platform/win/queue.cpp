// The message queue: posting, retrieval in the old order, the pre-processing
// chain, the program's loop and modal runs.

#include "platform/win/queue.h"

#include "platform/backend/backend.h"
#include "platform/debug.h"
#include "platform/rtl/clock.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/window_internal.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <unordered_set>

namespace platform::win::detail {

namespace {

// Holds the posted messages and picks what the program handles next, be it posted, input, paint or
// timer. PeekMessage polls the backend and asks next, which tries those sources in turn; the loops
// hand the result to deliver, which runs the pre-processing chain and then DispatchMessage, ending
// in the window's handler. The posted messages and the ids of live windows share one mutex,
// because video frames are announced through PostMessage from the decoding thread. Modal runs are
// loops nested on the call stack, each with a record that endModal marks.
struct Posted {
    std::mutex m;
    std::deque<MSG> messages;
    std::unordered_set<std::uintptr_t> live;
};

Posted& posted() {
    static Posted p;
    return p;
}

// The cast keeps the low 32 bits, so message times start again from 0 after about 49.7 days.
DWORD nowTicks() {
    return static_cast<DWORD>(platform::rtl::tickMillis());
}

void wakeBackend() {
    platform::backend::wakeRunning();
}

} // namespace

void markLive(HWND h) {
    std::lock_guard lock(posted().m);
    posted().live.insert(idOf(h));
}

void markDead(HWND h) {
    std::lock_guard lock(posted().m);
    posted().live.erase(idOf(h));
}

// With remove false the message is copied and stays in front, but messages of dead windows ahead
// of it are discarded either way.
bool takePosted(MSG& out, bool remove) {
    Posted& p = posted();
    std::lock_guard lock(p.m);
    while (!p.messages.empty()) {
        MSG& m = p.messages.front();
        if (m.hwnd && !p.live.count(idOf(m.hwnd))) {
            p.messages.pop_front(); // its window is gone
            continue;
        }
        out = m;
        if (remove)
            p.messages.pop_front();
        return true;
    }
    return false;
}

bool anyPosted() {
    Posted& p = posted();
    std::lock_guard lock(p.m);
    for (const MSG& m : p.messages)
        if (!m.hwnd || p.live.count(idOf(m.hwnd)))
            return true;
    return false;
}

} // namespace platform::win::detail

using namespace platform::win::detail;

namespace {

BOOL post(MSG m) {
    Posted& p = posted();
    {
        std::lock_guard lock(p.m);
        if (m.hwnd ? !p.live.count(idOf(m.hwnd)) : m.message != WM_QUIT)
            return FALSE;
        m.time = nowTicks();
        p.messages.push_back(std::move(m));
    }
    wakeBackend();
    return TRUE;
}

} // namespace

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    return post(std::move(m));
}

BOOL PostTextMessage(HWND hwnd, UINT msg, WPARAM wParam, const char* text) {
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    if (text) {
        m.text = std::make_shared<const std::string>(text);
        m.lParam = reinterpret_cast<LPARAM>(m.text->c_str());
    }
    return post(std::move(m));
}

void PostQuitMessage(int exitCode) {
    PostMessage(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0);
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    if (w->handler)
        return w->handler->HandleMessage(hwnd, msg, wParam, lParam);
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

namespace {

// A range of 0 to 0 means no filter, so it lets every message through.
bool inRange(UINT m, UINT lo, UINT hi) {
    return (lo == 0 && hi == 0) || (m >= lo && m <= hi);
}

bool next(MSG& out, bool remove) {
    // Once the session is to end, every loop sees WM_QUIT, whatever it
    // dropped meanwhile.
    if (const int sig = platform::backend::endSignal()) {
        out = MSG{};
        out.message = WM_QUIT;
        out.wParam = static_cast<WPARAM>(128 + sig);
        out.time = nowTicks();
        return true;
    }
    for (;;) {
        if (takePosted(out, remove))
            return true;
        if (takeInput(out, remove))
            return true;
        // Another thread (the audio thread's end notices) may have posted
        // since the first look: that message comes first. Not looking again
        // would skip the paint and report an empty queue with both waiting.
        if (anyPosted())
            continue;
        if (nextPaint(out))
            return true;
        return nextTimer(out, remove);
    }
}

} // namespace

BOOL PeekMessage(MSG* msg, HWND, UINT minMsg, UINT maxMsg, UINT remove) {
    if (platform::backend::started())
        platform::backend::current().pollInput();
    MSG m;
    if (!next(m, false))
        return FALSE;
    if (!inRange(m.message, minMsg, maxMsg))
        return FALSE;
    // The first call only looked, so that a message outside the range stays queued. This one takes
    // it off and fills m again, so the caller gets exactly what was removed.
    if (remove & PM_REMOVE)
        next(m, true);
    if (msg)
        *msg = m;
    return TRUE;
}

BOOL GetMessage(MSG* msg, HWND filter, UINT minMsg, UINT maxMsg) {
    MSG m;
    while (!PeekMessage(&m, filter, minMsg, maxMsg, PM_REMOVE)) {
        auto& b = platform::backend::current();
        b.present();
        b.waitForEvents(msUntilNextTimer());
    }
    if (msg)
        *msg = m;
    return m.message != WM_QUIT;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN)
        return FALSE;
    const UINT vk = static_cast<UINT>(msg->wParam);
    const bool shift = GetKeyState(VK_SHIFT) & 0x8000;
    const bool ctrl = GetKeyState(VK_CONTROL) & 0x8000;
    const bool typed = platform::backend::started() && platform::backend::current().typesCharacters();
    int ch = -1;
    // With Ctrl a letter becomes its control code: C gives 67 - 65 + 1 = 3. Otherwise A gives 65
    // with Shift and 97 without. Plain letters, digits and space are skipped when the backend
    // types characters itself; control codes and the keys in the last branch are made here in both
    // cases.
    if (vk >= 'A' && vk <= 'Z' && (ctrl || !typed))
        ch = ctrl ? static_cast<int>(vk - 'A' + 1) : static_cast<int>(shift ? vk : vk + 32);
    else if (((vk >= '0' && vk <= '9') || vk == VK_SPACE) && !typed)
        ch = static_cast<int>(vk);
    else if (vk == VK_RETURN || vk == VK_TAB || vk == VK_BACK || vk == VK_ESCAPE)
        ch = static_cast<int>(vk);
    if (ch < 0)
        return FALSE;
    MSG c = *msg;
    c.message = WM_CHAR;
    c.wParam = static_cast<WPARAM>(ch);
    // The character comes right after its key, before anything else posted.
    Posted& p = posted();
    {
        std::lock_guard lock(p.m);
        p.messages.push_front(c);
    }
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg || !msg->hwnd || !find(msg->hwnd))
        return 0;
    const bool paint = msg->message == WM_PAINT;
    // The serial is read before the handler runs, so that paintDispatched gets the value from
    // before the painting. The handler may destroy the window, hence the second find.
    const std::uint64_t before = paint ? paintSerial(msg->hwnd) : 0;
    LRESULT r = SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (paint && find(msg->hwnd))
        paintDispatched(msg->hwnd, before);
    return r;
}

namespace platform::win {

bool preProcessChain(MSG& msg) {
    HWND h = msg.hwnd;
    while (Window* w = find(h)) {
        if (w->handler && w->handler->PreProcessQueued(msg))
            return true;
        // The message's window went away during pre-processing: nothing more.
        if (!find(msg.hwnd))
            return true;
        // The handler may have destroyed this ancestor, leaving w dangling, so it is looked up
        // again before its parent is read.
        w = find(h);
        if (!w)
            return true;
        h = logicalParent(*w);
    }
    return false;
}

void deliver(MSG& msg) {
    if (msg.message == WM_QUIT)
        return;
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST)
        updateCursorFor(msg.hwnd);
    if (msg.hwnd && preProcessChain(msg))
        return;
    // Translating first puts WM_CHAR at the front before the key's handler can post anything. The
    // character is still retrieved after the key has been handled, and not at all if the chain
    // took the key.
    TranslateMessage(&msg);
    DispatchMessage(&msg);
}

int runMessageLoop(const std::function<bool()>& idle) {
    MSG msg;
    for (;;) {
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                clearQueue();
                return static_cast<int>(msg.wParam);
            }
            deliver(msg);
            continue;
        }
        // Reached only when nothing is due. A true result goes back to PeekMessage first, so new
        // messages are handled before idle runs again.
        if (idle && idle())
            continue;
        auto& b = platform::backend::current();
        b.present();
        b.waitForEvents(msUntilNextTimer());
    }
}

int pumpPending(int limit) {
    int n = 0;
    MSG msg;
    // Looking without removing lets WM_QUIT stay in the queue. The limit matters because handlers
    // can keep producing new work, such as a paint that leaves its region invalid.
    while (n < limit && PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.message == WM_QUIT)
            break; // left for the loop that owns it
        PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
        deliver(msg);
        ++n;
    }
    return n;
}

namespace {

// Lives in runModal's stack frame while modalStack points to it, so it must be taken off the stack
// before runModal returns.
struct ModalRun {
    HWND hwnd;
    bool ended = false;
    int result = 0;
};
std::vector<ModalRun*>& modalStack() {
    static std::vector<ModalRun*> s;
    return s;
}

} // namespace

HWND currentModal() {
    return modalStack().empty() ? nullptr : modalStack().back()->hwnd;
}

bool isModalRunning(HWND modal) {
    for (ModalRun* r : modalStack())
        if (r->hwnd == modal && !r->ended)
            return true;
    return false;
}

void endModal(HWND modal, int result) {
    for (auto it = modalStack().rbegin(); it != modalStack().rend(); ++it)
        if ((*it)->hwnd == modal && !(*it)->ended) {
            (*it)->ended = true;
            (*it)->result = result;
            platform::backend::wakeRunning();
            return;
        }
}

int runModal(HWND modal) {
    if (!IsWindow(modal))
        return -1;
    ModalRun run{modal};
    modalStack().push_back(&run);
    MSG msg;
    for (;;) {
        if (run.ended || !IsWindow(modal))
            break;
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Posted again at the back, so with nested runs each level sees the quit in turn
                // until it reaches the outer loop.
                PostQuitMessage(static_cast<int>(msg.wParam));
                run.result = -1;
                run.ended = true;
                break;
            }
            deliver(msg);
            continue;
        }
        auto& b = platform::backend::current();
        b.present();
        b.waitForEvents(msUntilNextTimer());
    }
    modalStack().erase(std::remove(modalStack().begin(), modalStack().end(), &run), modalStack().end());
    // A window destroyed without endModal gives -1; a result set before the destruction is kept.
    return run.ended ? run.result : -1;
}

void clearQueue() {
    // What the backend still holds was sent before this call: it goes too.
    if (platform::backend::started())
        platform::backend::current().pollInput();
    {
        Posted& p = posted();
        std::lock_guard lock(p.m);
        p.messages.clear();
    }
    MSG m;
    while (takeInput(m, true)) {
    }
    while (nextTimer(m, true)) {
    }
}

} // namespace platform::win

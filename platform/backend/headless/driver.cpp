#include "platform/backend/headless/driver.h"

#include "platform/rtl/clock.h"
#include "platform/win/input.h"
#include "platform/win/queue.h"
#include "platform/win/timer.h"
#include "platform/win/window.h"

#include "platform/gdi/png.h"

#include <algorithm>
#include <cstdio>
#include <cxxabi.h>
#include <memory>
#include <sstream>
#include <typeinfo>

namespace platform::backend::headless {

using platform::win::MouseButton;

Driver::Driver(int width, int height, int depth) {
    auto b = std::make_unique<HeadlessBackend>(width, height, depth);
    // The registry takes ownership below; this plain pointer stays valid only until another
    // backend is installed or shutdown() runs.
    backend_ = b.get();
    install(std::move(b));
    platform::win::resetInput();
    platform::print::clearPrintedJobs();
    platform::print::setRecording(true);
    if (!platform::rtl::testClockActive())
        platform::rtl::useTestClock(platform::rtl::LocalDateTime{2000, 1, 1, 12, 0, 0, 6});
}

Driver::~Driver() {
    // A copy of the list is walked because destroying a window can take others with it; IsWindow()
    // skips handles that died that way. Windows with a parent or owner are left to go with it.
    auto top = platform::win::allWindows();
    for (HWND h : top)
        if (IsWindow(h) && !GetParent(h))
            DestroyWindow(h);
    // Comes after the windows are gone, so that messages posted during their destruction are
    // dropped too.
    platform::win::clearQueue();
    platform::win::resetInput();
    platform::print::setRecording(false);
    platform::print::clearPrintedJobs();
    // Last, because the windows above may still use the backend's screen while they are destroyed.
    shutdown();
}

void Driver::mouseMove(int x, int y) {
    platform::win::injectMouseMove(x, y);
}
void Driver::leftDown(int x, int y) {
    platform::win::injectMouseButton(MouseButton::Left, true, x, y);
}
void Driver::leftUp(int x, int y) {
    platform::win::injectMouseButton(MouseButton::Left, false, x, y);
}
void Driver::rightDown(int x, int y) {
    platform::win::injectMouseButton(MouseButton::Right, true, x, y);
}
void Driver::rightUp(int x, int y) {
    platform::win::injectMouseButton(MouseButton::Right, false, x, y);
}

void Driver::click(int x, int y) {
    mouseMove(x, y);
    leftDown(x, y);
    leftUp(x, y);
}

void Driver::keyDown(UINT vk) {
    platform::win::injectKey(vk, true);
}
void Driver::keyUp(UINT vk) {
    platform::win::injectKey(vk, false);
}

// Shift goes down before the key and up after it, so the key's own down and up both happen with
// Shift held.
void Driver::key(UINT vk, bool shift) {
    if (shift)
        keyDown(VK_SHIFT);
    keyDown(vk);
    keyUp(vk);
    if (shift)
        keyUp(VK_SHIFT);
}

void Driver::type(const std::string& text) {
    // Unsigned, so that bytes from 0x80 up are passed as 128 to 255 and not as negative values. No
    // key downs or ups are injected.
    for (unsigned char c : text)
        platform::win::injectChar(c);
}

int Driver::pumpUntilIdle(int limit) {
    return platform::win::pumpPending(limit);
}

bool Driver::quitPending() const {
    // PM_NOREMOVE leaves the message in place, so asking does not consume the quit.
    MSG m;
    return PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE) && m.message == WM_QUIT;
}

namespace {
// The earlier of two waits in ms, where -1 is none.
long long earlier(long long a, long long b) {
    return a < 0 ? b : b < 0 ? a : std::min(a, b);
}
} // namespace

void Driver::advanceClock(std::uint64_t ms) {
    pumpUntilIdle();
    // What followers of the clock have due already (the first frame of a
    // play just started) comes before the clock moves.
    if (platform::rtl::msUntilNextFollowerDue() == 0) {
        platform::rtl::advanceTestClock(0);
        pumpUntilIdle();
    }
    while (ms > 0) {
        long long next = earlier(platform::win::msUntilNextTimer(), platform::rtl::msUntilNextFollowerDue());
        std::uint64_t step = (next < 0 || static_cast<std::uint64_t>(next) > ms) ? ms
                             : next == 0                                         ? 0
                                         : static_cast<std::uint64_t>(next);
        platform::rtl::advanceTestClock(step);
        ms -= step;
        pumpUntilIdle();
        if (quitPending())
            break;
    }
}

Result<void> writePng(const platform::gdi::Surface& s, const std::string& path) {
    return platform::gdi::writePng(s, path);
}

Result<void> Driver::savePng(const std::string& path) const {
    return platform::gdi::writePng(backend_->screen(), path);
}

namespace {
std::string demangle(const char* name) {
    int status = 0;
    // The demangler returns a buffer from malloc, hence std::free as the deleter. On failure the
    // mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && d ? std::string(d.get()) : std::string(name);
}
} // namespace

std::vector<WindowInfo> Driver::windows() const {
    std::vector<WindowInfo> out;
    for (HWND h : platform::win::allWindows()) {
        WindowInfo i;
        i.hwnd = h;
        i.parent = GetParent(h);
        // Only WS_CHILD links count: an owned pop-up has a parent here but keeps depth 0, while a
        // button in a panel in a frame gets 2.
        for (HWND p = h; (GetWindowLong(p, GWL_STYLE) & WS_CHILD) && GetParent(p); p = GetParent(p))
            ++i.depth;
        i.className = GetClassNameString(h);
        // typeid on the dereferenced pointer gives the object's dynamic class, not the handler
        // base.
        if (auto* handler = GetWindowHandler(h))
            i.typeName = demangle(typeid(*handler).name());
        i.text = GetWindowTextString(h);
        GetWindowRect(h, &i.rect);
        i.id = GetDlgCtrlID(h);
        i.visible = IsWindowVisible(h);
        out.push_back(std::move(i));
    }
    return out;
}

// A hidden child at depth 1 reads, after two spaces: BUTTON <TButton> "OK" id 1 (10,20)-(90,44)
// hidden.
std::string Driver::describe() const {
    std::ostringstream os;
    for (const WindowInfo& i : windows()) {
        os << std::string(static_cast<size_t>(i.depth) * 2, ' ') << i.className;
        if (!i.typeName.empty())
            os << " <" << i.typeName << ">";
        os << " \"" << i.text << "\" id " << i.id << " (" << i.rect.left << "," << i.rect.top << ")-("
           << i.rect.right << "," << i.rect.bottom << ")" << (i.visible ? "" : " hidden") << "\n";
    }
    return os.str();
}

HWND Driver::find(const std::string& className, const char* text) const {
    for (const WindowInfo& i : windows())
        if (i.className == className && (!text || i.text == text))
            return i.hwnd;
    return nullptr;
}

// The name must match the demangled form exactly, with any namespace in front.
HWND Driver::findByType(const std::string& typeName) const {
    for (const WindowInfo& i : windows())
        if (i.typeName == typeName)
            return i.hwnd;
    return nullptr;
}

} // namespace platform::backend::headless

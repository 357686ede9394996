#include "tests/platform/media/standins.h"

#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "platform/message.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/path.h"

namespace {
std::mutex m;
std::condition_variable cv;
std::vector<media_test::Posted> queue;

std::mutex clockM;
bool held = false;
std::uint64_t heldAt = 0;

std::uint64_t realMillis() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
} // namespace

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    std::lock_guard lock(m);
    queue.push_back({hwnd, msg, wParam, lParam});
    cv.notify_all();
    return TRUE;
}

std::uint64_t platform::rtl::tickMillis() {
    std::lock_guard lock(clockM);
    return held ? heldAt : realMillis();
}

// The stand-in clock is never the layer's test clock: plays here always run
// on their worker thread, paced by the held clock.
bool platform::rtl::testClockActive() {
    return false;
}
void platform::rtl::followTestClock(TestClockFollower*, std::uint64_t) {}
void platform::rtl::unfollowTestClock(TestClockFollower*) {}

platform::Result<std::string> platform::rtl::toLinuxPath(std::string_view dos) {
    // "C:\tmp\a.wav" loses its first two characters and becomes "/tmp/a.wav"; other drives and
    // relative paths fail.
    if (dos.size() < 3 || dos.substr(0, 3) != "C:\\")
        return fail("unmapped drive");
    std::string s(dos.substr(2));
    for (char& c : s)
        if (c == '\\')
            c = '/';
    return s;
}

namespace media_test {

std::vector<Posted> posted() {
    std::lock_guard lock(m);
    return queue;
}

void clearPosted() {
    std::lock_guard lock(m);
    queue.clear();
}

std::size_t waitForPosted(std::size_t n, std::chrono::milliseconds limit) {
    std::unique_lock lock(m);
    // Messages already queued count, and a timeout just yields a smaller number.
    cv.wait_for(lock, limit, [&] { return queue.size() >= n; });
    return queue.size();
}

void holdClock(bool on) {
    std::lock_guard lock(clockM);
    held = on;
    // Holding starts from the present time, so the clock does not jump.
    heldAt = realMillis();
}

void advanceClock(std::uint64_t ms) {
    std::lock_guard lock(clockM);
    heldAt += ms;
}

std::string dosPath(const std::string& linuxPath) {
    std::string s = "C:" + linuxPath;
    for (char& c : s)
        if (c == '/')
            c = '\\';
    return s;
}

std::string makeTempDir() {
    std::string tmpl =
        std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/korv-media-XXXXXX";
    // mkdtemp fills in the X's in place, so it needs a writable buffer.
    char* d = mkdtemp(tmpl.data());
    return d ? std::string(d) : std::string();
}

} // namespace media_test

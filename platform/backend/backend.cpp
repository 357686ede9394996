// The running backend and the end of the session asked by a signal.

#include "platform/backend/backend.h"

#include "platform/debug.h"
#include "platform/settings.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace platform::backend {

namespace {

// Written on the program's thread; read under the lock by wakeRunning from
// any thread, so a backend is never destroyed while a wake is in it. A plain
// pointer: no static destructor tears the window system down at exit.
std::mutex m;
Backend* running = nullptr;

// The signal that asked for the end; written by the handler (lock-free).
std::atomic<int> endSignalNumber{0};
static_assert(std::atomic<int>::is_always_lock_free);
// The handler's byte to the watcher thread; -1 until catchEndSignals.
int wakePipe[2] = {-1, -1};

void onEndSignal(int sig) {
    const int saved = errno;
    int none = 0;
    endSignalNumber.compare_exchange_strong(none, sig);
    const char byte = 1;
    if (wakePipe[1] >= 0)
        (void)!write(wakePipe[1], &byte, 1); // full pipe: a wake is pending anyway
    errno = saved;
}

void watchWakePipe(int fd) {
    char bytes[64];
    for (;;) {
        const ssize_t n = read(fd, bytes, sizeof bytes);
        if (n > 0)
            wakeRunning();
        else if (n == 0 || errno != EINTR)
            return;
    }
}

} // namespace

bool started() {
    std::lock_guard lock(m);
    return running != nullptr;
}

Backend& current() {
    {
        std::lock_guard lock(m);
        if (running)
            return *running;
    }
    catchEndSignals();
    install(makeBackend(platform::settings().backend));
    std::lock_guard lock(m);
    return *running;
}

void wakeRunning() {
    std::lock_guard lock(m);
    if (running)
        running->wake();
}

void install(std::unique_ptr<Backend> b) {
    std::unique_ptr<Backend> old;
    {
        std::lock_guard lock(m);
        old.reset(std::exchange(running, b.release()));
    }
    // Destroyed outside the lock: its threads may still wake.
}

void shutdown() {
    install(nullptr);
}

int endSignal() {
    return endSignalNumber.load();
}

void requestEnd(int signal) {
    int none = 0;
    endSignalNumber.compare_exchange_strong(none, signal);
    wakeRunning();
}

void clearEndRequest() {
    endSignalNumber.store(0);
}

void catchEndSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) {
            platform::warning("no pipe for the end signals: they end the program at once");
            return;
        }
        (void)fcntl(fds[1], F_SETFL, O_NONBLOCK);
        wakePipe[0] = fds[0];
        wakePipe[1] = fds[1];
        try {
            // Lives as long as the process, blocked in its read.
            std::thread(watchWakePipe, fds[0]).detach();
        } catch (const std::system_error&) {
            platform::warning("no thread for the end signals: they end the program at once");
            return;
        }
        struct sigaction sa = {};
        sa.sa_handler = onEndSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &sa, nullptr);
        sigaction(SIGINT, &sa, nullptr);
    });
}

} // namespace platform::backend

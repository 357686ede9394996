// The running backend.

#include "platform/backend/backend.h"

#include "platform/settings.h"

#include <mutex>
#include <utility>

namespace platform::backend {

namespace {

// Written on the program's thread; read under the lock by wakeRunning from
// any thread, so a backend is never destroyed while a wake is in it.
std::mutex m;
std::unique_ptr<Backend> running;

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
        old = std::exchange(running, std::move(b));
    }
    // Destroyed outside the lock: its threads may still wake.
}

void shutdown() {
    install(nullptr);
}

} // namespace platform::backend

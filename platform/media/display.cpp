/*
 * Keeps one factory for the whole process behind a mutex.
 */
#include "platform/media/display.h"

#include <mutex>

namespace platform::media {

namespace {
std::mutex factoryMutex;
DisplayFactory& factory() {
    static DisplayFactory f;
    return f;
}
} // namespace

DisplayFactory setDisplayFactory(DisplayFactory f) {
    std::lock_guard lock(factoryMutex);
    std::swap(factory(), f);
    return f;
}

std::unique_ptr<VideoDisplay> makeDisplay(const DisplayRequest& req) {
    DisplayFactory f;
    {
        // The factory is copied out and called without the lock, so it may itself call
        // setDisplayFactory without deadlock.
        std::lock_guard lock(factoryMutex);
        f = factory();
    }
    return f ? f(req) : nullptr;
}

} // namespace platform::media

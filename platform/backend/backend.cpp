// The backend registry and the running backend.

#include "platform/backend/backend.h"

#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/debug.h"
#include "platform/settings.h"

#include <atomic>
#include <map>

namespace platform::backend {

namespace {

// Built on the first call, so a registration made during static initialisation already finds the
// map with its two built-in entries.
std::map<std::string, Factory>& factories() {
    static std::map<std::string, Factory> f{{"headless", [] { return makeHeadless(); }},
                                            {"sdl", [] { return makeSdl(); }}};
    return f;
}

std::unique_ptr<Backend>& running() {
    static std::unique_ptr<Backend> b;
    return b;
}

// Read from other threads (wake after a post), written on the program's thread.
std::atomic<Backend*> runningRaw{nullptr};

} // namespace

void registerFactory(const std::string& name, Factory f) {
    factories()[name] = std::move(f);
}

bool started() {
    return runningRaw.load() != nullptr;
}

Backend& current() {
    if (Backend* b = runningRaw.load())
        return *b;
    // Reached only while no backend runs, so after shutdown() the next call starts a fresh one
    // from the settings.
    const std::string& wanted = platform::settings().backend;
    auto it = factories().find(wanted);
    if (it == factories().end()) {
        platform::warning("backend \"%s\" is not available; running headless", wanted.c_str());
        it = factories().find("headless");
    }
    install(it->second());
    return *runningRaw.load();
}

void install(std::unique_ptr<Backend> b) {
    // The raw pointer is null while the old backend is destroyed, so a thread that loads it then
    // gets null, not a dying object. The new backend is already built at that point: both exist
    // for a moment, and the old destructor must not undo what the new constructor set up.
    runningRaw.store(nullptr);
    running() = std::move(b);
    runningRaw.store(running().get());
}

void shutdown() {
    runningRaw.store(nullptr);
    running().reset();
}

} // namespace platform::backend

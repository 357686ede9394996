#include "platform/bids/streamable.h"

#include "platform/debug.h"

#include <map>
#include <mutex>

namespace {

// Function-local so registrations from static objects of any library find it
// built, and never destroyed so that registrations ending at exit, in whatever
// order the libraries unload, still find it.
std::map<std::string, TBuildFn, std::less<>>& table() {
    static auto* t = new std::map<std::string, TBuildFn, std::less<>>;
    return *t;
}
std::mutex& tableLock() {
    static auto* m = new std::mutex;
    return *m;
}

} // namespace

bool registerStreamable(const char* name, TBuildFn build) {
    if (!name || !*name || !build)
        return false;
    std::lock_guard lock(tableLock());
    auto [it, inserted] = table().emplace(name, build);
    if (!inserted && it->second != build) {
        platform::warning("stream class '%s' registered twice; keeping the first", name);
        return false;
    }
    return inserted;
}

void unregisterStreamable(const char* name) {
    if (!name)
        return;
    std::lock_guard lock(tableLock());
    table().erase(std::string(name));
}

TBuildFn findStreamable(const std::string& name) {
    std::lock_guard lock(tableLock());
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second;
}

TStreamableClass::TStreamableClass(const char* name, TBuildFn build)
    : name_(name ? name : ""), owns_(registerStreamable(name, build)) {}

TStreamableClass::~TStreamableClass() {
    if (owns_)
        unregisterStreamable(name_.c_str());
}

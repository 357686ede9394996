/*
 * Collects lines in one shared list under a mutex, with an atomic switch that transcribe tests
 * before it takes the lock.
 */
#include "platform/media/transcript.h"

#include <atomic>
#include <mutex>

namespace platform::media {

namespace {
std::atomic<bool> recording{false};
std::mutex m;
std::vector<std::string>& lines() {
    static std::vector<std::string> l;
    return l;
}
} // namespace

void recordTranscript(bool on) {
    recording = on;
}

std::vector<std::string> transcript() {
    std::lock_guard lock(m);
    // Returns a copy made under the lock, so later lines don't change it.
    return lines();
}

void clearTranscript() {
    std::lock_guard lock(m);
    lines().clear();
}

void transcribe(std::string line) {
    if (!recording)
        return;
    std::lock_guard lock(m);
    lines().push_back(std::move(line));
}

} // namespace platform::media

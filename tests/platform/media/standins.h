#pragma once
// Test stand-ins for what the media devices use from the rest of the layer:
// a recording PostMessage, a clock that can be held and moved, and DOS paths
// that map "C:\x\y" to "/x/y".

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

namespace media_test {

struct Posted {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
};

std::vector<Posted> posted();
void clearPosted();
// Waits until at least n messages were posted or the limit passed; returns
// how many there are.
std::size_t waitForPosted(std::size_t n, std::chrono::milliseconds limit);

// A held clock moves only through advanceClock.
void holdClock(bool on);
void advanceClock(std::uint64_t ms);

// "C:\tmp\a.wav" for "/tmp/a.wav".
std::string dosPath(const std::string& linuxPath);

// A fresh folder under the system's temporary folder.
std::string makeTempDir();

inline HWND fakeWindow(std::uintptr_t n) {
    return reinterpret_cast<HWND>(n);
}

} // namespace media_test

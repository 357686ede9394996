#include "setup/second_wait.h"

#include <chrono>
#include <thread>

#include "platform/backend/backend.h"
#include "platform/rtl/clock.h"

namespace setup {

void SecondWait::operator()() {
    using namespace platform::rtl;
    constexpr int kStepMs = 10;
    ++count_;
    const int start = localNow().second;
    // Compared for a change, not with start + 1, which never comes after :59.
    while (localNow().second == start && !platform::backend::endSignal()) {
        if (drop_) {
            drop_();
        }
        if (testClockActive()) {
            advanceTestClock(kStepMs);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
        }
    }
    if (drop_) {
        drop_();
    }
}

} // namespace setup

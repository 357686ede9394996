#pragma once
// The setup programs' one-second pause between shell commands: messages that
// arrive meanwhile are dropped, so no input is handled during it. It ends when
// the clock's seconds value changes (0 to 1 s), which also ends at second 59.
// On the layer's test clock the pause advances the clock itself and does not
// sleep. Once the session is to end (platform::backend::endSignal) it does
// not pause.

#include <functional>

namespace setup {

class SecondWait {
public:
    // `dropMessages` removes every queued message without dispatching it; the
    // window system supplies it (none: nothing is queued).
    explicit SecondWait(std::function<void()> dropMessages = {}) : drop_(std::move(dropMessages)) {}

    void operator()();
    int count() const { return count_; } // pauses so far

private:
    std::function<void()> drop_;
    int count_ = 0;
};

} // namespace setup

#pragma once
// The desktop's CLIPBOARD selection held for a picture, on an X connection
// of its own (SDL shares text only): offers TARGETS, image/png, image/bmp
// and, with text, UTF8_STRING and text/plain; data beyond what one request
// carries goes by INCR. Program thread; requests are answered in service(),
// which the backend calls whenever it polls.

#include "platform/win/clipboard.h"

#include <cstdint>
#include <memory>

namespace platform::backend::sdl {

class X11Selection {
public:
    X11Selection();
    ~X11Selection();
    X11Selection(const X11Selection&) = delete;
    X11Selection& operator=(const X11Selection&) = delete;

    // Opens the connection to the display SDL uses; false without X11.
    bool open();
    bool isOpen() const;
    // Takes the selection with this offer; false when the server refused.
    bool own(const platform::win::ClipboardOffer& offer);
    // True while no other client has taken the selection since own().
    bool owns() const;
    // Gives the selection up (when text alone is shared through SDL again).
    void release();
    // Answers the requests and transfers that are waiting; never blocks.
    void service();
    // The offer held while owning.
    const platform::win::ClipboardOffer& offer() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace platform::backend::sdl

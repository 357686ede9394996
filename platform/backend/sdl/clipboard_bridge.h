#pragma once
// The layer's clipboard shared with the desktop's: text through SDL; a
// picture (with the text) through the X selection when the desktop is X11.

#include "platform/backend/sdl/x11_selection.h"
#include "platform/win/clipboard.h"

namespace platform::backend::sdl {

class ClipboardBridge : public platform::win::ClipboardBridge {
public:
    // Opens the X selection when SDL runs on X11.
    void start();
    void putText(const std::string& utf8) override;
    void putOffer(const platform::win::ClipboardOffer& offer) override;
    // Nothing when the desktop holds no text. Our own while we hold the
    // selection (asking SDL would wait for ourselves).
    std::optional<std::string> getText() override;
    // Answers the desktop's requests; called at every poll.
    void service() { selection_.service(); }
    // True while the X selection holds our picture.
    bool holdsPicture() const { return selection_.owns(); }

private:
    X11Selection selection_;
};

} // namespace platform::backend::sdl

#pragma once
// The layer's clipboard text shared with the desktop's through SDL.

#include "platform/win/clipboard.h"

namespace platform::backend::sdl {

class ClipboardBridge : public platform::win::ClipboardBridge {
public:
    void putText(const std::string& utf8) override;
    // Nothing when the desktop holds no text.
    std::optional<std::string> getText() override;
};

} // namespace platform::backend::sdl

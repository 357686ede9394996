#pragma once
// The SDL cursors behind the layer's cursor handles, made on first use and
// kept until the backend ends.

#include <SDL.h>

#include <cstdint>
#include <map>

namespace platform::backend::sdl {

class CursorCache {
public:
    CursorCache() = default;
    ~CursorCache();
    CursorCache(const CursorCache&) = delete;
    CursorCache& operator=(const CursorCache&) = delete;

    // Shows the cursor of a handle: the desktop's own shape for the system
    // ids, the module's picture for a resource, nothing for a null handle.
    void show(std::uintptr_t handle);
    // Frees the cursors (before SDL's video ends).
    void clear();
    // The handle shown last (0 before any).
    std::uintptr_t shown() const { return shown_; }

private:
    SDL_Cursor* make(std::uintptr_t handle);
    std::map<std::uintptr_t, SDL_Cursor*> cursors_;
    std::uintptr_t shown_ = 0;
};

// A cursor from rows of ' ' (transparent), '#' (black), '.' (white) and '~'
// (inverts what lies under it): a colour cursor, or a two-colour one when
// the picture inverts. Null when SDL refuses it.
SDL_Cursor* cursorFromRows(const char* const* rows, int width, int height, int hotX, int hotY);

} // namespace platform::backend::sdl

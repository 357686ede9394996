/*
 * Turns cursor handles into SDL cursors and remembers them by handle. A handle is first tried as a
 * desktop shape, then as a picture drawn from rows of characters, and finally as the arrow's
 * picture. The picture becomes a two-colour cursor only if some cell inverts, since a colour
 * cursor has no way to say that. The cache owns the SDL cursors it holds and must be cleared while
 * SDL's video still runs.
 */
#include "platform/backend/sdl/cursors.h"

#include "platform/debug.h"
#include "platform/win/cursor.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform::backend::sdl {

namespace {

constexpr int kMaxSide = 256;

int systemShape(std::uintptr_t id) {
    switch (id) {
    case IDC_ARROW:
    case IDC_ICON:
        return SDL_SYSTEM_CURSOR_ARROW;
    case IDC_IBEAM:
        return SDL_SYSTEM_CURSOR_IBEAM;
    case IDC_WAIT:
        return SDL_SYSTEM_CURSOR_WAIT;
    case IDC_CROSS:
        return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case IDC_SIZENWSE:
        return SDL_SYSTEM_CURSOR_SIZENWSE;
    case IDC_SIZENESW:
        return SDL_SYSTEM_CURSOR_SIZENESW;
    case IDC_SIZEWE:
        return SDL_SYSTEM_CURSOR_SIZEWE;
    case IDC_SIZENS:
        return SDL_SYSTEM_CURSOR_SIZENS;
    default:
        return -1; // the up arrow has no desktop shape: its picture is used
    }
}

// Reads outside the picture's width, in a null row or past a row's end give a space, so callers
// need not check the rows.
char cell(const char* const* rows, int width, int x, int y) {
    const char* r = rows[y];
    // Rows are checked for their length: a short row is transparent past its end.
    return r && static_cast<int>(std::strlen(r)) > x && x < width ? r[x] : ' ';
}

} // namespace

SDL_Cursor* cursorFromRows(const char* const* rows, int width, int height, int hotX, int hotY) {
    if (!rows || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return nullptr;
    // A hot spot outside the picture is moved to its nearest edge: x 40 in a 32-wide cursor
    // becomes 31.
    hotX = std::max(0, std::min(hotX, width - 1));
    hotY = std::max(0, std::min(hotY, height - 1));
    bool inverts = false;
    for (int y = 0; y < height && !inverts; ++y)
        for (int x = 0; x < width; ++x)
            if (cell(rows, width, x, y) == '~') {
                inverts = true;
                break;
            }
    if (inverts) {
        // Two-colour cursors have bit planes of whole bytes; data 1 without
        // mask inverts, data 1 with mask is black, mask alone is white.
        const int stride = (width + 7) / 8;
        // Width 20 gives a stride of 3 bytes, so the cursor is made 24 wide; the 4 extra columns
        // stay 0 in both planes, which is transparent.
        std::vector<Uint8> data(static_cast<size_t>(stride) * height), mask(data.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const char c = cell(rows, width, x, y);
                // The leftmost pixel is the highest bit: x 10, y 2 with stride 3 is byte 7, bit
                // 0x20.
                const size_t i = static_cast<size_t>(y) * stride + x / 8;
                const Uint8 bit = static_cast<Uint8>(0x80 >> (x % 8));
                if (c == '#' || c == '~')
                    data[i] |= bit;
                if (c == '#' || c == '.')
                    mask[i] |= bit;
            }
        return SDL_CreateCursor(data.data(), mask.data(), stride * 8, height, hotX, hotY);
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return nullptr;
    for (int y = 0; y < height; ++y) {
        // Rows are found through the pitch, which SDL may make larger than width * 4.
        auto* px =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + static_cast<size_t>(y) * s->pitch);
        for (int x = 0; x < width; ++x) {
            const char c = cell(rows, width, x, y);
            // Opaque black, opaque white, or alpha 0 for everything else; '~' cannot occur on this
            // path.
            px[x] = c == '#' ? 0xFF000000u : c == '.' ? 0xFFFFFFFFu : 0u;
        }
    }
    SDL_Cursor* c = SDL_CreateColorCursor(s, hotX, hotY);
    // SDL keeps its own copy of the pixels, so the surface is freed whether or not the cursor was
    // made.
    SDL_FreeSurface(s);
    return c;
}

CursorCache::~CursorCache() {
    clear();
}

// Emptying the map lets the destructor call this again harmlessly, and a later show() makes the
// cursors anew.
void CursorCache::clear() {
    for (auto& [h, c] : cursors_)
        if (c)
            SDL_FreeCursor(c);
    cursors_.clear();
}

SDL_Cursor* CursorCache::make(std::uintptr_t handle) {
    // When there is no desktop shape, or SDL cannot make it, the picture below is tried.
    if (const int shape = systemShape(handle); shape >= 0)
        if (SDL_Cursor* c = SDL_CreateSystemCursor(static_cast<SDL_SystemCursor>(shape)))
            return c;
    platform::win::CursorImage img;
    // The second call runs only if the handle has no picture of its own, and fills the image with
    // the arrow's.
    if (!platform::win::cursorImage(reinterpret_cast<HCURSOR>(handle), &img) &&
        !platform::win::cursorImage(reinterpret_cast<HCURSOR>(std::uintptr_t{IDC_ARROW}), &img))
        return nullptr;
    SDL_Cursor* c = cursorFromRows(img.rows, img.width, img.height, img.hotX, img.hotY);
    if (!c)
        platform::debug("sdl: no cursor for %#lx: %s", static_cast<unsigned long>(handle), SDL_GetError());
    return c;
}

void CursorCache::show(std::uintptr_t handle) {
    shown_ = handle;
    if (!handle) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    auto it = cursors_.find(handle);
    // A null result is stored too, so a cursor that failed is not tried again on every show; SDL's
    // previous cursor then stays.
    if (it == cursors_.end())
        it = cursors_.emplace(handle, make(handle)).first;
    if (it->second)
        SDL_SetCursor(it->second);
    // Needed even for a cached cursor, because a null handle may have hidden the pointer before.
    SDL_ShowCursor(SDL_ENABLE);
}

} // namespace platform::backend::sdl

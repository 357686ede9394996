/*
 * Translates SDL keyboard input in two separate ways: a key press becomes a virtual-key code, and
 * typed text becomes single CP1252 bytes. Letters follow the keyboard's layout, while digits,
 * punctuation and the other keys are named by their place. Both functions keep no state between
 * calls; a key without a code gives 0, and a character without a byte is dropped.
 */
#include "platform/backend/sdl/keymap.h"

#include "platform/rtl/cp1252.h"
#include "platform/win/styles.h"

#include <algorithm>

namespace platform::backend::sdl {

namespace {

// Codes the window system's headers do not name.
constexpr UINT kVkClear = 0x0C;
constexpr UINT kVkPause = 0x13;
constexpr UINT kVkCapital = 0x14;
constexpr UINT kVkSnapshot = 0x2C;
// The keypad digit codes are consecutive, so digit d is this value plus d.
constexpr UINT kVkNumpad0 = 0x60;
constexpr UINT kVkMultiply = 0x6A;
constexpr UINT kVkAdd = 0x6B;
constexpr UINT kVkSubtract = 0x6D;
constexpr UINT kVkDecimal = 0x6E;
constexpr UINT kVkDivide = 0x6F;
constexpr UINT kVkNumLock = 0x90;
constexpr UINT kVkScroll = 0x91;
constexpr UINT kVkOem1 = 0xBA;      // ;
constexpr UINT kVkOemPlus = 0xBB;   // =
constexpr UINT kVkOemComma = 0xBC;  // ,
constexpr UINT kVkOemMinus = 0xBD;  // -
constexpr UINT kVkOemPeriod = 0xBE; // .
constexpr UINT kVkOem2 = 0xBF;      // /
constexpr UINT kVkOem3 = 0xC0;      // `
constexpr UINT kVkOem4 = 0xDB;      // [
constexpr UINT kVkOem5 = 0xDC;      // backslash
constexpr UINT kVkOem6 = 0xDD;      // ]
constexpr UINT kVkOem7 = 0xDE;      // '
constexpr UINT kVkOem102 = 0xE2;    // the extra key beside left Shift

// Gives 0 for a key that is not handled as a keypad key, which tells virtualKey() to go on
// looking.
UINT keypad(SDL_Scancode scan, bool numLock) {
    // Without Num Lock the digits are the navigation keys printed on them.
    static const UINT nav[10] = {VK_INSERT, VK_END,   VK_DOWN, VK_NEXT, VK_LEFT,
                                 kVkClear,  VK_RIGHT, VK_HOME, VK_UP,   VK_PRIOR};
    // SDL numbers keypad 1 to 9 in a row with 0 after them, so 0 has its own case below. Keypad 7
    // gives d = 7: 0x67 with Num Lock, nav[7] = VK_HOME without.
    if (scan >= SDL_SCANCODE_KP_1 && scan <= SDL_SCANCODE_KP_9) {
        const int d = scan - SDL_SCANCODE_KP_1 + 1;
        return numLock ? kVkNumpad0 + static_cast<UINT>(d) : nav[d];
    }
    switch (scan) {
    case SDL_SCANCODE_KP_0:
        return numLock ? kVkNumpad0 : VK_INSERT;
    case SDL_SCANCODE_KP_PERIOD:
        return numLock ? kVkDecimal : VK_DELETE;
    case SDL_SCANCODE_KP_ENTER:
        return VK_RETURN;
    case SDL_SCANCODE_KP_MULTIPLY:
        return kVkMultiply;
    case SDL_SCANCODE_KP_PLUS:
        return kVkAdd;
    case SDL_SCANCODE_KP_MINUS:
        return kVkSubtract;
    case SDL_SCANCODE_KP_DIVIDE:
        return kVkDivide;
    default:
        return 0;
    }
}

} // namespace

// The order of the tests matters: the letter typed comes first, then the key's place. On a French
// layout the key at the US Q position types 'a' and so gives 'A'.
UINT virtualKey(SDL_Keycode sym, SDL_Scancode scan, Uint16 mod) {
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<UINT>('A' + (sym - SDLK_a));
    // Taken by place, because on some layouts the top row types signs unless Shift is held: the
    // French '&' key still gives '1'.
    if (scan >= SDL_SCANCODE_1 && scan <= SDL_SCANCODE_9)
        return static_cast<UINT>('1' + (scan - SDL_SCANCODE_1));
    // SDL places 0 after 9 in its scancodes, so it falls outside the range above.
    if (scan == SDL_SCANCODE_0)
        return '0';
    // On a Russian layout the key at the A position has symbol 0x444, above 0x7E, and so gives
    // 'A'.
    if (scan >= SDL_SCANCODE_A && scan <= SDL_SCANCODE_Z && (sym < 0x20 || sym > 0x7E))
        // A letter key that types something outside ASCII (a 'ç' key, say):
        // named by its place.
        return static_cast<UINT>('A' + (scan - SDL_SCANCODE_A));
    // Both numberings are consecutive: F5 is VK_F1 + 4.
    if (scan >= SDL_SCANCODE_F1 && scan <= SDL_SCANCODE_F12)
        return VK_F1 + static_cast<UINT>(scan - SDL_SCANCODE_F1);
    // Num Lock is read from the modifiers passed in, so the result fits the state at the time of
    // the event.
    if (UINT k = keypad(scan, (mod & KMOD_NUM) != 0))
        return k;
    switch (scan) {
    case SDL_SCANCODE_RETURN:
        return VK_RETURN;
    case SDL_SCANCODE_ESCAPE:
        return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE:
        return VK_BACK;
    case SDL_SCANCODE_TAB:
        return VK_TAB;
    case SDL_SCANCODE_SPACE:
        return VK_SPACE;
    // Left and right modifier keys share one code, so the caller cannot tell the sides apart from
    // the result.
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return VK_SHIFT;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return VK_CONTROL;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return VK_MENU;
    case SDL_SCANCODE_LEFT:
        return VK_LEFT;
    case SDL_SCANCODE_RIGHT:
        return VK_RIGHT;
    case SDL_SCANCODE_UP:
        return VK_UP;
    case SDL_SCANCODE_DOWN:
        return VK_DOWN;
    case SDL_SCANCODE_HOME:
        return VK_HOME;
    case SDL_SCANCODE_END:
        return VK_END;
    case SDL_SCANCODE_PAGEUP:
        return VK_PRIOR;
    case SDL_SCANCODE_PAGEDOWN:
        return VK_NEXT;
    case SDL_SCANCODE_INSERT:
        return VK_INSERT;
    case SDL_SCANCODE_DELETE:
        return VK_DELETE;
    case SDL_SCANCODE_PAUSE:
        return kVkPause;
    case SDL_SCANCODE_CAPSLOCK:
        return kVkCapital;
    case SDL_SCANCODE_PRINTSCREEN:
        return kVkSnapshot;
    case SDL_SCANCODE_NUMLOCKCLEAR:
        return kVkNumLock;
    case SDL_SCANCODE_SCROLLLOCK:
        return kVkScroll;
    // Punctuation keys go by place as well: the key right of L gives kVkOem1 whatever the layout
    // prints on it.
    case SDL_SCANCODE_SEMICOLON:
        return kVkOem1;
    case SDL_SCANCODE_EQUALS:
        return kVkOemPlus;
    case SDL_SCANCODE_COMMA:
        return kVkOemComma;
    case SDL_SCANCODE_MINUS:
        return kVkOemMinus;
    case SDL_SCANCODE_PERIOD:
        return kVkOemPeriod;
    case SDL_SCANCODE_SLASH:
        return kVkOem2;
    case SDL_SCANCODE_GRAVE:
        return kVkOem3;
    case SDL_SCANCODE_LEFTBRACKET:
        return kVkOem4;
    case SDL_SCANCODE_BACKSLASH:
        return kVkOem5;
    case SDL_SCANCODE_RIGHTBRACKET:
        return kVkOem6;
    case SDL_SCANCODE_APOSTROPHE:
        return kVkOem7;
    case SDL_SCANCODE_NONUSBACKSLASH:
        return kVkOem102;
    default:
        return 0;
    }
}

// Returns one byte for each character kept, so the result can be shorter than the input and is
// empty when nothing is representable.
std::string typedChars(std::string_view utf8) {
    std::string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        // One UTF-8 sequence at a time, so one unknown character loses only itself.
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so 2 bytes; 0xE2 >> 4 is 0xE,
        // so 3. A stray continuation byte counts as 1, so the scan still moves on.
        std::size_t n = lead < 0x80           ? 1
                        : (lead >> 5) == 0x6  ? 2
                        : (lead >> 4) == 0xE  ? 3
                        : (lead >> 3) == 0x1E ? 4
                                              : 1;
        // A sequence cut off at the end of the text is shortened to the bytes that are there.
        n = std::min(n, utf8.size() - i);
        // The bytes C3 A9 become the single byte E9, and E2 82 AC, the euro sign, becomes 80.
        auto c = platform::rtl::utf8ToCp1252(utf8.substr(i, n));
        i += n;
        if (!c || c->size() != 1)
            continue;
        const auto b = static_cast<unsigned char>((*c)[0]);
        // Control characters are left out because they come from the key downs; passing them here
        // would deliver them twice.
        if (b < 0x20 || b == 0x7F)
            continue;
        out += static_cast<char>(b);
    }
    return out;
}

} // namespace platform::backend::sdl

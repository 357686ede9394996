// Keys and typed text of the SDL backend as the window system gets them.

#include "platform/backend/sdl/keymap.h"
#include "platform/win/styles.h"

#include <gtest/gtest.h>

using platform::backend::sdl::typedChars;
using platform::backend::sdl::virtualKey;

// Rows pair a symbol (what the layout puts on the key) with a scancode (where the key sits),
// because the expected code may come from either. The symbol 0xE7 appears twice: on the
// semicolon's place it gives 0xBA, on the L place it gives 'L'. Keypad 7 likewise gives 0x67 or
// VK_HOME, depending on KMOD_NUM alone.
TEST(SdlKeys, VirtualKeysFromLayoutAndPlace) {
    struct Case {
        const char* what;
        SDL_Keycode sym;
        SDL_Scancode scan;
        Uint16 mod;
        UINT vk;
    };
    const Case cases[] = {
        {"letter by layout (AZERTY 'a' on the Q place)", SDLK_a, SDL_SCANCODE_Q, 0, 'A'},
        {"digit by place (AZERTY '&')", SDLK_AMPERSAND, SDL_SCANCODE_1, 0, '1'},
        {"zero", SDLK_0, SDL_SCANCODE_0, 0, '0'},
        {"a cedilla key is its place's punctuation code", 0xE7, SDL_SCANCODE_SEMICOLON, 0, 0xBA},
        {"a non-ASCII letter on a letter place", 0xE7, SDL_SCANCODE_L, 0, 'L'},
        {"function key", SDLK_F5, SDL_SCANCODE_F5, 0, VK_F1 + 4},
        {"right shift is shift", SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0, VK_SHIFT},
        {"right control is control", SDLK_RCTRL, SDL_SCANCODE_RCTRL, 0, VK_CONTROL},
        {"keypad digit with Num Lock", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, 0x67},
        {"keypad digit without Num Lock", SDLK_KP_7, SDL_SCANCODE_KP_7, 0, VK_HOME},
        {"keypad 0 without Num Lock", SDLK_KP_0, SDL_SCANCODE_KP_0, 0, VK_INSERT},
        {"keypad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, VK_RETURN},
        {"delete", SDLK_DELETE, SDL_SCANCODE_DELETE, 0, VK_DELETE},
        {"page down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0, VK_NEXT},
        {"unknown key", SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY, 0, 0},
    };
    // The row's text goes into the failure message, since the codes alone would not tell which key
    // was wrong.
    for (const Case& c : cases)
        EXPECT_EQ(virtualKey(c.sym, c.scan, c.mod), c.vk) << c.what;
}

// Input is UTF-8, output one Windows-1252 byte per character: E2 82 AC, the euro sign, becomes
// 0x80. The literals are split before "b" because b is a hex digit and would be read as part of
// the escape.
TEST(SdlKeys, TypedTextBecomesCodePageBytes) {
    // Characters of the code page pass, others and control characters drop
    // one by one without taking their neighbours along.
    EXPECT_EQ(typedChars("a\xC3\xA7\xE2\x82\xAC"
                         "b"),
              "a\xE7\x80"
              "b");
    // A well-formed four-byte character outside the code page must vanish whole, leaving no byte
    // behind.
    EXPECT_EQ(typedChars("x\xF0\x9F\x98\x80y"), "xy");
    EXPECT_EQ(typedChars("\x01\t\x7F"
                         "z"),
              "z");
    EXPECT_EQ(typedChars("\xC3"), "");           // cut sequence
    EXPECT_EQ(typedChars("\xA7q"), "q");         // stray continuation byte
    EXPECT_EQ(typedChars("\xC3\xA3o"), "\xE3o"); // "ão"
}

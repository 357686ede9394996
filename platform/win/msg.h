#pragma once
// The queued message record and the word helpers of message parameters.

#include "platform/types.h"

#include <memory>
#include <string>

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    POINT pt;
    // The queue's own copy of a text posted with PostTextMessage; lParam
    // points into it. Shared by the copies of the record, so it lives until
    // the last one (the loop's, kept until its dispatch has returned) goes.
    std::shared_ptr<const std::string> text;
};

// Messages of the window system beyond those the system code names.
enum : UINT {
    WM_SETREDRAW = 0x000B,
    WM_SETTEXT = 0x000C,
    WM_GETTEXT = 0x000D,
    WM_GETTEXTLENGTH = 0x000E,
    WM_NCDESTROY = 0x0082,
    WM_GETDLGCODE = 0x0087,
    WM_SETFONT = 0x0030,
    WM_GETFONT = 0x0031,
    WM_NEXTDLGCTL = 0x0028,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_KEYFIRST = 0x0100,
    WM_KEYLAST = 0x0108,
    WM_MOUSEFIRST = 0x0200,
    WM_MOUSELAST = 0x0209,
    DM_GETDEFID = WM_USER + 0,
};

constexpr WORD LOWORD(std::uintptr_t v) {
    return static_cast<WORD>(v & 0xFFFF);
}
constexpr WORD HIWORD(std::uintptr_t v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) {
    return static_cast<WPARAM>(lo) | (static_cast<WPARAM>(hi) << 16);
}
// Mouse positions travel as two signed 16-bit words.
constexpr LPARAM MAKELPARAM(int lo, int hi) {
    return static_cast<LPARAM>(static_cast<std::uint32_t>(static_cast<WORD>(lo)) |
                               (static_cast<std::uint32_t>(static_cast<WORD>(hi)) << 16));
}
constexpr int GET_X_LPARAM(LPARAM l) {
    return static_cast<std::int16_t>(l & 0xFFFF);
}
constexpr int GET_Y_LPARAM(LPARAM l) {
    return static_cast<std::int16_t>((l >> 16) & 0xFFFF);
}

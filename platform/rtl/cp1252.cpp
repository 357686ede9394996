#include "platform/rtl/cp1252.h"

#include <cstdint>

namespace platform::rtl {
namespace {

// Code points of bytes 0x80..0x9F; 0 where the code page has no character.
constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Three bytes are enough, because the largest code point in kHigh is 0x2122. For example, 0x20AC
// becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Code points 0x80..0x9F give -1, since kHigh holds none of them. 0x20AC is found at index 0 and
// gives 0x80.
int toByte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] != 0 && kHigh[i] == c)
            return 0x80 + i;
    }
    return -1;
}

} // namespace

Result<std::string> cp1252ToUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        auto b = static_cast<unsigned char>(ch);
        char32_t c = b;
        if (b >= 0x80 && b < 0xA0) {
            c = kHigh[b - 0x80];
            if (c == 0)
                return fail("byte with no Windows-1252 character");
        }
        appendUtf8(out, c);
    }
    return out;
}

Result<std::string> utf8ToCp1252(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        char32_t c;
        std::size_t len;
        if (b < 0x80) {
            c = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            len = 4;
        } else {
            return fail("invalid UTF-8");
        }
        // Catches a sequence cut short by the end of the string before the loop below reads past
        // it.
        if (i + len > s.size())
            return fail("invalid UTF-8");
        for (std::size_t k = 1; k < len; ++k) {
            auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80)
                return fail("invalid UTF-8");
            c = (c << 6) | (cb & 0x3F);
        }
        // Overlong forms would let two spellings name one file.
        constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        // For example, C1 81 decodes to 0x41, which is below the two-byte minimum 0x80, so it is
        // refused.
        if (c < kMin[len])
            return fail("invalid UTF-8");
        int byte = toByte(c);
        if (byte < 0)
            return fail("character outside Windows-1252");
        out += static_cast<char>(byte);
        i += len;
    }
    return out;
}

std::string utf8FromAnsi(std::string_view cp1252) {
    if (auto whole = cp1252ToUtf8(cp1252)) {
        return std::move(*whole);
    }
    std::string out;
    for (char c : cp1252) {
        auto one = cp1252ToUtf8(std::string_view(&c, 1));
        out += one ? *one : std::string("?");
    }
    return out;
}

std::string ansiFromUtf8(std::string_view utf8) {
    if (auto whole = utf8ToCp1252(utf8)) {
        return std::move(*whole);
    }
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (i + n > utf8.size()) {
            n = 1;
        }
        auto one = utf8ToCp1252(utf8.substr(i, n));
        out += one ? *one : std::string("?");
        i += n;
    }
    return out;
}

} // namespace platform::rtl

/*
 * Turns the text description of a set of polygons into a TContArray. getParContour checks the
 * outer frame and hands each contour's body to readContour, which takes its numbers through
 * coordinate. The reading functions share `pos` and move it forward as they go; a fault leaves it
 * where reading stopped. Unfinished sets and contours are held by unique_ptr, so an early return
 * deletes them.
 */
#include "screenlib/base/contour.h"
#include "screenlib/base/parser.h"

#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>

namespace {
bool sameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// A coordinate word: decimal, or hexadecimal after "0x", with a leading '-'
// allowed; it must fit 16 bits.
bool coordinate(std::string_view w, int& out) {
    bool neg = false;
    if (!w.empty() && w[0] == '-') {
        neg = true;
        w.remove_prefix(1);
    }
    int base = 10;
    // For "-0x10" the sign is already gone, the prefix goes here and "10" in base 16 ends as -16.
    // A bare "0x" is too short for this branch and fails below as a decimal.
    if (w.size() > 2 && w[0] == '0' && (w[1] == 'x' || w[1] == 'X')) {
        base = 16;
        w.remove_prefix(2);
    }
    if (w.empty())
        return false;
    long v = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v, base);
    // from_chars stops at the first character that is no digit, so "12a" is refused because p
    // falls short of the end.
    if (ec != std::errc() || p != w.data() + w.size())
        return false;
    v = neg ? -v : v;
    // "0xFFFF" is 65535 here and is refused, not wrapped to -1.
    if (v < -32768 || v > 32767)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool expect(const char* text, int& pos, const char* what) {
    return std::strcmp(getWord(text, pos, true), what) == 0;
}

// One contour after its 'C': '{' then x, y pairs (separated by commas or
// blanks) and '}'.
bool readContour(const char* text, int& pos, TMyContour& c) {
    if (!expect(text, pos, "{"))
        return false;
    for (;;) {
        const char ch = skipWhite(text, pos);
        if (ch == '}') {
            ++pos;
            return true;
        }
        if (ch == ',') {
            ++pos;
            continue;
        }
        int x = 0, y = 0;
        if (!coordinate(getWord(text, pos, true), x))
            return false;
        if (skipWhite(text, pos) == ',')
            ++pos;
        // With "{ 1, 2, 3 }" the 3 is taken as an x and the closing brace lands here as its y,
        // which is how an odd number of coordinates fails.
        if (!coordinate(getWord(text, pos, true), y))
            return false;
        c.addPoint(TPoint(x, y));
    }
}
} // namespace

TContArray* getParContour(const char* text, int& pos, int& error) {
    // Set first, so that each early return below reports a fault unless it clears this itself.
    error = 1;
    const std::string first = getWord(text, pos, true);
    if (first.empty())
        return nullptr;
    // Null with error 0 means "no contour", so a caller must test `error` and not the pointer.
    if (first[0] == '0') {
        error = 0;
        skipParam(text, pos);
        return nullptr;
    }
    if (!sameNoCase(first, "CONT") || !expect(text, pos, "{"))
        return nullptr;
    auto set = std::make_unique<TContArray>();
    for (;;) {
        const std::string w = getWord(text, pos, true);
        if (w == "}")
            break;
        if (w == ",")
            continue;
        if (!sameNoCase(w, "C"))
            return nullptr;
        auto c = std::make_unique<TMyContour>();
        if (!readContour(text, pos, *c))
            return nullptr;
        set->addNewCont(c.release());
    }
    if (set->count() == 0)
        return nullptr;
    // Contains turns away points outside the rectangle, so it is computed once all contours are
    // in.
    set->GetRect();
    skipParam(text, pos);
    error = 0;
    return set.release();
}

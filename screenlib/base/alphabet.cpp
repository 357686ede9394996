#include "screenlib/base/alphabet.h"

#include "platform/rtl/file.h"

#include <cstring>

TAlphabetical::TAlphabetical(const char* path) {
    setLine({});
    if (!path || !*path)
        return;
    // Only the first line counts, and an alphabet holds each of the 256
    // characters at most once: the first 64 KiB are more than enough, and a
    // huge file costs no more than that.
    auto bytes = platform::rtl::readFileStart(path, kReadLimit);
    if (bytes)
        setLine(*bytes);
}

TAlphabetical TAlphabetical::fromText(std::string_view line) {
    TAlphabetical a;
    a.setLine(line);
    return a;
}

void TAlphabetical::setLine(std::string_view bytes) {
    const std::size_t cr = bytes.find('\r');
    bytes = bytes.substr(0, cr == std::string_view::npos ? bytes.size() : cr);
    // A NUL ends the line as it would end the text.
    const std::size_t nul = bytes.find('\0');
    if (nul != std::string_view::npos)
        bytes = bytes.substr(0, nul);
    alphabet_.assign(bytes);
    for (auto& r : rank_)
        r = -1;
    // Runs from the end so that the first of repeated characters wins: in "ABA", A gets 2 and then
    // 0. Positions are capped to fit the 16-bit rank.
    for (std::size_t i = alphabet_.size(); i-- > 0;)
        rank_[static_cast<unsigned char>(alphabet_[i])] = static_cast<std::int16_t>(i < 0x7FFF ? i : 0x7FFF);
}

int TAlphabetical::getSmeSymbol(char c) const {
    return rank_[static_cast<unsigned char>(c)];
}

int TAlphabetical::compstring(const char* a, const char* b) const {
    if (!a)
        a = "";
    if (!b)
        b = "";
    const std::size_t la = std::strlen(a), lb = std::strlen(b);
    const std::size_t n = la < lb ? la : lb;
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i])
            continue;
        const int d = getSmeSymbol(a[i]) - getSmeSymbol(b[i]);
        if (d != 0)
            return d;
        return static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
    }
    if (la == lb)
        return 0;
    // Equal up to the shorter length, so the shorter text goes first: "AB" before "ABC".
    return la < lb ? -1 : 1;
}

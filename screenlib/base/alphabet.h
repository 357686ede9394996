#pragma once
// The collation alphabet: the product's own order of characters, read from the
// first line of the alphabet file, by which land and city names are sorted.

#include <cstdint>
#include <string>
#include <string_view>

class TAlphabetical {
public:
    // How much of the alphabet file is read at most; the rest is ignored.
    static constexpr std::size_t kReadLimit = 65536;

    // Reads the alphabet from `path` (a DOS path). A missing or empty file
    // leaves no alphabet.
    explicit TAlphabetical(const char* path);
    // An alphabet given directly (for callers that already hold the line).
    static TAlphabetical fromText(std::string_view line);

    bool hasAlphabet() const { return !alphabet_.empty(); }
    std::size_t length() const { return alphabet_.size(); }
    const std::string& alphabet() const { return alphabet_; }

    // Position of the first occurrence of c, or -1 when c is not in the
    // alphabet (or there is none).
    int getSmeSymbol(char c) const;

    // Negative when a sorts before b, 0 when equal, positive otherwise.
    // Characters are ranked by their alphabet position, characters outside
    // the alphabet before all others. Where two different characters have the
    // same rank (both outside the alphabet) their byte values decide, so the
    // order is a strict total order and, without an alphabet, plain byte order.
    int compstring(const char* a, const char* b) const;

private:
    TAlphabetical() = default;
    void setLine(std::string_view bytes);

    std::string alphabet_;
    std::int16_t rank_[256];
};

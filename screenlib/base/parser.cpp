/*
 * Reads words, numbers, angles, quoted strings and string lists from a text by moving the caller's
 * position through it. The parameter functions scan with readWord, which leaves a run of word
 * characters, or one other character, in wordBuf. The integer functions then test a copy with
 * isNumberWord and hand it to a converter that must use up the whole word, while angles go through
 * a stricter decimal converter. skipParam moves on to the next parameter, so calls made one after
 * another walk along a comma-separated list.
 */
#include "screenlib/base/parser.h"

#include "platform/rtl/file.h"
#include "platform/rtl/path.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kMaxWord = 3999;
constexpr std::size_t kMaxString = 1023;
constexpr std::size_t kMaxDecimalDigits = 9; // keeps degrees x 60 in range

// getParStr reads through wordBuf and beforeBuf before it has a result to keep, so that result
// gets a buffer of its own.
std::string wordBuf, beforeBuf, paramBuf;

// A position the functions may use: inside the text or at its end.
bool valid(const char* text, int pos) {
    // A position equal to the length is accepted, since the functions then read the terminator and
    // stop. The whole text is measured on each call, however short the move.
    return text && pos >= 0 && static_cast<std::size_t>(pos) <= std::strlen(text);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The next word into wordBuf. `tooLong` tells a word that was passed over
// because it exceeds the limit (the buffer is then empty).
const char* readWord(const char* text, int& pos, bool skipBlanks, bool& tooLong) {
    tooLong = false;
    wordBuf.clear();
    if (!valid(text, pos))
        return wordBuf.c_str();
    if (skipBlanks)
        skipWhite(text, pos);
    const int start = pos;
    if (text[pos] == '\0')
        return wordBuf.c_str();
    // Punctuation such as '"', '{' or '.' comes back as a one-character word and is consumed, so
    // the callers can test for it with a plain comparison.
    if (!isWordChar(text[pos])) {
        wordBuf.assign(1, text[pos++]);
        return wordBuf.c_str();
    }
    skipWordChars(text, pos);
    const auto len = static_cast<std::size_t>(pos - start);
    if (len > kMaxWord)
        tooLong = true;
    else
        wordBuf.assign(text + start, len);
    return wordBuf.c_str();
}

bool equalsNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 32);
        if (x != y)
            return false;
    }
    // The loop stops at the end of the shorter text, so "ab" against "abc" fails here.
    return *a == *b;
}

// C conversion with an automatic base that must take the whole word.
bool convertSigned(const char* w, long long& out) {
    if (!*w)
        return false;
    char* end = nullptr;
    errno = 0;
    // Base 0 reads "0x1F" as 31 and "010" as 8. A word such as "1F" passes isNumberWord but stops
    // at the 'F' here and is refused; a lone "-" converts nothing and is refused too.
    out = std::strtoll(w, &end, 0);
    if (*end != '\0')
        return false;
    // The values of a 32-bit long, saturating as its conversion did.
    if (errno == ERANGE || out > 0x7FFFFFFFLL)
        out = out < 0 ? -0x80000000LL : 0x7FFFFFFFLL;
    else if (out < -0x80000000LL)
        out = -0x80000000LL;
    return true;
}

bool convertUnsigned(const char* w, std::uint32_t& out) {
    // strtoull would accept a sign itself, so one '-' is taken off first and a second sign
    // refused. "-1" has magnitude 1 and wraps to 0xFFFFFFFF; a magnitude beyond 32 bits gives
    // 0xFFFFFFFF with either sign.
    const bool neg = *w == '-';
    const char* digits = w + (neg ? 1 : 0);
    if (!*digits || *digits == '-' || *digits == '+')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long mag = std::strtoull(digits, &end, 0);
    if (*end != '\0')
        return false;
    if (errno == ERANGE || mag > 0xFFFFFFFFull)
        out = 0xFFFFFFFFu;
    else
        out = neg ? static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(mag))
                  : static_cast<std::uint32_t>(mag);
    return true;
}

// Degrees and minutes are decimal whatever their leading zeros.
bool convertDecimal(const char* w, long& out) {
    // "08" gives 8 here, while a base of 0 would take it as octal and stop at the 8.
    const std::size_t n = std::strlen(w);
    if (n == 0 || n > kMaxDecimalDigits)
        return false;
    out = 0;
    for (const char* p = w; *p; ++p) {
        if (*p < '0' || *p > '9')
            return false;
        out = out * 10 + (*p - '0');
    }
    return true;
}

} // namespace

bool isWordChar(char c) {
    return isLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool isWord(const char* s) {
    if (!s)
        return false;
    // An empty text has no character that could fail, so it counts as a word.
    for (; *s; ++s)
        if (!isWordChar(*s))
            return false;
    return true;
}

bool isNumberWord(const char* w) {
    if (!w)
        return false;
    // What stands before the marker is not checked, so "zzx1" passes, as does an empty text; the
    // converters refuse both. In "-0x1F" the 'x' is found before the '-' is looked for, and just
    // "1F" is tested.
    const char* after = std::strchr(w, 'x');
    if (!after)
        after = std::strchr(w, 'X');
    if (!after)
        after = std::strchr(w, '-');
    after = after ? after + 1 : w;
    for (; *after; ++after)
        if (!isHex(*after))
            return false;
    return true;
}

char skipWhite(const char* text, int& pos) {
    // To the caller, a null text or a position out of range looks like the end of the text.
    if (!valid(text, pos))
        return '\0';
    while (isBlank(text[pos]))
        ++pos;
    return text[pos];
}

void skipWordChars(const char* text, int& pos) {
    if (!valid(text, pos))
        return;
    while (text[pos] && isWordChar(text[pos]))
        ++pos;
}

void skipLetters(const char* text, int& pos) {
    if (!valid(text, pos))
        return;
    while (isLetter(text[pos]))
        ++pos;
}

void skipToChar(const char* text, int& pos, char c) {
    if (!valid(text, pos))
        return;
    while (text[pos] && text[pos] != c)
        ++pos;
}

void skipParam(const char* text, int& pos) {
    if (!valid(text, pos))
        return;
    while (text[pos] && text[pos] != ',' && text[pos] != '}')
        ++pos;
    if (text[pos] == ',')
        ++pos;
}

const char* getWord(const char* text, int& pos, bool skipBlanks) {
    bool tooLong = false;
    return readWord(text, pos, skipBlanks, tooLong);
}

const char* getStrBefore(const char* text, int& pos, char c) {
    if (!valid(text, pos))
        return nullptr;
    const char* found = std::strchr(text + pos, c);
    // strchr finds the terminator when asked for '\0'; accepting that would move pos beyond the
    // end of the text.
    if (!found || c == '\0')
        return nullptr;
    const auto len = static_cast<std::size_t>(found - (text + pos));
    if (len > kMaxString)
        return nullptr;
    beforeBuf.assign(text + pos, len);
    pos += static_cast<int>(len) + 1;
    return beforeBuf.c_str();
}

const char* getParStr(const char* text, int& pos, int& error) {
    error = 0;
    bool tooLong = false;
    // The opening quote arrives as a one-character word, and the text up to the next quote is
    // taken as it is, commas and blanks included. From `"a, b", 5` the result is `a, b` and pos
    // ends after the second comma. An empty quoted text gives null with error 0, just like the
    // word "0".
    const char* w = readWord(text, pos, true, tooLong);
    if (!*w && !tooLong)
        return nullptr; // the end of the text: nothing, and no move
    const char* result = nullptr;
    if (tooLong) {
        error = 1;
    } else if (w[0] == '"') {
        const char* s = getStrBefore(text, pos, '"');
        if (!s) {
            error = 1;
        } else if (*s) {
            paramBuf = s;
            result = paramBuf.c_str();
        }
    } else if (w[0] != '0') {
        error = 1;
    }
    skipParam(text, pos);
    return result;
}

std::int16_t getParInt(const char* text, int& pos, int& error) {
    // The flag stays 1 until the conversion has succeeded, so the early return needs no code of
    // its own to report a malformed parameter.
    error = 1;
    bool tooLong = false;
    paramBuf = readWord(text, pos, true, tooLong);
    // Moving on before the conversion brings pos to the next parameter even when this number is
    // malformed.
    skipParam(text, pos);
    long long v = 0;
    if (tooLong || !isNumberWord(paramBuf.c_str()) || !convertSigned(paramBuf.c_str(), v))
        return 0;
    error = 0;
    // Keeps the low 16 bits: 70000 gives 4464, and 0xFFFF gives -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(v) & 0xFFFF));
}

std::uint32_t getParLong(const char* text, int& pos, int& error) {
    error = 1;
    bool tooLong = false;
    paramBuf = readWord(text, pos, true, tooLong);
    skipParam(text, pos);
    std::uint32_t v = 0;
    if (tooLong || !isNumberWord(paramBuf.c_str()) || !convertUnsigned(paramBuf.c_str(), v))
        return 0;
    error = 0;
    return v;
}

std::int16_t getParCoord(const char* text, int& pos, int& error) {
    error = 1;
    if (!valid(text, pos))
        return 0;
    bool negative = false;
    // '-' is a word character and convertDecimal takes digits only, so the sign is removed before
    // the word is read. Holding it in a flag also keeps "-0.30" negative (-30), which a sign on
    // zero degrees could not do.
    if (skipWhite(text, pos) == '-') {
        negative = true;
        ++pos;
    }
    bool tooLong = false;
    paramBuf = readWord(text, pos, true, tooLong);
    // The '.' ends the first word and must follow it directly. The early returns leave pos where
    // reading stopped; skipParam runs only on success.
    if (text[pos] != '.')
        return 0;
    long degrees = 0, minutes = 0;
    if (tooLong || !convertDecimal(paramBuf.c_str(), degrees))
        return 0;
    ++pos;
    paramBuf = readWord(text, pos, true, tooLong);
    if (tooLong || !convertDecimal(paramBuf.c_str(), minutes))
        return 0;
    // "-12.30" gives 12 * 60 + 30 = 750, then -750. The minutes are a whole number, not a
    // fraction, so "12.5" gives 725.
    long v = degrees * 60 + minutes;
    if (negative)
        v = -v;
    error = 0;
    skipParam(text, pos);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned long>(v) & 0xFFFF));
}

std::vector<std::string> getParStringList(const char* text, int& pos, int& error, const char* keyword) {
    // With the keyword "keys", the text `keys { "a", 0, "b" }, 5` gives "a" and "b" and leaves pos
    // just before the blank in front of 5.
    error = 0;
    std::vector<std::string> list;
    if (skipWhite(text, pos) == '\0')
        return list;
    bool tooLong = false;
    std::string w = readWord(text, pos, true, tooLong);
    if (!tooLong && w[0] == '0') {
        skipParam(text, pos);
        return list;
    }
    if (tooLong || !keyword || !equalsNoCase(w.c_str(), keyword)) {
        error = 1;
        return list;
    }
    if (std::strcmp(readWord(text, pos, true, tooLong), "{") != 0) {
        error = 1;
        return list;
    }
    list.reserve(20);
    // getParStr passes the comma after an item but stops before '}', so each round starts at the
    // next item or at the end of the list. Items that are 0 or an empty quoted text give null and
    // add nothing.
    for (char c = skipWhite(text, pos); c != '}' && c != '\0'; c = skipWhite(text, pos)) {
        const int before = pos;
        if (const char* s = getParStr(text, pos, error))
            list.emplace_back(s);
        if (pos == before) { // cannot happen with the rules above; never loop in place
            error = 1;
            break;
        }
    }
    // A text that ends before the brace yields "" here and sets the flag; the strings read so far
    // are still returned.
    if (std::strcmp(readWord(text, pos, true, tooLong), "}") != 0)
        error = 1;
    if (!error)
        skipParam(text, pos);
    // A new vector gives up the room reserved above.
    if (list.empty())
        return {};
    return list;
}

void setPTuNull(char* text) {
    if (!text)
        return;
    // Tabs are left alone; " 7" becomes "07".
    for (; *text; ++text)
        if (*text == ' ')
            *text = '0';
}

const char* replaceExt(const char* path, const char* extension) {
    // A null path or extension counts as an empty text.
    const auto p = platform::rtl::splitPath(path ? path : "");
    paramBuf = p.drive + p.dir + p.name + (extension ? extension : "");
    return paramBuf.c_str();
}

bool fileExists(const char* path) {
    return path && platform::rtl::fileStatus(path).ok();
}

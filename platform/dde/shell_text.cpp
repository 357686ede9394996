/*
 * Converts titles between the two encodings and turns them into file-name parts and XML text. Both
 * conversions try the whole text first and go piece by piece only when that fails, so one bad
 * character costs a '?' and not the rest of the text.
 */
#include "platform/dde/shell_text.h"

#include "platform/rtl/cp1252.h"

namespace platform::dde {

std::string utf8FromAnsi(std::string_view cp1252) {
    if (auto whole = rtl::cp1252ToUtf8(cp1252)) {
        return std::move(*whole);
    }
    std::string out;
    for (char c : cp1252) {
        auto one = rtl::cp1252ToUtf8(std::string_view(&c, 1));
        out += one ? *one : std::string("?");
    }
    return out;
}

std::string ansiFromUtf8(std::string_view utf8) {
    if (auto whole = rtl::utf8ToCp1252(utf8)) {
        return std::move(*whole);
    }
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells the length of the sequence. A stray continuation byte (0x80 to 0xBF)
        // counts as one, so the loop moves forward on broken input too.
        std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // A sequence cut off by the end of the text is taken byte by byte, which keeps i within
        // the text.
        if (i + n > utf8.size()) {
            n = 1;
        }
        auto one = rtl::utf8ToCp1252(utf8.substr(i, n));
        out += one ? *one : std::string("?");
        i += n;
    }
    return out;
}

// "Mr. X & Co." becomes "mr-x-co": a run of other characters is only remembered, and its dash is
// written when a letter or digit follows.
std::string fileNamePart(std::string_view cp1252, std::string_view fallback) {
    // Base letters of 0xC0..0xFF; '-' for the two signs among them.
    static constexpr std::string_view kFold = "aaaaaaaceeeeiiiidnooooo-ouuuuyts"
                                              "aaaaaaaceeeeiiiidnooooo-ouuuuyty";
    constexpr std::size_t kMaxLength = 48;
    std::string out;
    bool pendingDash = false;
    for (char ch : cp1252) {
        const auto c = static_cast<unsigned char>(ch);
        char base = 0;
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            base = static_cast<char>(c);
        } else if (c >= 'A' && c <= 'Z') {
            base = static_cast<char>(c - 'A' + 'a');
        } else if (c >= 0xC0) {
            base = kFold[c - 0xC0];
        }
        if (base == 0 || base == '-') {
            pendingDash = !out.empty();
            continue;
        }
        // A dash goes in only with room for a character after it, so the result cannot end in one.
        // At 47 characters the dash is left out and the letter takes the last place.
        if (pendingDash && out.size() + 1 < kMaxLength) {
            out.push_back('-');
        }
        pendingDash = false;
        if (out.size() < kMaxLength) {
            out.push_back(base);
        }
    }
    return out.empty() ? std::string(fallback) : out;
}

std::string xmlEscape(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

} // namespace platform::dde

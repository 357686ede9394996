#include "platform/dde/shell_text.h"

namespace platform::dde {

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

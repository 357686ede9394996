#pragma once
// Text helpers of the menu shell: Windows-1252 and UTF-8 without failing, and
// file-name parts made from titles.

#include <string>
#include <string_view>

namespace platform::dde {

// Bytes with no mapping become '?'.
std::string utf8FromAnsi(std::string_view cp1252);
// Characters with no Windows-1252 form, and broken sequences, become '?'.
std::string ansiFromUtf8(std::string_view utf8);

// Lower-case ASCII letters and digits of a title, accents dropped, other runs
// of characters as one '-', at most 48 characters; `fallback` when nothing is
// left.
std::string fileNamePart(std::string_view cp1252, std::string_view fallback);

// Quotes a text for XML character data and attributes.
std::string xmlEscape(std::string_view text);

} // namespace platform::dde

#pragma once
// Text helpers of the menu shell: file-name parts made from titles, and XML
// quoting.

#include <string>
#include <string_view>

namespace platform::dde {

// Lower-case ASCII letters and digits of a title, accents dropped, other runs
// of characters as one '-', at most 48 characters; `fallback` when nothing is
// left.
std::string fileNamePart(std::string_view cp1252, std::string_view fallback);

// Quotes a text for XML character data and attributes.
std::string xmlEscape(std::string_view text);

} // namespace platform::dde

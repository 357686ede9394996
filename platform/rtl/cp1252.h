#pragma once
// Windows-1252 <-> UTF-8 at the edge to Linux. Bytes 0x81, 0x8D, 0x8F, 0x90
// and 0x9D have no character: the strict forms (file names) fail on them and
// on characters outside the code page; the tolerant forms (titles, clipboard,
// desktop files) put '?' in their place.

#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform::rtl {

Result<std::string> cp1252ToUtf8(std::string_view s);
Result<std::string> utf8ToCp1252(std::string_view s);

// Bytes with no mapping become '?'.
std::string utf8FromAnsi(std::string_view cp1252);
// Characters with no Windows-1252 form, and broken sequences, become '?'.
std::string ansiFromUtf8(std::string_view utf8);

} // namespace platform::rtl

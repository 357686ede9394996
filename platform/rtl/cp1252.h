#pragma once
// Windows-1252 <-> UTF-8, for names that cross to Linux. Bytes 0x81, 0x8D,
// 0x8F, 0x90 and 0x9D have no character, so they, and characters outside
// the code page, fail.

#include <string>
#include <string_view>

#include "platform/result.h"

namespace platform::rtl {

Result<std::string> cp1252ToUtf8(std::string_view s);
Result<std::string> utf8ToCp1252(std::string_view s);

} // namespace platform::rtl

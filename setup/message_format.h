#pragma once
// Formatting the install list's messages that take a path or numbers
// ("... %s ...", "... %lu ... %lu ..."). The formats come from a data file,
// so they are never handed to printf: conversions take their arguments in
// order with the argument's own type, missing arguments print nothing, and
// conversions other than d i u x X o s c stay as written. Flags, width and
// precision are honoured; the result has no length limit.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace setup {

using FormatArg = std::variant<std::string_view, std::uint64_t>;

std::string formatMessage(std::string_view format, std::initializer_list<FormatArg> args);

} // namespace setup

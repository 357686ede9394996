#pragma once
// The program-group shell's command language: "[Name(arg,arg)][Name2]".
// An argument in double quotes keeps its commas and brackets; an unquoted one
// loses its surrounding blanks. A command ends at the first ')' followed by
// ']', so unquoted titles may hold brackets of their own.

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace platform::dde {

struct ShellCommand {
    std::string name;              // as written; callers compare without case
    std::vector<std::string> args; // Windows-1252 bytes
};

Result<std::vector<ShellCommand>> parseShellCommands(std::string_view text);

} // namespace platform::dde

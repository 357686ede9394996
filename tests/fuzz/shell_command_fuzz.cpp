// The program-group shell's command parser on arbitrary text. Commands read
// are written again with every argument in quotes and must read back the
// same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dde/shell_command.h"

using platform::dde::ShellCommand;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto commands = platform::dde::parseShellCommands(text);
    if (!commands) {
        if (commands.error().empty())
            __builtin_trap();
        return 0;
    }
    std::string again;
    for (const ShellCommand& c : *commands) {
        if (c.name.empty() || c.name.find_first_of("(]") != std::string::npos)
            __builtin_trap();
        again += "[" + c.name;
        if (!c.args.empty()) {
            again += "(";
            for (std::size_t i = 0; i < c.args.size(); ++i) {
                // Quotes only delimit: an argument never holds one.
                if (c.args[i].find('"') != std::string::npos)
                    __builtin_trap();
                again += (i ? ",\"" : "\"") + c.args[i] + "\"";
            }
            again += ")";
        }
        again += "]";
    }
    auto back = platform::dde::parseShellCommands(again);
    if (!back || back->size() != commands->size())
        __builtin_trap();
    for (std::size_t i = 0; i < back->size(); ++i)
        if ((*back)[i].name != (*commands)[i].name || (*back)[i].args != (*commands)[i].args)
            __builtin_trap();
    return 0;
}

// The desktop-entry reader and the value escapes on arbitrary text: the keys
// read are written again and read back the same; any text survives the
// string escape, and any argument list (the input cut at its zero bytes)
// survives the Exec quoting.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dde/desktop_entry.h"
#include "platform/dde/shell_text.h"
#include "platform/rtl/cp1252.h"

namespace dde = platform::dde;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto keys = dde::readDesktopEntry(text);
    std::vector<std::pair<std::string, std::string>> written;
    for (const auto& [key, value] : keys) {
        if (key.empty() || key.find_first_of("=\n") != std::string::npos || key.front() == '#' ||
            key.front() == '[' || key.front() == ' ' || key.front() == '\t' || key.back() == ' ' ||
            key.back() == '\t' || key.back() == '\r')
            __builtin_trap();
        written.emplace_back(key, dde::escapeValue(value));
    }
    if (dde::readDesktopEntry(dde::writeDesktopEntry(written)) != keys)
        __builtin_trap();

    const std::string escaped = dde::escapeValue(text);
    if (escaped.find_first_of("\n\r\t") != std::string::npos || dde::unescapeValue(escaped) != text)
        __builtin_trap();

    std::vector<std::string> argv;
    for (std::size_t start = 0;;) {
        const std::size_t zero = text.find('\0', start);
        argv.emplace_back(text.substr(start, zero == std::string_view::npos ? zero : zero - start));
        if (zero == std::string_view::npos)
            break;
        start = zero + 1;
    }
    const std::string exec = dde::execValue(argv);
    if (exec.find_first_of("\n\r\t") != std::string::npos || dde::execArguments(exec) != argv)
        __builtin_trap();

    // Windows-1252 to UTF-8 and back keeps every byte that has a character.
    const std::string back = platform::rtl::ansiFromUtf8(platform::rtl::utf8FromAnsi(text));
    if (back.size() != text.size())
        __builtin_trap();
    for (std::size_t i = 0; i < back.size(); ++i)
        if (back[i] != text[i] && back[i] != '?')
            __builtin_trap();
    (void)platform::rtl::ansiFromUtf8(text);
    return 0;
}

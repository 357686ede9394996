// The install list and licence text readers on arbitrary bytes. A list read
// is written again, one marker before each of its sections, and must read
// back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "setup/install_list.h"

namespace {

void section(std::string& out, const char* marker, const std::vector<std::string>& lines) {
    out += marker;
    out += "\r\n";
    for (const std::string& line : lines) {
        out += line;
        out += "\r\n";
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view line : setup::textLines(text)) {
        // Views into the text, before its first zero, never holding a CR.
        if (line.data() < text.data() || line.data() + line.size() > text.data() + text.size() ||
            line.find_first_of(std::string_view("\r\0", 2)) != std::string_view::npos)
            __builtin_trap();
    }
    for (const std::string& line : setup::licenceLines(text))
        if (line.empty() || line.size() > 519)
            __builtin_trap();

    const auto list = setup::InstallList::parse(text);
    if (list.messageCount() != list.messages().size() || list.message(list.messageCount()) != nullptr ||
        !list.text(list.messageCount()).empty())
        __builtin_trap();
    for (std::size_t i = 0; i < list.messageCount(); ++i)
        if (list.message(i) != &list.messages()[i] || list.text(i) != list.messages()[i])
            __builtin_trap();

    std::string again;
    section(again, "++MESSAGES;", list.messages());
    section(again, "++FILES;", list.files());
    section(again, "++SYSFILES;", list.systemFiles());
    again += "++END;\r\n";
    const auto back = setup::InstallList::parse(again);
    if (back.messages() != list.messages() || back.files() != list.files() ||
        back.systemFiles() != list.systemFiles())
        __builtin_trap();
    return 0;
}

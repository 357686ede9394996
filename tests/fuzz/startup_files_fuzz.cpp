// The start-up's settings and message file readers on arbitrary bytes: the
// first byte picks the piece size, so lines are split across pieces too.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "screenlib/screens/mainframe_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::size_t piece = data[0] % 64 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string folder = settingsDataFolder(bytes);
    if (folder.find_first_of("\r\n") != std::string::npos)
        __builtin_trap();
    std::size_t lines = 0;
    MessageLineSplitter split(250, [&](const std::string& line) {
        // A line ends at CR; an LF not right after one is a byte of the line.
        if (line.size() > 250 || line.find('\r') != std::string::npos)
            __builtin_trap();
        const int count = messageCount(line);
        if (count < 0 || count > 32767)
            __builtin_trap();
        return ++lines < 1000;
    });
    for (std::size_t i = 0; i < bytes.size(); i += piece)
        if (!split.feed(bytes.substr(i, piece)))
            break;
    split.finish();
    return 0;
}

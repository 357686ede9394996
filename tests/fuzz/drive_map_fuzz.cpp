// The settings' drive map reader on arbitrary text: a map read is written
// and read back the same, and holds only what the layer's paths rely on.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::DriveMap map = platform::parseDriveMap(text);
    for (const auto& [letter, root] : map) {
        if (letter < 'A' || letter > 'Z' || root.empty() || root[0] != '/' ||
            (root.size() > 1 && root.back() == '/') || root.find(';') != std::string::npos)
            __builtin_trap();
    }
    if (platform::parseDriveMap(platform::formatDriveMap(map)) != map)
        __builtin_trap();
    return 0;
}

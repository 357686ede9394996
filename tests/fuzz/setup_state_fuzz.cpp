// The setup programs' checks of typed folders and install-list entries on
// arbitrary text: a destination accepted is a normal DOS folder that the
// check accepts again unchanged; an entry that stays inside, appended to a
// folder, never leaves it, however the layer reads the path.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/path.h"
#include "setup/setup_state.h"

namespace rtl = platform::rtl;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (auto folder = setup::destinationFromField(text)) {
        const std::string& f = *folder;
        if (f.size() < 3 || f[0] < 'A' || f[0] > 'Z' || f.compare(1, 2, ":\\") != 0 || f.back() != '\\' ||
            f.find(':', 2) != std::string::npos || f.find("\\\\") != std::string::npos ||
            setup::upperAscii(f) != f || setup::destinationFromField(f) != f)
            __builtin_trap();
        // The layer reads it as the same folder: no name is dropped or climbed out of.
        auto abs = rtl::absolutePath(f);
        if (!abs || abs->text() + (abs->parts.empty() ? "" : "\\") != f)
            __builtin_trap();
    }

    if (setup::staysInside(text) && text.find('\0') == std::string_view::npos) {
        auto abs = rtl::absolutePath("F:\\DEST\\" + std::string(text));
        if (!abs || abs->drive != 'F' || abs->parts.empty() || abs->parts[0] != "DEST")
            __builtin_trap();
    }

    const std::string_view name = setup::fileNameOf(text);
    if (name.find_first_of("\\:") != std::string_view::npos || !text.ends_with(name))
        __builtin_trap();

    if (auto folder = setup::setupFolderOf(text)) {
        if (folder->size() < 2 || folder->back() != '\\' || setup::upperAscii(*folder) != *folder ||
            !setup::upperAscii(text).starts_with(*folder))
            __builtin_trap();
        const std::string list = setup::installListPath(*folder);
        if (!list.starts_with(*folder) || !list.ends_with("data\\install.lst"))
            __builtin_trap();
    }
    return 0;
}

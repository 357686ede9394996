#include "setup/settings_file.h"

#include "platform/rtl/file.h"

namespace setup {

std::string settingsFileText(std::string_view dataFolder) {
    // Only one backslash is cut: "C:\APP\" gives "C:\APP".
    if (!dataFolder.empty() && dataFolder.back() == '\\') {
        dataFolder.remove_suffix(1);
    }
    return "CdPath = " + std::string(dataFolder) + "\r\n";
}

bool isPlainFileName(std::string_view name) {
    return !name.empty() && name.find_first_of("\\/:") == std::string_view::npos && name != "." &&
           name != "..";
}

platform::Result<void> writeSettingsFile(std::string_view folder, std::string_view fileName,
                                         std::string_view dataFolder) {
    if (!isPlainFileName(fileName)) {
        return platform::fail("not a plain file name: " + std::string(fileName));
    }
    return platform::rtl::writeFileReplacing(std::string(folder) + std::string(fileName),
                                             settingsFileText(dataFolder));
}

} // namespace setup

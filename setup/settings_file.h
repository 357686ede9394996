#pragma once
// The settings file the main program reads at start-up: one line,
// "CdPath = " + the data folder without its trailing backslash + CR LF.

#include <string>
#include <string_view>

#include "platform/result.h"

namespace setup {

std::string settingsFileText(std::string_view dataFolder);

// A name of a file in a folder: not empty, no separator or drive, not "."
// or "..".
bool isPlainFileName(std::string_view name);

// Writes the settings file `fileName` into `folder`, replacing an old one in
// one step (a crash leaves the old file or the new one, never an empty one). The name must be a plain file
// name: one from the install list cannot place the file elsewhere.
platform::Result<void> writeSettingsFile(std::string_view folder, std::string_view fileName,
                                         std::string_view dataFolder);

} // namespace setup

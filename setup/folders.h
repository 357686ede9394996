#pragma once
// Folder steps of the setup programs, on the layer's drives.

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace setup {

// Makes every folder along a file's path (not the file itself), from the
// root of the path's drive (the current drive when it names none). The
// current drive and folder are the same afterwards, also on failure. Fails on
// a missing drive or a folder that cannot be made or entered. Each folder it
// made is added to `made` (when given) as a DOS path, parents first.
platform::Result<void> makeFoldersOf(std::string_view filePath, std::vector<std::string>* made = nullptr);

// Removes a folder, then each parent folder up to the root, each only when it
// exists as a folder; a folder that still holds anything stays. The current
// drive and folder are kept; when the current folder is among the removed,
// the nearest one left becomes current.
void removeFolderAndEmptyParents(std::string_view folder);

} // namespace setup

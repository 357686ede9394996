#pragma once
// What the setup programs keep for the whole run: the folders and the install
// list, and the copy totals. Folders are DOS paths, upper case, with a
// trailing backslash.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "setup/install_list.h"

namespace setup {

// What one run of the setup program made in the destination folder, for its
// roll-back: files and folders that were not there before, as DOS paths in
// the order they were made, and menu items. Files it replaced are not among
// its files: it keeps the earlier ones (kept) until it is done.
struct MadeByRun {
    std::vector<std::string> files;
    std::vector<std::string> folders;
    // Titles of the Program Manager items it added to its group that the
    // group did not hold before.
    std::vector<std::string> items;
    // Files it replaced, each with the name that keeps the earlier file until
    // the installation is done: (earlier copy, file).
    std::vector<std::pair<std::string, std::string>> kept;
};

struct SetupState {
    std::string setupFolder;                      // the running program's folder
    std::optional<std::string> destinationFolder; // chosen in the folder dialog
    InstallList list;
    // Copy progress. 64 bits: a product and a disk may exceed 4 GB.
    std::uint64_t totalBytes = 0;
    std::uint64_t copiedBytes = 0;
    std::size_t fileIndex = 0;
    MadeByRun made; // filled by the copy job
};

// Letters a-z upper-cased; other bytes, accented letters included, stay.
std::string upperAscii(std::string_view text);

// The folder of a program path up to its last backslash, when that backslash
// is not the first byte; upper case. "E:\SETUP\INSTALL.EXE" gives "E:\SETUP\".
std::optional<std::string> setupFolderOf(std::string_view programPath);

// The programs' start: the setup folder of the program path and the install
// list beside it; no list without that folder.
SetupState startState(std::string_view programPath);

// The install list beside a program: its folder + "data\install.lst".
std::string installListPath(std::string_view folder);

// The destination folder typed in the folder dialog: upper case with a
// trailing backslash. None unless the field is a drive letter, ":\" and
// folder names separated by single backslashes: no ':' after the drive (a
// caret left in the field), no name of dots only, none of <>"/|?* or control
// characters.
std::optional<std::string> destinationFromField(std::string_view field);

// An install-list path that stays inside the folder it is appended to: not
// empty, no drive, no leading backslash and no ".." part. Others are refused,
// so that a list cannot copy over or delete files elsewhere.
bool staysInside(std::string_view relativePath);

// The file name of a path: the part after its last backslash or colon.
std::string_view fileNameOf(std::string_view path);

// The name a copy writes before the file is whole: "~" before the file name,
// in the same folder. A copy killed in the middle leaves it behind.
std::string unfinishedCopyOf(std::string_view path);

// The name that keeps a replaced file until the installation is done: "~"
// before and after the file name, in the same folder.
std::string earlierCopyOf(std::string_view path);

} // namespace setup

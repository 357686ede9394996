#pragma once
// Drives: the drive map (from the layer's settings), the current drive and
// one current folder per drive, emulated in-process. Drive numbers count
// from 0 = A, as getdisk/setdisk do. The state belongs to the program's
// thread: the path and file functions read it unlocked.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "platform/settings.h"

namespace platform::rtl {

// Rebuilds the drive state from the settings: the map, and current drive and
// folder from the reverse-mapped Linux working folder (outside every root:
// the first mapped drive at its root). Other drives start at their roots.
void resetDrives();
// Replaces the map in this process only (see platform::saveDriveMap to keep
// it) and resets the drive state.
void setDriveMap(const DriveMap& map);
const DriveMap& driveMap();
// The Linux folder of a letter (either case), or none for a missing drive.
std::optional<std::string> driveRoot(char letter);

int getDisk();           // current drive, 0 = A
void setDisk(int drive); // a missing drive leaves the current one unchanged
char currentDrive();     // 'A'..'Z'

// Changes the current folder of the path's drive (the current drive when the
// path names none); the current drive stays. "\" is the root, ".." the parent.
// Fails when the folder does not exist.
Result<void> changeDir(std::string_view dos);
// The current folder of a drive without drive and leading backslash
// ("KORV\DATA", "" at the root), as getcurdir gives it; fails for a missing
// drive.
Result<std::string> currentFolder(char letter);
// "X:\FOLDER" of the current drive.
std::string currentDirectory();

// Free bytes for an unprivileged user on a drive (statvfs).
Result<std::uint64_t> freeSpace(char letter);

// The running program as a DOS path ("C:\KORV\VEXMOOR"), drive letter upper
// case; outside every root a warning goes to stderr and this fails.
Result<std::string> programPath();

// The system folder as a DOS folder without a trailing backslash: the
// settings' sysdir, else the layer's own folder under the XDG data folder
// (made when missing). Fails when it has no DOS form or cannot be made.
Result<std::string> systemFolder();

} // namespace platform::rtl

#pragma once
// DOS paths over Linux. Paths are Windows-1252 bytes: "X:\A\B", "\A", "A\B",
// "X:A", with '/' accepted as a separator. "." and ".." are resolved on the
// text and never climb above the drive's root. Each component is found by its
// exact name, else by its one case-insensitive (ASCII) match; several matches
// are an error; a missing component is kept as spelled so that it can be made.
// Linux names are UTF-8; components are converted at this boundary.

#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace platform::rtl {

// A path made absolute and normalised on the text, before any look-up.
struct DosPath {
    char drive = 'C';               // upper case
    std::vector<std::string> parts; // folder and file names, no "." or ".."
    std::string text() const;       // "C:\A\B", "C:\" for the root
};

// Absolute form against the current drive and its current folder; fails on
// an empty path or a malformed drive.
Result<DosPath> absolutePath(std::string_view dos);

// The Linux path of a DOS path; fails on an unmapped drive or an ambiguous
// component.
Result<std::string> toLinuxPath(std::string_view dos);

// Case-insensitive look-ups read a folder's listing once and keep it while
// the folder's times and identity stay the same; a folder changed less than
// this long before its listing was read is read again at each look-up, since
// a change within the same clock tick leaves its times unchanged. Default
// 2 s; for tests.
void setFolderCacheRacyWindow(long long nanoseconds);

// The same, with the names as found on disk (a missing component and all
// after it as spelled) and whether the whole path exists.
struct ResolvedPath {
    std::string linuxPath;
    DosPath dos;
    bool exists = false;
};
Result<ResolvedPath> resolvePath(std::string_view dos);

// The DOS path of a Linux path ("C:\..." by the longest matching root); fails
// outside every root or when a name has no Windows-1252 form.
Result<std::string> toDosPath(std::string_view linuxPath);

// fnsplit: "C:\A\B\NAME.EXT" -> "C:", "\A\B\", "NAME", ".EXT". Missing
// pieces are empty.
struct PathPieces {
    std::string drive, dir, name, ext;
};
PathPieces splitPath(std::string_view dos);

// DOS wildcard match of one name: '*' and '?', ASCII case-insensitive; a
// trailing ".*" also matches a name without a dot ("*.*" matches all).
bool wildcardMatch(std::string_view pattern, std::string_view name);

// ASCII-only case folding, as used for names.
bool equalsNoCase(std::string_view a, std::string_view b);

} // namespace platform::rtl

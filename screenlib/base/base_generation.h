#pragma once
// The generation mark that ties a base file to its four companion files.
//
// The authoring tool writes the five files of a base one after another and
// renames them into place one after another, so a crash between two renames
// leaves files of two builds side by side. Each file of one build therefore
// ends with the same mark: 32 bytes after the file's own content, where every
// reader of these formats stops before (the base file and the object file end
// with their last object pointer, the comment file with its last text, a keyed
// record file with its index). Readers that do not know the mark never see it.
//
// Mark: "KORVGEN1", 16 random bytes naming the build, then the u64 length of
// the content before the mark (little-endian). A file whose last 32 bytes do
// not have this form (a file of an older tool, or one changed in place since)
// carries no mark.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base_generation {

using Mark = std::array<std::uint8_t, 16>;

// A fresh mark (random bytes from the system).
Mark newMark();

// Appends the mark to the file (a DOS path) and syncs it; false on failure.
bool appendMark(std::string_view dosPath, const Mark& mark);

// The mark the file ends with; none for a file without one or that cannot
// be read.
std::optional<Mark> markOf(std::string_view dosPath);

// Whether the companions (DOS paths) may be read with the base file: every
// companion that carries a mark carries the base file's. The tool renames the
// companions first and the base file last, so a crash between the renames
// always leaves a new, marked companion beside an old base file of another
// mark or none. A companion without a mark (an older tool's, or damaged) is
// left to its reader, as before.
bool companionsMatch(std::string_view baseFile, const std::vector<std::string>& companions);

} // namespace base_generation

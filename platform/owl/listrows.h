#pragma once
// The rows of a list box or a combo box's list: the edits and look-ups both
// controls answer in the same way. A selection of -1 means none; the
// failures return -1 (LB_ERR, CB_ERR).

#include <string>
#include <vector>

namespace platform::owl::rows {

// Adds `text` (null: empty) at `index` for an insert (-1: at the end), at
// its place in case-insensitive order for an add to a sorted list, and at
// the end otherwise; the selected row stays selected. Returns the new row's
// index, or -1 for an index past the end.
int insert(std::vector<std::string>& rows, int& sel, const char* text, bool isInsert, int index, bool sorted);
// Removes row `index`; a selection of that row is cleared and one below it
// follows it up. False for an index outside the rows.
bool remove(std::vector<std::string>& rows, int& sel, int index);
// The first row after `start` (wrapping round; -1 searches from the first)
// that begins with `text` (or equals it when `exact`), ignoring case.
int find(const std::vector<std::string>& rows, const char* text, int start, bool exact);
// The length of row `index`, or -1.
int length(const std::vector<std::string>& rows, int index);
// Copies row `index` with its NUL into str (which holds length + 1 bytes).
int copy(const std::vector<std::string>& rows, int index, char* str);

} // namespace platform::owl::rows

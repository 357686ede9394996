/*
 * Edits and searches a vector of strings while keeping a caller's selection index on the same row.
 * insert and remove change the rows first and then shift the selection; find, length and copy only
 * read. Repainting and notifying are left to the control.
 */
#include "platform/owl/listrows.h"

#include "platform/owl/look.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace platform::owl::rows {

int insert(std::vector<std::string>& rows, int& sel, const char* text, bool isInsert, int index,
           bool sorted) {
    const int n = static_cast<int>(rows.size());
    std::string row = text ? text : "";
    int at = n;
    if (isInsert) {
        if (index > n)
            return -1;
        at = index < 0 ? n : index;
    } else if (sorted) {
        // upper_bound lands after equal rows, so duplicates keep the order they were added in.
        at = static_cast<int>(std::upper_bound(rows.begin(), rows.end(), row,
                                               [](const std::string& a, const std::string& b) {
                                                   return look::compareNoCase(a, b) < 0;
                                               }) -
                              rows.begin());
    }
    rows.insert(rows.begin() + at, std::move(row));
    // Inserting at 2 with row 2 selected moves the selection to 3; -1 is below any position and
    // stays.
    if (sel >= at)
        ++sel;
    return at;
}

bool remove(std::vector<std::string>& rows, int& sel, int index) {
    if (index < 0 || index >= static_cast<int>(rows.size()))
        return false;
    rows.erase(rows.begin() + index);
    // Removing row 1 with row 3 selected leaves the selection at 2.
    if (sel == index)
        sel = -1;
    else if (sel > index)
        --sel;
    return true;
}

int find(const std::vector<std::string>& rows, const char* text, int start, bool exact) {
    const int n = static_cast<int>(rows.size());
    if (n == 0)
        return -1;
    const std::string_view t = text ? text : "";
    if (start < -1 || start >= n)
        start = -1;
    // With 5 rows and start 3 the order is 4, 0, 1, 2, 3, so the start row is tried last; start -1
    // gives 0 to 4.
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        const std::string& r = rows[static_cast<size_t>(i)];
        if (exact ? look::compareNoCase(r, t) == 0 : look::startsWithNoCase(r, t))
            return i;
    }
    return -1;
}

int length(const std::vector<std::string>& rows, int index) {
    if (index < 0 || index >= static_cast<int>(rows.size()))
        return -1;
    return static_cast<int>(rows[static_cast<size_t>(index)].size());
}

int copy(const std::vector<std::string>& rows, int index, char* str) {
    const int n = length(rows, index);
    if (n < 0 || !str)
        return -1;
    std::memcpy(str, rows[static_cast<size_t>(index)].c_str(), static_cast<size_t>(n) + 1);
    return n;
}

} // namespace platform::owl::rows

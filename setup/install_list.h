#pragma once
// The install list ("data\install.lst"): the setup programs' texts, the files
// to copy and the system files. Text lines end at a CR; the next line begins
// two bytes later (CR LF). A line is a section marker when it equals the
// start of a marker as long as itself, so an empty line switches to
// "++MESSAGES;". A last line without a CR is not read.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace setup {

// The lines of a text as the install list and the licence text are read:
// each ended by a CR, the byte after the CR skipped; the text ends at its
// first zero byte.
std::vector<std::string_view> textLines(std::string_view text);

class InstallList {
public:
    static InstallList parse(std::string_view text);
    // A list longer than this is refused unread (a few thousand lines of
    // paths and messages need far less).
    static constexpr std::uint64_t kMaxFileSize = std::uint64_t{16} << 20;
    // An unreadable, missing or too long list has no messages and no files.
    static InstallList read(std::string_view dosPath);

    // Message n, or null when the list holds no more than n messages.
    const std::string* message(std::size_t n) const { return n < messages_.size() ? &messages_[n] : nullptr; }
    // Message n, or "" when there is none.
    const std::string& text(std::size_t n) const;
    std::size_t messageCount() const { return messages_.size(); }
    const std::vector<std::string>& messages() const { return messages_; }
    const std::vector<std::string>& files() const { return files_; }
    const std::vector<std::string>& systemFiles() const { return systemFiles_; }

private:
    std::vector<std::string> messages_;
    std::vector<std::string> files_;
    std::vector<std::string> systemFiles_;
};

// The lines of the licence text that its list box shows: 1 to 519 bytes.
std::vector<std::string> licenceLines(std::string_view text);

} // namespace setup

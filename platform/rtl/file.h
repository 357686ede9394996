#pragma once
// Files and folders by DOS path. Every function translates the path through
// path.h; nothing above this layer sees a Linux path. Files are plain bytes
// (no line-end translation).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/result.h"
#include "platform/rtl/clock.h"

namespace platform::rtl {

enum class OpenMode {
    Read,      // read only; the file must exist
    ReadWrite, // read and write from offset 0; made when missing, never shortened
    Create,    // write; made when missing, truncated when present
    CreateNew, // write; made here and now: fails when the name is taken, a link included
};

enum class SeekFrom { Begin, Current, End };

class File {
public:
    static Result<File> open(std::string_view dosPath, OpenMode mode);

    File() = default;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    bool isOpen() const { return fd_ >= 0; }
    // Up to n bytes; 0 at the end of the file.
    Result<std::size_t> read(void* buffer, std::size_t n);
    // All n bytes, or an error.
    Result<void> write(const void* data, std::size_t n);
    Result<std::uint64_t> seek(std::int64_t offset, SeekFrom from = SeekFrom::Begin);
    Result<std::uint64_t> tell() const;
    Result<std::uint64_t> length() const;
    // Makes what was written durable (fsync); fails when the disk refuses.
    Result<void> sync();
    // Gives this file the run (execute) bits of another open file; its other
    // bits stay as the umask made them. A `program` whose source has no run
    // bit at all (a medium that lost them) gets one wherever it may be read.
    Result<void> takeRunBitsOf(const File& source, bool program = false);
    // Closing reports a failed flush; the destructor closes silently.
    Result<void> close();

private:
    friend Result<void> copyFile(std::string_view from, std::string_view to);
    friend Result<void> writeFileReplacing(std::string_view dosPath, std::string_view bytes);
    explicit File(int fd) : fd_(fd) {}
    int fd_ = -1;
};

struct FileStatus {
    bool isFile = false;
    bool isFolder = false;
    std::uint64_t size = 0;
    LocalDateTime modified; // local time
    // The file's identity: equal for every name of one file (another
    // spelling, another drive on the same folder, a link).
    std::uint64_t device = 0, inode = 0;
};

// Fails when the path does not exist (or cannot be resolved).
Result<FileStatus> fileStatus(std::string_view dosPath);
bool fileExists(std::string_view dosPath); // file or folder
bool isFile(std::string_view dosPath);
bool isFolder(std::string_view dosPath);

// The whole file as bytes. A file longer than `limit` is not read: the caller
// names the most its format can hold, so a huge or hostile file fails here
// instead of exhausting memory.
Result<std::string> readWholeFile(std::string_view dosPath, std::uint64_t limit);
// At most the first `limit` bytes of the file, for a reader that needs only
// its start.
Result<std::string> readFileStart(std::string_view dosPath, std::size_t limit);

struct FindEntry {
    std::string name; // Windows-1252, as on disk
    bool isFolder = false;
    std::uint64_t size = 0;
    LocalDateTime modified;
};

// findfirst/findnext over one folder: "X:\DIR\*.BMP". Entries are in name
// order; "." and ".." are not listed; names with no Windows-1252 form are
// skipped. first() fails when the folder is missing or nothing matches.
class FileFinder {
public:
    static Result<FileFinder> first(std::string_view pattern, bool includeFolders = true);
    const FindEntry& entry() const { return entries_[index_]; }
    // Moves to the next match; false when there is none.
    bool next();

private:
    std::vector<FindEntry> entries_;
    std::size_t index_ = 0;
};

Result<void> makeFolder(std::string_view dosPath);
Result<void> removeFolder(std::string_view dosPath); // fails when not empty
Result<void> removeFile(std::string_view dosPath);
Result<void> renameFile(std::string_view from, std::string_view to);
// A second name for an existing file (a hard link): both name the same bytes
// until one is replaced. Fails when `to` exists or the file system has no
// links.
Result<void> linkFile(std::string_view from, std::string_view to);
// Renames `from` over `to` in one step, replacing an existing `to` (a reader
// sees the old file or the new one, never none), then syncs the folder of
// `to` so that the rename survives a crash. Both must be on one Linux file
// system.
Result<void> replaceFile(std::string_view from, std::string_view to);
// replaceFile for several files, in the given order, syncing each folder once
// after all the renames (so that the renames follow each other closely).
// Stops at the first failure; the renames done before it stay done.
Result<void> replaceFiles(const std::vector<std::pair<std::string, std::string>>& fromTo);
// Writes `bytes` as the whole new content of `dosPath`: into a temporary file
// beside it (the name + "~" + a suffix of this writer's own, made fresh),
// synced, then renamed over it. A kill at any moment leaves the old content or
// the new one; a failure leaves the old file untouched and is reported. Two
// writers at once each put in a whole file of their own (the last rename
// wins). The new file keeps the old one's permission bits.
Result<void> writeFileReplacing(std::string_view dosPath, std::string_view bytes);
// Copies bytes and the run (execute) bit; the destination is made or truncated.
Result<void> copyFile(std::string_view from, std::string_view to);

} // namespace platform::rtl

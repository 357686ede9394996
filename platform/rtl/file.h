#pragma once
// Files and folders by DOS path. Every function translates the path through
// path.h; nothing above this layer sees a Linux path. Files are plain bytes
// (no line-end translation).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"
#include "platform/rtl/clock.h"

namespace platform::rtl {

enum class OpenMode {
    Read,      // read only; the file must exist
    ReadWrite, // read and write from offset 0; made when missing, never shortened
    Create,    // write; made when missing, truncated when present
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
    // Closing reports a failed flush; the destructor closes silently.
    Result<void> close();

private:
    friend Result<void> copyFile(std::string_view from, std::string_view to);
    explicit File(int fd) : fd_(fd) {}
    int fd_ = -1;
};

struct FileStatus {
    bool isFile = false;
    bool isFolder = false;
    std::uint64_t size = 0;
    LocalDateTime modified; // local time
};

// Fails when the path does not exist (or cannot be resolved).
Result<FileStatus> fileStatus(std::string_view dosPath);
bool fileExists(std::string_view dosPath); // file or folder
bool isFile(std::string_view dosPath);
bool isFolder(std::string_view dosPath);

// The whole file as bytes.
Result<std::string> readWholeFile(std::string_view dosPath);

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
// Copies bytes and the run (execute) bit; the destination is made or truncated.
Result<void> copyFile(std::string_view from, std::string_view to);

} // namespace platform::rtl

#include "platform/rtl/file.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/cp1252.h"
#include "platform/rtl/drive.h"
#include "platform/rtl/path.h"

namespace platform::rtl {
namespace {

// Reads errno, so call it right after the failed system call, before another call can change it.
Error sysFail(const std::string& what) {
    return fail(what + ": " + std::strerror(errno));
}

Result<std::string> linuxOf(std::string_view dos) {
    auto r = toLinuxPath(dos);
    if (!r)
        return fail(r.error());
    return r;
}

FileStatus statusOf(const struct stat& st) {
    FileStatus s;
    s.isFile = S_ISREG(st.st_mode);
    s.isFolder = S_ISDIR(st.st_mode);
    s.size = s.isFile ? static_cast<std::uint64_t>(st.st_size) : 0;
    s.modified = toLocalDateTime(st.st_mtime);
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    return s;
}

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

} // namespace

Result<File> File::open(std::string_view dosPath, OpenMode mode) {
    auto path = linuxOf(dosPath);
    if (!path)
        return fail(path.error());
    int flags = O_CLOEXEC;
    switch (mode) {
    case OpenMode::Read:
        flags |= O_RDONLY;
        break;
    case OpenMode::ReadWrite:
        flags |= O_RDWR | O_CREAT;
        break;
    case OpenMode::Create:
        flags |= O_WRONLY | O_CREAT | O_TRUNC;
        break;
    case OpenMode::CreateNew:
        flags |= O_WRONLY | O_CREAT | O_EXCL;
        break;
    }
    int fd;
    do {
        fd = ::open(path->c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return sysFail("open " + std::string(dosPath));
    File f(fd);
    // Linux opens a folder for reading; DOS does not.
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode))
        return fail("open " + std::string(dosPath) + ": is a folder");
    return f;
}

Result<void> File::takeRunBitsOf(const File& source, bool program) {
    struct stat s, d;
    if (fd_ < 0 || source.fd_ < 0)
        return fail("run bits: file not open");
    if (::fstat(source.fd_, &s) != 0 || ::fstat(fd_, &d) != 0)
        return sysFail("run bits");
    const mode_t run = program && (s.st_mode & 0111) == 0 ? (d.st_mode & 0444) >> 2 : s.st_mode & 0111;
    const mode_t mode = (d.st_mode & 07777 & ~mode_t{0111}) | run;
    if (mode != (d.st_mode & 07777) && ::fchmod(fd_, mode) != 0)
        return sysFail("run bits");
    return {};
}

File::File(File&& other) noexcept : fd_(other.fd_) {
    // The source must give up the descriptor, or both destructors would close it.
    other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
    // Without this test a self-move would close the descriptor and then lose it.
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

File::~File() {
    if (fd_ >= 0)
        ::close(fd_);
}

// One successful system read, which may return fewer bytes than asked before the end is reached.
// Callers that want everything loop until 0, as readWholeFile does.
Result<std::size_t> File::read(void* buffer, std::size_t n) {
    if (fd_ < 0)
        return fail("read: file not open");
    ssize_t got;
    do {
        got = ::read(fd_, buffer, n);
    } while (got < 0 && errno == EINTR);
    if (got < 0)
        return sysFail("read");
    return static_cast<std::size_t>(got);
}

// The system may accept only part of the data, so the loop goes on with the rest: if 6 of 10 bytes
// are taken, p moves on by 6 and n drops to 4. After an error, earlier parts may already be in the
// file.
Result<void> File::write(const void* data, std::size_t n) {
    if (fd_ < 0)
        return fail("write: file not open");
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t put = ::write(fd_, p, n);
        if (put < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, because retrying without progress could loop forever.
        if (put <= 0)
            return sysFail("write");
        p += put;
        n -= static_cast<std::size_t>(put);
    }
    return {};
}

// Returns the new position from the start of the file, whatever the origin: -4 from the end of a
// 100-byte file gives 96. A position past the end is allowed and does not lengthen the file by
// itself.
Result<std::uint64_t> File::seek(std::int64_t offset, SeekFrom from) {
    if (fd_ < 0)
        return fail("seek: file not open");
    int whence = from == SeekFrom::Begin ? SEEK_SET : from == SeekFrom::Current ? SEEK_CUR : SEEK_END;
    off_t pos = ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (pos < 0)
        return sysFail("seek");
    return static_cast<std::uint64_t>(pos);
}

Result<std::uint64_t> File::tell() const {
    if (fd_ < 0)
        return fail("tell: file not open");
    off_t pos = ::lseek(fd_, 0, SEEK_CUR);
    if (pos < 0)
        return sysFail("tell");
    return static_cast<std::uint64_t>(pos);
}

Result<std::uint64_t> File::length() const {
    if (fd_ < 0)
        return fail("length: file not open");
    struct stat st;
    if (::fstat(fd_, &st) != 0)
        return sysFail("length");
    return static_cast<std::uint64_t>(st.st_size);
}

Result<void> File::sync() {
    if (fd_ < 0)
        return fail("sync: file not open");
    if (::fsync(fd_) != 0)
        return sysFail("sync");
    return {};
}

Result<void> File::close() {
    if (fd_ < 0)
        return {};
    int fd = fd_;
    // Cleared before the system call, so the destructor does not close the number again after a
    // failure. Linux frees the descriptor even when close reports an error, and another thread may
    // already have reused it. A second close() succeeds and does nothing.
    fd_ = -1;
    if (::close(fd) != 0)
        return sysFail("close");
    return {};
}

Result<FileStatus> fileStatus(std::string_view dosPath) {
    auto path = linuxOf(dosPath);
    if (!path)
        return fail(path.error());
    struct stat st;
    // stat follows symbolic links, so a link whose target is gone counts as missing.
    if (::stat(path->c_str(), &st) != 0)
        return sysFail(std::string(dosPath));
    return statusOf(st);
}

bool fileExists(std::string_view dosPath) {
    return fileStatus(dosPath).ok();
}

bool isFile(std::string_view dosPath) {
    auto s = fileStatus(dosPath);
    return s && s->isFile;
}

bool isFolder(std::string_view dosPath) {
    auto s = fileStatus(dosPath);
    return s && s->isFolder;
}

Result<std::string> readWholeFile(std::string_view dosPath, std::uint64_t limit) {
    auto f = File::open(dosPath, OpenMode::Read);
    if (!f)
        return fail(f.error());
    auto len = f->length();
    if (!len)
        return fail(len.error());
    if (*len > limit)
        return fail(std::string(dosPath) + ": longer than " + std::to_string(limit) + " bytes");
    std::string data;
    data.reserve(static_cast<std::size_t>(*len));
    // The length is only a hint (the file may grow meanwhile): the file is
    // read to its end, but never past the limit.
    char buf[65536];
    for (;;) {
        auto n = f->read(buf, sizeof buf);
        if (!n)
            return fail(n.error());
        if (*n == 0)
            break;
        if (*n > limit - data.size())
            return fail(std::string(dosPath) + ": longer than " + std::to_string(limit) + " bytes");
        data.append(buf, *n);
    }
    return data;
}

Result<std::string> readFileStart(std::string_view dosPath, std::size_t limit) {
    auto f = File::open(dosPath, OpenMode::Read);
    if (!f)
        return fail(f.error());
    std::string data;
    char buf[65536];
    while (data.size() < limit) {
        auto n = f->read(buf, std::min(sizeof buf, limit - data.size()));
        if (!n)
            return fail(n.error());
        if (*n == 0)
            break;
        data.append(buf, *n);
    }
    return data;
}

// Splits after the last separator and keeps it with the folder: "C:\DATA\*.BMP" gives "C:\DATA\"
// and "*.BMP", while "D:*.BMP" gives "D:" and "*.BMP". A bare pattern searches ".".
Result<FileFinder> FileFinder::first(std::string_view pattern, bool includeFolders) {
    std::size_t cut = pattern.find_last_of("\\/:");
    std::string folder = cut == std::string_view::npos ? "." : std::string(pattern.substr(0, cut + 1));
    std::string_view namePattern = cut == std::string_view::npos ? pattern : pattern.substr(cut + 1);
    if (namePattern.empty())
        return fail("no file name in '" + std::string(pattern) + "'");
    auto dir = resolvePath(folder);
    if (!dir)
        return fail(dir.error());
    std::unique_ptr<DIR, DirCloser> d(opendir(dir->linuxPath.c_str()));
    if (!d)
        return sysFail("find " + std::string(pattern));
    FileFinder finder;
    while (dirent* e = readdir(d.get())) {
        std::string_view n = e->d_name;
        if (n == "." || n == "..")
            continue;
        auto name = utf8ToCp1252(n);
        // Linux allows a backslash inside a name, but in a DOS path it would read as a separator,
        // so such names are left out.
        if (!name || name->find('\\') != std::string::npos || !wildcardMatch(namePattern, *name))
            continue;
        struct stat st;
        // The root already ends in a slash, so none is added there.
        std::string full = dir->linuxPath + (dir->linuxPath == "/" ? "" : "/") + std::string(n);
        if (::stat(full.c_str(), &st) != 0)
            continue; // a dangling link
        FileStatus s = statusOf(st);
        if (s.isFolder && !includeFolders)
            continue;
        finder.entries_.push_back({std::move(*name), s.isFolder, s.size, s.modified});
    }
    // A finder returned from here has at least one entry, so entry() is valid at index 0 without a
    // call to next().
    if (finder.entries_.empty())
        return fail("no match for '" + std::string(pattern) + "'");
    // readdir promises no order. The comparison is by character and case-sensitive, so "Z" sorts
    // before "a".
    std::sort(finder.entries_.begin(), finder.entries_.end(),
              [](const FindEntry& a, const FindEntry& b) { return a.name < b.name; });
    return finder;
}

bool FileFinder::next() {
    // Adding 1 to the index avoids the wrap that size() - 1 would give on an empty list. On false
    // the index stays put, so entry() still gives the last match.
    if (index_ + 1 >= entries_.size())
        return false;
    ++index_;
    return true;
}

Result<void> makeFolder(std::string_view dosPath) {
    auto path = linuxOf(dosPath);
    if (!path)
        return fail(path.error());
    if (::mkdir(path->c_str(), 0777) != 0)
        return sysFail("mkdir " + std::string(dosPath));
    return {};
}

Result<void> removeFolder(std::string_view dosPath) {
    auto r = resolvePath(dosPath);
    if (!r)
        return fail(r.error());
    // DOS refuses to remove the current folder of a drive, and so does this
    // layer: the drive would be left in a folder that is gone.
    std::string folder = r->dos.text().substr(3);
    // Compares without regard to case and only for the same folder. A parent of the current folder
    // passes, but rmdir refuses it while it still has contents. The root is left to the next
    // check, which has its own message.
    if (auto cur = currentFolder(r->dos.drive); cur && !folder.empty() && equalsNoCase(*cur, folder))
        return fail("rmdir " + std::string(dosPath) + ": it is the drive's current folder");
    if (folder.empty())
        return fail("rmdir " + std::string(dosPath) + ": a drive's root");
    if (::rmdir(r->linuxPath.c_str()) != 0)
        return sysFail("rmdir " + std::string(dosPath));
    return {};
}

Result<void> removeFile(std::string_view dosPath) {
    auto path = linuxOf(dosPath);
    if (!path)
        return fail(path.error());
    // On Linux unlink refuses folders, so those go through removeFolder.
    if (::unlink(path->c_str()) != 0)
        return sysFail("remove " + std::string(dosPath));
    return {};
}

Result<void> renameFile(std::string_view from, std::string_view to) {
    auto a = linuxOf(from);
    if (!a)
        return fail(a.error());
    auto b = linuxOf(to);
    if (!b)
        return fail(b.error());
    // DOS does not replace an existing name (Linux would, silently).
    struct stat st;
    // lstat sees a dangling link as an existing name, where stat would miss it. Two names that
    // resolve to one Linux path go on to rename, which then changes nothing.
    if (::lstat(b->c_str(), &st) == 0 && *a != *b)
        return fail("rename " + std::string(from) + ": " + std::string(to) + " exists");
    if (::rename(a->c_str(), b->c_str()) != 0)
        return sysFail("rename " + std::string(from));
    return {};
}

Result<void> linkFile(std::string_view from, std::string_view to) {
    auto a = linuxOf(from);
    if (!a)
        return fail(a.error());
    auto b = linuxOf(to);
    if (!b)
        return fail(b.error());
    if (::link(a->c_str(), b->c_str()) != 0)
        return sysFail("link " + std::string(from));
    return {};
}

namespace {

// Syncs the folder that holds `linuxPath`, so that a rename in it is durable.
Result<void> syncFolderOf(const std::string& linuxPath) {
    const std::size_t cut = linuxPath.find_last_of('/');
    const std::string folder = cut == std::string::npos ? "." : cut == 0 ? "/" : linuxPath.substr(0, cut);
    int fd;
    do {
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return sysFail("sync folder " + folder);
    const int r = ::fsync(fd);
    const int err = errno;
    ::close(fd);
    // Some file systems cannot sync a folder; the rename itself has happened.
    if (r != 0 && err != EINVAL && err != ENOTSUP) {
        errno = err;
        return sysFail("sync folder " + folder);
    }
    return {};
}

// A new temporary file beside `linuxPath` under a name of this writer's own
// (the name + "~", the process and a serial number), made with O_EXCL: two
// writers of one file, in two processes or two threads, never write into one
// temporary, and a name left behind (or planted as a link) is never opened.
// The descriptor, or -1 with errno set.
int openFreshTemporary(const std::string& linuxPath, std::string& temp) {
    static std::atomic<unsigned> serial{0};
    for (int tries = 0; tries < 64; ++tries) {
        temp = linuxPath + "~" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        int fd;
        do {
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

Result<void> replaceFiles(const std::vector<std::pair<std::string, std::string>>& fromTo) {
    std::vector<std::string> targets;
    for (const auto& [from, to] : fromTo) {
        auto a = linuxOf(from);
        if (!a)
            return fail(a.error());
        auto b = linuxOf(to);
        if (!b)
            return fail(b.error());
        struct stat st;
        if (::stat(b->c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            return fail("replace " + to + ": is a folder");
        if (::rename(a->c_str(), b->c_str()) != 0)
            return sysFail("replace " + to);
        targets.push_back(*b);
    }
    std::vector<std::string> synced;
    for (const auto& t : targets) {
        const std::string folder = t.substr(0, t.find_last_of('/') + 1);
        if (std::find(synced.begin(), synced.end(), folder) != synced.end())
            continue;
        if (auto r = syncFolderOf(t); !r)
            return r;
        synced.push_back(folder);
    }
    return {};
}

Result<void> replaceFile(std::string_view from, std::string_view to) {
    return replaceFiles({{std::string(from), std::string(to)}});
}

Result<void> writeFileReplacing(std::string_view dosPath, std::string_view bytes) {
    // The target as found on disk, so that the temporary sits beside the very
    // file it replaces whatever the letter case of the DOS path.
    auto path = linuxOf(dosPath);
    if (!path)
        return fail(path.error());
    const std::string what = "write " + std::string(dosPath);
    struct stat old;
    const bool hadOld = ::stat(path->c_str(), &old) == 0;
    if (hadOld && !S_ISREG(old.st_mode))
        return fail(what + ": not a plain file");
    std::string temp;
    const int fd = openFreshTemporary(*path, temp);
    if (fd < 0)
        return sysFail(what);
    File f(fd);
    auto done = [&]() -> Result<void> {
        if (hadOld && ::fchmod(fd, old.st_mode & 07777) != 0)
            return sysFail(what);
        if (auto w = f.write(bytes.data(), bytes.size()); !w)
            return fail(what + ": " + w.error());
        if (auto s = f.sync(); !s)
            return fail(what + ": " + s.error());
        if (auto c = f.close(); !c)
            return fail(what + ": " + c.error());
        if (::rename(temp.c_str(), path->c_str()) != 0)
            return sysFail(what);
        return syncFolderOf(*path);
    }();
    if (!done)
        ::unlink(temp.c_str()); // the old file is as it was; only the temporary goes
    return done;
}

Result<void> copyFile(std::string_view from, std::string_view to) {
    auto src = File::open(from, OpenMode::Read);
    if (!src)
        return fail(src.error());
    auto dstPath = linuxOf(to);
    if (!dstPath)
        return fail(dstPath.error());
    struct stat s, d;
    if (::fstat(src->fd_, &s) != 0)
        return sysFail("copy " + std::string(from));
    // Truncating the destination would destroy a source that is the same file.
    if (::stat(dstPath->c_str(), &d) == 0 && d.st_dev == s.st_dev && d.st_ino == s.st_ino)
        return fail("copy " + std::string(from) + ": source and destination are one file");
    auto dst = File::open(to, OpenMode::Create);
    if (!dst)
        return fail(dst.error());
    char buf[65536];
    for (;;) {
        auto n = src->read(buf, sizeof buf);
        if (!n)
            return fail(n.error());
        if (*n == 0)
            break;
        if (auto w = dst->write(buf, *n); !w)
            return w;
    }
    if (auto r = dst->takeRunBitsOf(*src); !r)
        return fail("copy " + std::string(to) + ": " + r.error());
    return dst->close();
}

} // namespace platform::rtl

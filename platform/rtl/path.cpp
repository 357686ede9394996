#include "platform/rtl/path.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <time.h>
#include <unordered_map>

#include "platform/rtl/cp1252.h"
#include "platform/rtl/drive.h"

namespace platform::rtl {
namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// Bytes from 0x80 up pass unchanged and no locale is consulted, so the folding suits both
// Windows-1252 and UTF-8 text.
char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Appends the components of text to parts, resolving "." and ".." on the
// way. DOS text splits at '\' and '/', Linux text at '/' only.
void appendParts(std::vector<std::string>& parts, std::string_view text, bool linux = false) {
    auto sep = [linux](char c) { return linux ? c == '/' : isSeparator(c); };
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && sep(text[i]))
            ++i;
        std::size_t b = i;
        while (i < text.size() && !sep(text[i]))
            ++i;
        std::string_view part = text.substr(b, i - b);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            // This also pops parts that were in the list before the call, so "..\X" after the
            // current folder A\B gives A\X. With nothing left to pop, ".." is dropped.
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.emplace_back(part);
    }
}

std::string joinLinux(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};

// Folder listings for case-insensitive look-ups, keyed by the folder's Linux
// path and valid while the folder is the same one (device, inode) with the
// same change and modification times (nanoseconds). A kernel stamps times
// from a coarse clock, so a change within the same tick as the listing
// leaves the times as they were: a listing read less than kRacyWindow after
// the folder's last change is therefore read again at each look-up until the
// folder has been quiet that long. Shared by all threads under one mutex.
class FolderCache {
public:
    // Covers file systems that keep times in two-second steps.
    std::atomic<long long> racyWindowNs{2'000'000'000};

    // The names in dir that equal name without regard to ASCII case. Both are
    // UTF-8: ASCII bytes fold, every other byte must match, which equals
    // folding the Windows-1252 forms. Empty when the folder cannot be read.
    std::vector<std::string> caseMatches(const std::string& dir, const std::string& name) {
        struct stat st;
        if (::stat(dir.c_str(), &st) != 0)
            return {};
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = folders_.find(dir);
        if (it == folders_.end() || !it->second.sameAs(st) || it->second.racy) {
            if (folders_.size() >= kMaxFolders && it == folders_.end())
                folders_.clear();
            Listing fresh;
            if (!fresh.read(dir, st, racyWindowNs.load()))
                return {};
            it = folders_.insert_or_assign(dir, std::move(fresh)).first;
        }
        std::vector<std::string> found;
        auto [b, e] = it->second.byFolded.equal_range(folded(name));
        for (auto i = b; i != e; ++i)
            found.push_back(i->second);
        return found;
    }

private:
    static constexpr std::size_t kMaxFolders = 512;

    static long long nanos(const timespec& t) { return t.tv_sec * 1'000'000'000LL + t.tv_nsec; }
    static std::string folded(std::string_view n) {
        std::string f(n);
        for (char& c : f)
            c = foldAscii(c);
        return f;
    }

    struct Listing {
        dev_t dev = 0;
        ino_t ino = 0;
        long long mtime = 0, ctime = 0;
        bool racy = true;
        std::unordered_multimap<std::string, std::string> byFolded;

        bool sameAs(const struct stat& st) const {
            return st.st_dev == dev && st.st_ino == ino && nanos(st.st_mtim) == mtime &&
                   nanos(st.st_ctim) == ctime;
        }
        bool read(const std::string& dir, const struct stat& st, long long racyWindow) {
            std::unique_ptr<DIR, DirCloser> d(opendir(dir.c_str()));
            if (!d)
                return false;
            timespec now{};
            clock_gettime(CLOCK_REALTIME, &now);
            dev = st.st_dev;
            ino = st.st_ino;
            mtime = nanos(st.st_mtim);
            ctime = nanos(st.st_ctim);
            racy = nanos(now) - std::max(mtime, ctime) < racyWindow;
            while (dirent* e = readdir(d.get())) {
                std::string_view n = e->d_name;
                if (n == "." || n == "..")
                    continue;
                byFolded.emplace(folded(n), std::string(n));
            }
            return true;
        }
    };

    std::mutex mutex_;
    std::unordered_map<std::string, Listing> folders_;
};

FolderCache& folderCache() {
    static FolderCache* cache = new FolderCache; // never destroyed: used until exit
    return *cache;
}

} // namespace

std::string DosPath::text() const {
    std::string s{drive, ':', '\\'};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i)
            s += '\\';
        s += parts[i];
    }
    return s;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i]) != foldAscii(b[i]))
            return false;
    }
    return true;
}

Result<DosPath> absolutePath(std::string_view dos) {
    if (dos.empty())
        return fail("empty path");
    // The system calls take C strings and would stop at the zero byte, looking up a shorter path
    // than the one given.
    if (dos.find('\0') != std::string_view::npos)
        return fail("path holds a zero byte");
    DosPath p;
    std::string_view rest = dos;
    if (dos.size() >= 2 && dos[1] == ':') {
        if (!std::isalpha(static_cast<unsigned char>(dos[0])))
            return fail("bad drive in '" + std::string(dos) + "'");
        p.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(dos[0])));
        rest = dos.substr(2);
    } else {
        p.drive = currentDrive();
    }
    // "X:A" and a bare "X:" start from X's own current folder. It goes in first so that ".." in
    // the rest can climb out of it.
    if (rest.empty() || !isSeparator(rest[0])) {
        // Relative to the drive's current folder; a missing drive has none.
        if (auto cur = currentFolder(p.drive))
            appendParts(p.parts, *cur);
    }
    appendParts(p.parts, rest);
    return p;
}

Result<ResolvedPath> resolvePath(std::string_view dos) {
    auto abs = absolutePath(dos);
    if (!abs)
        return fail(abs.error());
    auto root = driveRoot(abs->drive);
    if (!root)
        return fail(std::string("drive ") + abs->drive + ": is not mapped");
    ResolvedPath r;
    r.dos.drive = abs->drive;
    std::vector<std::string> names;
    names.reserve(abs->parts.size());
    std::string whole = *root;
    for (const std::string& part : abs->parts) {
        auto name = cp1252ToUtf8(part);
        if (!name)
            return fail("'" + part + "': " + name.error());
        whole = joinLinux(whole, *name);
        names.push_back(std::move(*name));
    }
    struct stat st;
    // Names are mostly given as they are on disk: then one look-up of the
    // whole path answers for every folder on the way.
    if (!names.empty() && ::lstat(whole.c_str(), &st) == 0) {
        r.linuxPath = std::move(whole);
        r.dos.parts = abs->parts;
        r.exists = true;
        return r;
    }
    r.linuxPath = *root;
    r.exists = ::stat(root->c_str(), &st) == 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& part = abs->parts[i];
        std::string exact = joinLinux(r.linuxPath, names[i]);
        if (r.exists && ::lstat(exact.c_str(), &st) != 0) {
            std::vector<std::string> found = folderCache().caseMatches(r.linuxPath, names[i]);
            if (found.size() > 1)
                return fail("'" + part + "' matches several names in " + r.linuxPath);
            if (found.size() == 1) {
                auto onDisk = utf8ToCp1252(found[0]);
                if (!onDisk)
                    return fail(onDisk.error());
                r.linuxPath = joinLinux(r.linuxPath, found[0]);
                r.dos.parts.push_back(*onDisk);
                continue;
            }
            r.exists = false;
        }
        r.linuxPath = std::move(exact);
        r.dos.parts.push_back(part);
    }
    return r;
}

void setFolderCacheRacyWindow(long long nanoseconds) {
    folderCache().racyWindowNs.store(nanoseconds);
}

Result<std::string> toLinuxPath(std::string_view dos) {
    auto r = resolvePath(dos);
    if (!r)
        return fail(r.error());
    return std::move(r->linuxPath);
}

Result<std::string> toDosPath(std::string_view linuxPath) {
    if (linuxPath.empty() || linuxPath[0] != '/')
        return fail("not an absolute Linux path: '" + std::string(linuxPath) + "'");
    std::vector<std::string> parts;
    // Only '/' splits here, so a backslash inside a Linux name stays in its part and is refused
    // below; in DOS text it would read as a separator.
    appendParts(parts, linuxPath, true);
    // The longest root that holds the path; the first letter on a tie. A
    // root is tried as written and as its real path, since the working folder
    // and /proc/self/exe come with links resolved.
    const DriveMap& map = driveMap();
    // Zero means no root yet. The depth cannot tell, since the root "/" has no components and
    // matches at depth 0.
    char best = 0;
    std::size_t bestDepth = 0;
    for (const auto& [letter, root] : map) {
        std::vector<std::string> forms{root};
        if (char* real = ::realpath(root.c_str(), nullptr)) {
            if (root != real)
                forms.emplace_back(real);
            std::free(real);
        }
        for (const std::string& form : forms) {
            std::vector<std::string> rootParts;
            appendParts(rootParts, form, true);
            // With C=/ and D=/home/u, "/home/u/x" first matches C at depth 0, then D at depth 2,
            // and becomes "D:\x".
            if (rootParts.size() > parts.size() || (best && rootParts.size() <= bestDepth))
                continue;
            bool inside = true;
            // Whole components are compared, so the root /media/cd does not hold /media/cdrom/x.
            for (std::size_t i = 0; i < rootParts.size() && inside; ++i)
                inside = rootParts[i] == parts[i];
            if (inside) {
                best = letter;
                bestDepth = rootParts.size();
            }
        }
    }
    if (!best)
        return fail("'" + std::string(linuxPath) + "' lies outside every drive");
    DosPath p;
    p.drive = best;
    for (std::size_t i = bestDepth; i < parts.size(); ++i) {
        auto name = utf8ToCp1252(parts[i]);
        if (!name)
            return fail("'" + parts[i] + "': " + name.error());
        if (name->find('\\') != std::string::npos)
            return fail("'" + parts[i] + "' holds a backslash");
        p.parts.push_back(std::move(*name));
    }
    return p.text();
}

PathPieces splitPath(std::string_view dos) {
    PathPieces p;
    if (dos.size() >= 2 && dos[1] == ':') {
        p.drive = std::string(dos.substr(0, 2));
        dos.remove_prefix(2);
    }
    std::size_t slash = dos.find_last_of("\\/");
    if (slash != std::string_view::npos) {
        p.dir = std::string(dos.substr(0, slash + 1));
        dos.remove_prefix(slash + 1);
    }
    // These belong to the folder part; the split at the last dot would turn ".." into the name "."
    // and the extension ".".
    if (dos == "." || dos == "..") {
        p.dir += dos;
        return p;
    }
    // The last dot counts: "A.B.C" gives "A.B" and ".C", and ".INI" gives an empty name.
    std::size_t dot = dos.find_last_of('.');
    if (dot != std::string_view::npos) {
        p.ext = std::string(dos.substr(dot));
        dos = dos.substr(0, dot);
    }
    p.name = std::string(dos);
    return p;
}

namespace {

bool globNoCase(std::string_view p, std::string_view n) {
    // Iterative match with one back-track point for the last '*'.
    std::size_t pi = 0, ni = 0, star = std::string_view::npos, mark = 0;
    while (ni < n.size()) {
        // A '*' is a wildcard even where the name holds a '*' too.
        if (pi < p.size() && p[pi] == '*') {
            star = pi++;
            mark = ni;
        } else if (pi < p.size() && (p[pi] == '?' || foldAscii(p[pi]) == foldAscii(n[ni]))) {
            ++pi;
            ++ni;
        } else if (star != std::string_view::npos) {
            pi = star + 1;
            ni = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    return pi == p.size();
}

} // namespace

bool wildcardMatch(std::string_view pattern, std::string_view name) {
    if (globNoCase(pattern, name))
        return true;
    // DOS treats a missing extension as an empty one: "X.*" and "X." match "X".
    if (name.find('.') == std::string_view::npos) {
        // "READ*.*" fails against "README" for want of a dot, then matches as "READ*".
        if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*")
            return globNoCase(pattern.substr(0, pattern.size() - 2), name);
        if (!pattern.empty() && pattern.back() == '.')
            return globNoCase(pattern.substr(0, pattern.size() - 1), name);
    }
    return false;
}

} // namespace platform::rtl

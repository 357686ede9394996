/*
 * Keeps the emulated DOS drives in one process-wide state: which Linux folder each letter stands
 * for, the current drive and a current folder per drive. The first access through ready() loads
 * the map from the settings, unless setDriveMap has already run. setDriveMap starts the state
 * afresh, while setDisk and changeDir alter only the current drive or one folder. The last
 * functions use the map to report free space and to give the program and system folder as DOS
 * paths.
 */
#include "platform/rtl/drive.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/debug.h"
#include "platform/rtl/path.h"

namespace platform::rtl {
namespace {

struct DriveState {
    bool ready = false;
    DriveMap map;
    char current = 'C';
    std::map<char, std::string> folders; // "KORV\DATA"; absent: the root
};

DriveState& state() {
    static DriveState s;
    return s;
}

DriveState& ready() {
    DriveState& s = state();
    if (!s.ready)
        setDriveMap(settings().drives);
    return s;
}

char upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Expects at least the three characters of a drive root, as substr throws on less. "C:\KORV\DATA"
// gives "KORV\DATA", and "C:\" gives "".
std::string folderOf(const DosPath& p) {
    std::string t = p.text();
    return t.substr(3); // after "X:\"
}

} // namespace

void resetDrives() {
    setDriveMap(settings().drives);
}

// The argument must not be the reference that driveMap() returns, because s.map is cleared before
// the argument is read.
void setDriveMap(const DriveMap& map) {
    DriveState& s = state();
    // Set before the work below, so that a call to ready() made while the map is being built does
    // not start setDriveMap again.
    s.ready = true;
    s.map.clear();
    for (const auto& [letter, root] : map) {
        // Letters are stored in upper case, which is why the lookups pass theirs through upper().
        // If both cases of a letter are given, the one visited later wins.
        if (std::isalpha(static_cast<unsigned char>(letter)) && !root.empty() && root[0] == '/')
            s.map[upper(letter)] = root;
        else
            warning("drive map: '%c' = '%s' skipped (want a letter and an absolute folder)", letter,
                    root.c_str());
    }
    s.folders.clear();
    // At least one drive must exist, because the next statement reads the first entry.
    if (s.map.empty())
        s.map['C'] = "/";
    s.current = s.map.begin()->first;
    char buf[PATH_MAX];
    // If the working folder cannot be read or mapped, the first drive at its root stays current.
    // Otherwise "C:\KORV\DATA" sets drive C and folder "KORV\DATA".
    if (::getcwd(buf, sizeof buf)) {
        if (auto dos = toDosPath(buf)) {
            s.current = (*dos)[0];
            s.folders[s.current] = dos->substr(3);
        } else {
            debug("working folder: %s; starting at %c:\\", dos.error().c_str(), s.current);
        }
    }
}

const DriveMap& driveMap() {
    return ready().map;
}

std::optional<std::string> driveRoot(char letter) {
    const DriveMap& m = driveMap();
    auto it = m.find(upper(letter));
    if (it == m.end())
        return std::nullopt;
    return it->second;
}

int getDisk() {
    return ready().current - 'A';
}

void setDisk(int drive) {
    DriveState& s = ready();
    // The range is checked before the cast to char, where a large number could wrap to a valid
    // letter: 258 + 'A' is 323, which narrows to 67, 'C'.
    if (drive < 0 || drive >= 26)
        return;
    char letter = static_cast<char>('A' + drive);
    if (s.map.count(letter))
        s.current = letter;
}

char currentDrive() {
    return ready().current;
}

Result<void> changeDir(std::string_view dos) {
    auto r = resolvePath(dos);
    if (!r)
        return fail(r.error());
    struct stat st;
    // stat follows symbolic links, so a link to a folder is accepted.
    if (!r->exists || ::stat(r->linuxPath.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return fail("no folder '" + std::string(dos) + "'");
    // Stores the folder from the resolved path instead of the caller's text, which may be
    // relative.
    ready().folders[r->dos.drive] = folderOf(r->dos);
    return {};
}

Result<std::string> currentFolder(char letter) {
    DriveState& s = ready();
    char d = upper(letter);
    if (!s.map.count(d))
        return fail(std::string("drive ") + d + ": is not mapped");
    auto it = s.folders.find(d);
    return it == s.folders.end() ? std::string() : it->second;
}

std::string currentDirectory() {
    DriveState& s = ready();
    auto it = s.folders.find(s.current);
    return std::string{s.current, ':', '\\'} + (it == s.folders.end() ? std::string() : it->second);
}

Result<std::uint64_t> freeSpace(char letter) {
    auto root = driveRoot(letter);
    if (!root)
        return fail(std::string("drive ") + upper(letter) + ": is not mapped");
    struct statvfs v;
    if (::statvfs(root->c_str(), &v) != 0)
        return fail("statvfs " + *root + ": " + std::strerror(errno));
    // f_bavail counts units of f_frsize, not f_bsize. Both are widened before multiplying:
    // 2,000,000 blocks of 4096 bytes make 8,192,000,000, more than 32 bits hold.
    return static_cast<std::uint64_t>(v.f_bavail) * static_cast<std::uint64_t>(v.f_frsize);
}

Result<std::string> programPath() {
    char buf[PATH_MAX];
    // readlink does not terminate the text, so one byte is held back for the null written below.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) {
        warning("cannot read /proc/self/exe: %s", std::strerror(errno));
        return fail("program path unknown");
    }
    buf[n] = '\0';
    auto dos = toDosPath(buf);
    if (!dos) {
        warning("the program %s lies outside every mapped drive (drives: %s); map one in the settings or "
                "KORV_DRIVES",
                buf, formatDriveMap(driveMap()).c_str());
        return fail(dos.error());
    }
    return dos;
}

Result<std::string> systemFolder() {
    // A configured folder takes precedence, and its drive must be mapped. The mkdir loop below
    // serves only the fallback.
    const std::string& configured = settings().systemFolder;
    if (!configured.empty()) {
        auto p = absolutePath(configured);
        if (!p)
            return fail("sysdir: " + p.error());
        if (!driveRoot(p->drive))
            return fail(std::string("sysdir: drive ") + p->drive + ": is not mapped");
        return p->text();
    }
    std::string base;
    // Only an absolute XDG_DATA_HOME counts; an empty or relative one falls through to HOME.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/')
        base = x;
    else if (const char* h = std::getenv("HOME"); h && *h == '/')
        base = std::string(h) + "/.local/share";
    else
        return fail("no system folder: neither XDG_DATA_HOME nor HOME is set");
    std::string dir = base + "/korvelanta/system";
    // Makes each parent in turn, since mkdir creates one level only. The search starts at 1 to
    // skip the leading slash: "/a/b" makes "/a", then find gives npos and substr returns the whole
    // path for the last step.
    for (std::size_t p = 1;; ++p) {
        p = dir.find('/', p);
        std::string step = dir.substr(0, p);
        if (::mkdir(step.c_str(), 0777) != 0 && errno != EEXIST)
            return fail("cannot make " + step + ": " + std::strerror(errno));
        if (p == std::string::npos)
            break;
    }
    return toDosPath(dir);
}

} // namespace platform::rtl

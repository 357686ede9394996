#include "platform/settings.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/debug.h"

namespace platform {
namespace {

// Also takes off the '\r' that getline leaves on lines ending in CR LF. The casts matter, as
// isspace is undefined for negative char values.
std::string trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return std::string(s.substr(b, e - b));
}

// A variable set to nothing counts as unset, so it cannot blank a value from the file.
const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

std::string settingsFilePath() {
    if (const char* f = env("KORV_CONFIG"))
        return f;
    if (const char* x = env("XDG_CONFIG_HOME"))
        return std::string(x) + "/korvelanta/platform.ini";
    if (const char* h = env("HOME"))
        return std::string(h) + "/.config/korvelanta/platform.ini";
    return {};
}

// Keys of the file, in order, with the environment variable that overrides each.
struct Key {
    const char* name;
    const char* envName;
};
constexpr Key kKeys[] = {{"backend", "KORV_BACKEND"}, {"screen", "KORV_SCREEN"},
                         {"depth", "KORV_DEPTH"},     {"fullscreen", "KORV_FULLSCREEN"},
                         {"drives", "KORV_DRIVES"},   {"printer", "KORV_PRINTER"},
                         {"sysdir", "KORV_SYSDIR"},   {"shot", "KORV_SHOT"}};

std::map<std::string, std::string> readFile(const std::string& path) {
    std::map<std::string, std::string> values;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        std::string t = trim(line);
        if (t.empty() || t[0] == '#' || t[0] == ';')
            continue;
        // The first '=' splits, so the value may hold more of them, as in "drives =
        // C=/home/u;D=/media/cd".
        auto eq = t.find('=');
        if (eq == std::string::npos) {
            warning("settings %s: line without '=': %s", path.c_str(), t.c_str());
            continue;
        }
        values[trim(std::string_view(t).substr(0, eq))] = trim(std::string_view(t).substr(eq + 1));
    }
    return values;
}

void apply(Settings& s, const std::string& key, const std::string& v) {
    if (key == "backend") {
        if (v == "sdl" || v == "headless")
            s.backend = v;
        else
            warning("settings: unknown backend '%s'", v.c_str());
    } else if (key == "screen") {
        int w = 0, h = 0;
        char tail = 0;
        if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) == 2 && w > 0 && h > 0 && w <= 16384 &&
            h <= 16384) {
            s.screenWidth = w;
            s.screenHeight = h;
        } else {
            warning("settings: bad screen size '%s'", v.c_str());
        }
    } else if (key == "depth") {
        if (v == "32" || v == "8")
            s.depth = std::atoi(v.c_str());
        else
            warning("settings: bad depth '%s'", v.c_str());
    } else if (key == "fullscreen") {
        if (v == "1" || v == "0")
            s.fullScreen = v == "1";
        else
            warning("settings: bad fullscreen '%s' (want 0 or 1)", v.c_str());
    } else if (key == "drives") {
        s.drives = parseDriveMap(v);
    } else if (key == "printer") {
        s.printer = v;
    } else if (key == "sysdir") {
        s.systemFolder = v;
    } else if (key == "shot") {
        if (!v.empty() && v[0] == '/')
            s.screenShot = v;
        else
            warning("settings: shot '%s' is not an absolute path", v.c_str());
    } else {
        warning("settings: unknown key '%s'", key.c_str());
    }
}

Settings load() {
    Settings s;
    s.file = settingsFilePath();
    std::map<std::string, std::string> values;
    if (!s.file.empty())
        values = readFile(s.file);
    for (const Key& k : kKeys) {
        if (const char* e = env(k.envName))
            values[k.name] = e;
    }
    for (const auto& [key, v] : values)
        apply(s, key, v);
    // Comes after all keys, since a drives value without one good entry also ends in an empty map.
    if (s.drives.empty())
        s.drives['C'] = "/";
    return s;
}

Settings& current() {
    // Loaded on the first call. load and what it calls must not come back here, since re-entering
    // a static's initialiser is undefined.
    static Settings s = load();
    return s;
}

Result<void> makeParents(const std::string& file) {
    // Starts past the leading slash: "/a/b/c.ini" makes "/a", then "/a/b", and leaves the last
    // part alone.
    for (std::size_t p = file.find('/', 1); p != std::string::npos; p = file.find('/', p + 1)) {
        std::string dir = file.substr(0, p);
        if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST)
            return fail("cannot make " + dir);
    }
    return {};
}

struct ExistingFile {
    bool exists = false;
    mode_t mode = 0;
    std::string text;
};

// The whole settings file; none when it is missing. Any other failure is an
// error, so that a file that cannot be read is never replaced by a file
// holding only what is being saved.
Result<ExistingFile> readExisting(const std::string& path) {
    ExistingFile f;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return f;
        return fail("cannot read " + path + ": " + std::strerror(errno));
    }
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char buf[4096];
    while (ok) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        f.text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!ok)
        return fail("cannot read " + path);
    f.exists = true;
    f.mode = st.st_mode & 07777;
    return f;
}

// Replaces `path` whole: the text goes into a new temporary beside it (a name
// of this process's own, made with O_EXCL), is synced and renamed over it,
// and the folder is synced. A failure or a kill leaves the old file as it
// was. `mode`: the old file's permission bits, kept.
Result<void> replaceWhole(const std::string& path, const std::string& text, const mode_t* mode) {
    static std::atomic<unsigned> serial{0};
    std::string tmp;
    int fd = -1;
    for (int tries = 0; tries < 64 && fd < 0; ++tries) {
        tmp = path + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
        do {
            fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return fail("cannot write " + path + ": " + std::strerror(errno));
    bool ok = !mode || ::fchmod(fd, *mode) == 0;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return fail("cannot write " + path);
    }
    // The rename is durable once the folder is synced.
    const std::size_t cut = path.find_last_of('/');
    const std::string folder = cut == std::string::npos ? "." : cut == 0 ? "/" : path.substr(0, cut);
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

} // namespace

const Settings& settings() {
    return current();
}

void reloadSettings() {
    // Assigned into the same object, so references handed out by settings() stay valid and show
    // the new values.
    current() = load();
}

DriveMap parseDriveMap(std::string_view text) {
    DriveMap map;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string entry = trim(text.substr(start, end - start));
        start = end + 1;
        if (entry.empty())
            continue;
        auto eq = entry.find('=');
        std::string letter = eq == std::string::npos ? "" : trim(std::string_view(entry).substr(0, eq));
        std::string root = eq == std::string::npos ? "" : trim(std::string_view(entry).substr(eq + 1));
        if (letter.size() == 2 && letter[1] == ':')
            letter.pop_back();
        if (letter.size() != 1 || !std::isalpha(static_cast<unsigned char>(letter[0])) || root.empty() ||
            root[0] != '/') {
            warning("settings: bad drive entry '%s' (want X=/absolute/folder)", entry.c_str());
            continue;
        }
        // The length test keeps "/" itself from being stripped to nothing.
        while (root.size() > 1 && root.back() == '/')
            root.pop_back();
        map[static_cast<char>(std::toupper(static_cast<unsigned char>(letter[0])))] = root;
    }
    return map;
}

std::string formatDriveMap(const DriveMap& map) {
    std::string out;
    for (const auto& [letter, root] : map) {
        if (!out.empty())
            out += ';';
        out += letter;
        out += '=';
        out += root;
        // The reader trims blanks but drops trailing slashes: a slash keeps a last blank.
        if (root.size() > 1 && std::isspace(static_cast<unsigned char>(root.back())))
            out += '/';
    }
    return out;
}

Result<void> saveDriveMap(const DriveMap& map) {
    Settings& s = current();
    if (s.file.empty())
        return fail("no settings file: neither KORV_CONFIG, XDG_CONFIG_HOME nor HOME is set");
    // The map is one line of the file, its entries parted by ';': a folder
    // holding either would add keys or map a drive to a part of the folder.
    for (const auto& [letter, root] : map)
        if (root.find_first_of("\n;") != std::string::npos)
            return fail(std::string("drive ") + letter + ": folder holds a line break or a ';'");
    auto old = readExisting(s.file);
    if (!old)
        return fail(old.error());
    std::vector<std::string> lines;
    bool replaced = false;
    for (std::size_t at = 0; at < old->text.size();) {
        std::size_t end = old->text.find('\n', at);
        if (end == std::string::npos)
            end = old->text.size();
        std::string line = old->text.substr(at, end - at);
        at = end + 1;
        std::string t = trim(line);
        auto eq = t.find('=');
        if (!t.empty() && t[0] != '#' && t[0] != ';' && eq != std::string::npos &&
            trim(std::string_view(t).substr(0, eq)) == "drives") {
            if (replaced)
                continue; // a repeated key would shadow the new value
            line = "drives = " + formatDriveMap(map);
            replaced = true;
        }
        lines.push_back(std::move(line));
    }
    if (!replaced)
        lines.push_back("drives = " + formatDriveMap(map));
    if (auto r = makeParents(s.file); !r)
        return r;
    std::string text;
    for (const std::string& l : lines)
        text += l + '\n';
    if (auto r = replaceWhole(s.file, text, old->exists ? &old->mode : nullptr); !r)
        return r;
    s.drives = map.empty() ? DriveMap{{'C', "/"}} : map;
    return {};
}

} // namespace platform

/*
 * Decides where a print job goes and puts the finished PDF there. destinationFor turns the setting
 * into a queue or a folder, with documentsFolder as the fallback. For a folder, saveUnique makes
 * the path, builds a time-stamped name from the stem and moves the temporary file in; for a queue,
 * the object returned by spooler() talks to CUPS. standIn is shared state, read again on each
 * spooler() call.
 */
#include "platform/print/output.h"

#include "platform/debug.h"

#include <cups/cups.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::print {

namespace {

// An empty variable counts as unset, so callers need only a null check.
const char* env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

std::string withoutTrailingSlash(std::string s) {
    // The size check keeps "/" itself; "/srv/pdf//" becomes "/srv/pdf".
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// XDG_DOCUMENTS_DIR="$HOME/Documentos" in the user-dirs file.
std::string userDirsDocuments(const std::string& home) {
    std::string config = env("XDG_CONFIG_HOME") ? env("XDG_CONFIG_HOME") : home + "/.config";
    std::ifstream in(config + "/user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=";
    while (std::getline(in, line)) {
        // The key must start the line, so a line commented out with '#' is passed over.
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
            v = v.substr(1, v.size() - 2);
        // With home "/home/u", "$HOME/Documentos" becomes "/home/u/Documentos". Other variables
        // are not expanded; such a value fails the absolute-path test below and the search goes
        // on.
        if (v.compare(0, 5, "$HOME") == 0)
            v = home + v.substr(5);
        if (!v.empty() && v[0] == '/')
            return withoutTrailingSlash(v);
    }
    return {};
}

bool isFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string two(int v) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v < 0 ? 0 : v % 100);
    return b;
}

// Copies src into a file that must not exist yet (O_EXCL). errno on failure.
int copyExclusive(const std::string& src, const std::string& dst) {
    int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return errno;
    // EEXIST from here makes saveUnique try its next name.
    int out = ::open(dst.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        int e = errno;
        ::close(in);
        return e;
    }
    int err = 0;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = errno;
            break;
        }
        if (n == 0)
            break;
        // write may take fewer bytes than asked, so the rest is sent until the whole block is out.
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                err = w < 0 ? errno : EIO;
                break;
            }
            done += w;
        }
        if (err)
            break;
    }
    // close can report a write error that came late, so it fails the copy too; an earlier error is
    // kept.
    if (::close(out) != 0 && !err)
        err = errno;
    ::close(in);
    // src goes only after a complete copy; on failure the partial dst is removed instead and src
    // stays for another try.
    if (err) {
        ::unlink(dst.c_str());
        return err;
    }
    ::unlink(src.c_str());
    return 0;
}

class CupsSpooler : public Spooler {
public:
    bool hasQueue(const std::string& queue) override {
        cups_dest_t* d = cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.c_str(), nullptr);
        if (!d)
            return false;
        cupsFreeDests(1, d);
        return true;
    }
    Result<int> submit(const std::string& queue, const std::string& pdfPath,
                       const std::string& title) override {
        cups_option_t* options = nullptr;
        int n = cupsAddOption("document-format", "application/pdf", 0, &options);
        int id = cupsPrintFile(queue.c_str(), pdfPath.c_str(), title.c_str(), n, options);
        cupsFreeOptions(n, options);
        // cupsPrintFile gives 0 on failure; real job ids are positive.
        if (id <= 0)
            return fail(std::string("CUPS refused the job: ") + cupsLastErrorString());
        return id;
    }
};

Spooler* standIn = nullptr;

} // namespace

Destination destinationFor(const std::string& setting) {
    Destination d;
    if (setting.empty()) {
        d.folder = documentsFolder();
    } else if (setting[0] == '/') {
        d.folder = withoutTrailingSlash(setting);
    } else {
        d.queue = setting;
        d.folder = documentsFolder();
    }
    return d;
}

std::string documentsFolder() {
    const char* h = env("HOME");
    std::string home = h && h[0] == '/' ? withoutTrailingSlash(h) : std::string();
    // The variable wins even if its folder does not exist yet, since saveUnique makes it. The
    // user-dirs entry below must already be a folder, or home is used.
    if (const char* x = env("XDG_DOCUMENTS_DIR"); x && x[0] == '/')
        return withoutTrailingSlash(x);
    if (!home.empty()) {
        std::string docs = userDirsDocuments(home);
        if (!docs.empty() && isFolder(docs))
            return docs;
        return home;
    }
    char cwd[4096];
    return ::getcwd(cwd, sizeof cwd) ? withoutTrailingSlash(cwd) : std::string("/tmp");
}

std::string fileStem(std::string_view title) {
    std::string out;
    // In Windows-1252, "Carta nº 5" gives "Carta-n-5": the two bytes after the n share one '-'. A
    // '-' is never put first, and one left at the end by the title or the 40-byte cut is trimmed.
    for (char ch : title) {
        unsigned char c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            out += static_cast<char>(c);
        else if (!out.empty() && out.back() != '-')
            out += '-';
        if (out.size() >= 40)
            break;
    }
    while (!out.empty() && out.back() == '-')
        out.pop_back();
    return out.empty() ? "impressao" : out;
}

bool makeFolders(const std::string& folder) {
    if (folder.empty() || folder[0] != '/')
        return false;
    // "/a/b" makes "/a", then "/a/b". The search starts at 1 so that the root slash does not give
    // an empty name.
    for (std::size_t p = folder.find('/', 1);; p = folder.find('/', p + 1)) {
        std::string part = p == std::string::npos ? folder : folder.substr(0, p);
        if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
        if (p == std::string::npos)
            break;
    }
    // mkdir gives EEXIST for a plain file of that name too, so the result is checked.
    return isFolder(folder);
}

Result<std::string> saveUnique(const std::string& tmp, const std::string& folder, const std::string& stem,
                               const platform::rtl::LocalDateTime& when) {
    if (!makeFolders(folder))
        return fail("cannot make the folder " + folder);
    // The root already ends in '/' and gets no second one. Month to second are padded to two
    // digits, so names with one stem sort by time.
    const std::string base = folder + (folder == "/" ? "" : "/") + stem + "-" + std::to_string(when.year) +
                             two(when.month) + two(when.day) + "-" + two(when.hour) + two(when.minute) +
                             two(when.second);
    // The temporary file was private; the saved document gets the usual mode.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(tmp.c_str(), 0666 & ~mask);
    // The first try has no number, the next is "-2", and the last "-1000". Only EEXIST leads to
    // another try; any other error ends the search.
    for (int n = 1; n <= 1000; ++n) {
        std::string path = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".pdf";
        // A rename that refuses to replace; across file systems (or where
        // that rename is missing) an exclusive copy.
        int err =
            ::renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
        if (err == EXDEV || err == EINVAL || err == ENOSYS || err == ENOTSUP || err == EPERM)
            err = copyExclusive(tmp, path);
        if (err == 0)
            return path;
        if (err != EEXIST)
            return fail("cannot save " + path + ": " + std::strerror(err));
    }
    return fail("no free file name in " + folder);
}

Spooler& spooler() {
    static CupsSpooler cups;
    return standIn ? *standIn : cups;
}

void setSpooler(Spooler* s) {
    standIn = s;
}

} // namespace platform::print

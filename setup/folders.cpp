#include "setup/folders.h"

#include <vector>

#include "platform/rtl/drive.h"
#include "platform/rtl/file.h"

namespace setup {

namespace rtl = platform::rtl;

namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

std::vector<std::string_view> parts(std::string_view path) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || isSeparator(path[i])) {
            if (i > start) {
                out.push_back(path.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    return out;
}

// Remembers the current drive and its folder, and goes back there when it
// goes out of scope (to the nearest folder that is left).
class CurrentPlace {
public:
    CurrentPlace() : drive_(rtl::getDisk()), folder_(rtl::currentDirectory()) {}
    ~CurrentPlace() {
        rtl::setDisk(drive_);
        std::string folder = folder_; // "X:\A\B"
        while (!rtl::changeDir(folder)) {
            const std::size_t cut = folder.rfind('\\');
            if (cut == std::string::npos || cut < 3) {
                (void)rtl::changeDir(folder.substr(0, 2) + "\\");
                break;
            }
            folder.resize(cut);
        }
    }
    CurrentPlace(const CurrentPlace&) = delete;
    CurrentPlace& operator=(const CurrentPlace&) = delete;

private:
    int drive_;
    std::string folder_;
};

} // namespace

platform::Result<void> makeFoldersOf(std::string_view filePath, std::vector<std::string>* made) {
    CurrentPlace keep;
    std::string_view rest = filePath;
    if (rest.size() >= 2 && rest[1] == ':') {
        const char letter =
            static_cast<char>(rest[0] >= 'a' && rest[0] <= 'z' ? rest[0] - 'a' + 'A' : rest[0]);
        if (letter < 'A' || letter > 'Z' || !rtl::driveRoot(letter)) {
            // Selecting a missing drive would leave another one current and
            // make the folders there.
            return platform::fail(std::string("no drive ") + letter + ":");
        }
        rtl::setDisk(letter - 'A');
        rest.remove_prefix(2);
    }
    if (auto r = rtl::changeDir("\\"); !r) {
        return r;
    }
    std::vector<std::string_view> names = parts(rest);
    if (!names.empty()) {
        names.pop_back(); // the file
    }
    for (std::string_view name : names) {
        const std::string folder(name);
        if (!rtl::fileExists(folder)) {
            (void)rtl::makeFolder(folder);
            if (!rtl::fileExists(folder)) {
                return platform::fail("cannot make the folder " + folder);
            }
            if (made != nullptr) {
                std::string path = rtl::currentDirectory();
                if (path.back() != '\\') {
                    path.push_back('\\');
                }
                made->push_back(path + folder);
            }
        }
        if (auto r = rtl::changeDir(folder); !r) {
            return platform::fail(r.error()); // a file of that name is in the way
        }
    }
    return {};
}

void removeFolderAndEmptyParents(std::string_view folder) {
    CurrentPlace keep;
    std::string text(folder);
    while (!text.empty() && isSeparator(text.back())) {
        text.pop_back();
    }
    // The folder itself, then each parent: the text is cut at each separator
    // from the end, and at the drive's colon.
    for (;;) {
        const std::size_t cut = text.find_last_of("\\/:");
        if (cut == std::string::npos) {
            break; // a relative path's first part stays, as the walk stops at the text's start
        }
        if (cut + 1 < text.size() && rtl::isFolder(text)) {
            // Step out first, as a drive's current folder cannot be removed.
            std::string parent = text.substr(0, cut + 1);
            if (parent.size() > 1 && parent.back() != ':' && !(parent.size() == 3 && parent[1] == ':')) {
                parent.pop_back();
            }
            (void)rtl::changeDir(parent);
            (void)rtl::removeFolder(text); // fails while the folder holds anything
        }
        if (text[cut] == ':') {
            break;
        }
        text.resize(cut);
    }
}

} // namespace setup

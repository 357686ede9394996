#include "setup/setup_state.h"

namespace setup {

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // The range is spelled out so that the result does not depend on the locale.
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

std::optional<std::string> setupFolderOf(std::string_view programPath) {
    const std::size_t slash = programPath.rfind('\\');
    // A path such as "\INSTALL.EXE" has its only backslash at 0 and gives no folder.
    if (slash == std::string_view::npos || slash == 0) {
        return std::nullopt;
    }
    return upperAscii(programPath.substr(0, slash + 1));
}

SetupState startState(std::string_view programPath) {
    SetupState state;
    if (auto folder = setupFolderOf(programPath)) {
        state.setupFolder = std::move(*folder);
        state.list = InstallList::read(installListPath(state.setupFolder));
    }
    return state;
}

std::string installListPath(std::string_view folder) {
    return std::string(folder) + "data\\install.lst";
}

std::optional<std::string> destinationFromField(std::string_view field) {
    const bool drive = field.size() >= 3 &&
                       ((field[0] >= 'A' && field[0] <= 'Z') || (field[0] >= 'a' && field[0] <= 'z')) &&
                       field[1] == ':' && field[2] == '\\';
    if (!drive) {
        return std::nullopt;
    }
    std::string folder = upperAscii(field);
    if (folder.back() != '\\') {
        folder.push_back('\\');
    }
    // Each name between the backslashes after "X:\".
    for (std::size_t start = 3; start < folder.size();) {
        const std::size_t end = folder.find('\\', start);
        const std::string_view name = std::string_view(folder).substr(start, end - start);
        if (name.empty() || name.find_first_not_of('.') == std::string_view::npos) {
            return std::nullopt;
        }
        for (char c : name) {
            if (static_cast<unsigned char>(c) < 0x20 ||
                std::string_view("<>:\"/|?*").find(c) != std::string_view::npos) {
                return std::nullopt;
            }
        }
        start = end + 1;
    }
    return folder;
}

bool staysInside(std::string_view path) {
    if (path.empty() || path.front() == '\\' || path.front() == '/' ||
        path.find(':') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // With <= a trailing separator yields one last empty part, which passes: "DATA\" is checked as
    // "DATA" and "".
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view part = path.substr(start, end - start);
        // DOS reads "..." as two levels up: any part of dots only beyond "." climbs.
        if (part.size() >= 2 && part.find_first_not_of('.') == std::string_view::npos) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string_view fileNameOf(std::string_view path) {
    // A forward slash does not cut here. "A:X.TXT" gives "X.TXT", and a path ending in a backslash
    // gives an empty name.
    const std::size_t cut = path.find_last_of("\\:");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string unfinishedCopyOf(std::string_view path) {
    const std::string_view name = fileNameOf(path);
    return std::string(path.substr(0, path.size() - name.size())) + "~" + std::string(name);
}

std::string earlierCopyOf(std::string_view path) {
    return unfinishedCopyOf(path) + "~";
}

} // namespace setup

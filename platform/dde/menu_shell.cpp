#include "platform/dde/menu_shell.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/dde/desktop_entry.h"
#include "platform/dde/shell_text.h"
#include "platform/debug.h"
#include "platform/rtl/cp1252.h"
#include "platform/rtl/path.h"

namespace platform::dde {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "progman-";
constexpr std::uintmax_t kMaxEntrySize = 1 << 20; // our files are small: a larger one is not ours

// Ids taken from file names on disk pass through here before they are built into paths. Neither a
// slash nor a dot is accepted, so an id cannot lead out of its folder, which matters to the
// recursive removal in deleteGroup.
bool validId(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

std::optional<std::string> readSmallFile(const fs::path& path) {
    std::error_code ec;
    // When file_size fails it returns the largest value, so the size test already refuses the
    // file. is_regular_file comes first to keep folders and devices from being opened.
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) > kMaxEntrySize || ec) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The entries of a folder; none when it is missing or unreadable.
std::vector<fs::path> listFolder(const fs::path& folder) {
    std::vector<fs::path> paths;
    std::error_code ec;
    // An error while stepping ends the loop and keeps the paths found so far. The iterator
    // promises no order, so callers that need one must sort.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        paths.push_back(it->path());
    }
    return paths;
}

// Written beside the target and renamed over it, so a reader never sees half a file.
Result<void> writeFileAtomically(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        return fail("cannot make " + path.parent_path().string() + ": " + ec.message());
    }
    // The temporary file lies in the target's folder because a rename replaces a file in one step
    // only within one file system. A leftover ends in ".new", so neither groups nor readGroup
    // takes it for an entry.
    const fs::path temporary = path.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a full disk shows up in the test below. A failed open
        // also ends there, as the stream keeps its error state.
        out.close();
        if (!out) {
            fs::remove(temporary, ec);
            return fail("cannot write " + temporary.string());
        }
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return fail("cannot rename to " + path.string());
    }
    return {};
}

// A name not yet taken among the existing ones: "x", "x-2", "x-3"...
std::string uniqueName(const std::string& base, const std::function<bool(const std::string&)>& taken) {
    std::string name = base;
    for (int n = 2; taken(name); ++n) {
        name = base + "-" + std::to_string(n);
    }
    return name;
}

// Lets commands read arguments that were not given as empty text. The empty string is static
// because a reference to it is returned.
const std::string& argument(const std::vector<std::string>& args, std::size_t i) {
    static const std::string empty;
    return i < args.size() ? args[i] : empty;
}

// The program of a command line without a title: its file name without extension.
std::string defaultTitle(std::string_view program) {
    const std::size_t slash = program.find_last_of("\\/:");
    std::string_view name = slash == std::string_view::npos ? program : program.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot));
}

// A run of blanks counts as one separator, so no word is empty; text of blanks alone gives no
// words, which addItem refuses.
std::vector<std::string> splitBlanks(std::string_view text) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') {
            ++i;
        }
        if (i > start) {
            words.emplace_back(text.substr(start, i - start));
        }
    }
    return words;
}

} // namespace

Result<MenuShell::Folders> MenuShell::userFolders() {
    auto fromEnv = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        // XDG base folders must be absolute: a relative one is ignored.
        return v != nullptr && v[0] == '/' ? std::string(v) : std::string();
    };
    Folders f{fromEnv("XDG_DATA_HOME"), fromEnv("XDG_CONFIG_HOME")};
    const char* home = std::getenv("HOME");
    // HOME matters only when at least one XDG folder is unset or relative. With XDG_DATA_HOME=/d,
    // no XDG_CONFIG_HOME and HOME=/home/u, the result is /d and /home/u/.config.
    if ((f.dataHome.empty() || f.configHome.empty()) && (home == nullptr || home[0] != '/')) {
        return fail("no home folder for the menu entries");
    }
    if (f.dataHome.empty()) {
        f.dataHome = std::string(home) + "/.local/share";
    }
    if (f.configHome.empty()) {
        f.configHome = std::string(home) + "/.config";
    }
    return f;
}

MenuShell::MenuShell(Folders folders, PathMapper toLinux)
    : folders_(std::move(folders)), toLinux_(std::move(toLinux)) {
    // Calling an empty std::function throws, so the default is filled in here and addItem can call
    // toLinux_ without a test.
    if (!toLinux_) {
        toLinux_ = [](std::string_view dos) { return rtl::toLinuxPath(dos); };
    }
}

std::string MenuShell::directoryFile(std::string_view id) const {
    return folders_.dataHome + "/desktop-directories/" + std::string(kPrefix) + std::string(id) +
           ".directory";
}

std::string MenuShell::menuFile(std::string_view id) const {
    return folders_.configHome + "/menus/applications-merged/" + std::string(kPrefix) + std::string(id) +
           ".menu";
}

std::string MenuShell::itemFolder(std::string_view id) const {
    return folders_.dataHome + "/applications/" + std::string(kPrefix) + std::string(id);
}

// For group "games" and file "x.desktop" the id is "progman-games-x.desktop". The prefix and group
// id must match the folder name that itemFolder builds, or the menu would not find the entry.
std::string MenuShell::desktopFileId(std::string_view groupId, std::string_view fileName) {
    // A file in a sub-folder of applications/ is known as "sub-folder-file".
    return std::string(kPrefix) + std::string(groupId) + "-" + std::string(fileName);
}

// Accepts whatever service and topic it is given. A new conversation starts without an active
// group, even if the last one ended without disconnect.
bool MenuShell::connect(std::string_view, std::string_view) {
    active_.reset();
    replacedPosition_.reset();
    return true;
}

void MenuShell::disconnect() {
    active_.reset();
    replacedPosition_.reset();
}

ExecuteResult MenuShell::execute(std::string_view commands, std::uint32_t) {
    // The whole text is parsed before anything runs, so a syntax error changes nothing on disk. A
    // command that fails later leaves the work of those before it in place.
    auto parsed = parseShellCommands(commands);
    if (!parsed) {
        debug("shell: %s", parsed.error().c_str());
        return ExecuteResult::Failed;
    }
    for (const ShellCommand& command : *parsed) {
        if (auto r = run(command); !r) {
            debug("shell: %s: %s", command.name.c_str(), r.error().c_str());
            return ExecuteResult::Failed;
        }
    }
    return ExecuteResult::Done;
}

Result<void> MenuShell::run(const ShellCommand& command) {
    using rtl::equalsNoCase;
    const std::string& name = command.name;
    if (equalsNoCase(name, "CreateGroup")) {
        return createGroup(command.args);
    }
    if (equalsNoCase(name, "ShowGroup")) {
        return showGroup(command.args);
    }
    if (equalsNoCase(name, "AddItem")) {
        return addItem(command.args);
    }
    if (equalsNoCase(name, "ReplaceItem")) {
        // ReplaceItem only removes the item and remembers its place; the AddItem that follows
        // brings the new one.
        return removeItem(command.args, true);
    }
    if (equalsNoCase(name, "DeleteItem")) {
        return removeItem(command.args, false);
    }
    if (equalsNoCase(name, "DeleteGroup")) {
        return deleteGroup(command.args);
    }
    if (equalsNoCase(name, "ExitProgman")) {
        return {}; // this shell is the desktop's menu: it stays
    }
    return fail("unknown command");
}

std::optional<MenuShell::Group> MenuShell::readGroup(const std::string& id) const {
    auto text = readSmallFile(directoryFile(id));
    if (!text) {
        return std::nullopt;
    }
    auto keys = readDesktopEntry(*text);
    auto name = keys.find("Name");
    if (name == keys.end() || name->second.empty()) {
        return std::nullopt;
    }
    Group group{rtl::ansiFromUtf8(name->second), id, {}};
    for (const fs::path& path : listFolder(itemFolder(id))) {
        if (path.extension() != ".desktop") {
            continue;
        }
        auto item = readSmallFile(path);
        if (!item) {
            continue;
        }
        auto k = readDesktopEntry(*item);
        auto title = k.find("Name");
        if (title == k.end()) {
            continue;
        }
        Item it{rtl::ansiFromUtf8(title->second), rtl::ansiFromUtf8(k["X-Progman-Command"]), 0,
                path.string()};
        try {
            it.position = std::stoi(k["X-Progman-Position"]);
        } catch (const std::exception&) {
            it.position = 0; // hand-made entries go first
        }
        group.items.push_back(std::move(it));
    }
    std::sort(group.items.begin(), group.items.end(), [](const Item& a, const Item& b) {
        return a.position != b.position ? a.position < b.position : a.desktopFile < b.desktopFile;
    });
    return group;
}

std::vector<MenuShell::Group> MenuShell::groups() const {
    std::vector<Group> result;
    const std::string suffix = ".directory";
    for (const fs::path& path : listFolder(folders_.dataHome + "/desktop-directories")) {
        const std::string file = path.filename().string();
        // The size test demands at least one character between prefix and suffix.
        // "progman-games.directory" has 23 characters, so the id is the 5 after the first 8:
        // "games".
        if (file.size() <= kPrefix.size() + suffix.size() || !file.starts_with(kPrefix) ||
            !file.ends_with(suffix)) {
            continue;
        }
        const std::string id = file.substr(kPrefix.size(), file.size() - kPrefix.size() - suffix.size());
        if (!validId(id)) {
            continue;
        }
        if (auto g = readGroup(id)) {
            result.push_back(std::move(*g));
        }
    }
    // Sorting by id makes group() pick the same one each time when two names differ only in letter
    // case.
    std::sort(result.begin(), result.end(), [](const Group& a, const Group& b) { return a.id < b.id; });
    return result;
}

std::optional<MenuShell::Group> MenuShell::group(std::string_view name) const {
    for (Group& g : groups()) {
        if (rtl::equalsNoCase(g.name, name)) {
            // Moving out is fine here: g belongs to the temporary list that groups() returned for
            // this loop.
            return std::move(g);
        }
    }
    return std::nullopt;
}

Result<MenuShell::Group> MenuShell::activeGroup() const {
    if (!active_) {
        return fail("no group is active");
    }
    // Read again rather than remembered, since another process may have deleted the group or
    // changed its items since the last command.
    auto g = readGroup(*active_);
    if (!g) {
        return fail("the active group is gone");
    }
    return std::move(*g);
}

Result<void> MenuShell::createGroup(const std::vector<std::string>& args) {
    const std::string& name = argument(args, 0);
    if (name.empty()) {
        return fail("no group name");
    }
    if (auto existing = group(name)) {
        active_ = existing->id;
        return {};
    }
    std::error_code ec;
    const std::string id = uniqueName(fileNamePart(name, "group"), [&](const std::string& candidate) {
        return fs::exists(directoryFile(candidate), ec) || fs::exists(menuFile(candidate), ec) ||
               fs::exists(itemFolder(candidate), ec);
    });
    if (auto r = writeFileAtomically(
            directoryFile(id),
            writeDesktopEntry(
                {{"Version", "1.0"}, {"Type", "Directory"}, {"Name", escapeValue(rtl::utf8FromAnsi(name))}}));
        !r) {
        return r;
    }
    fs::create_directories(itemFolder(id), ec);
    Group g{name, id, {}};
    if (auto r = writeMenu(g); !r) {
        return r;
    }
    active_ = id;
    replacedPosition_.reset();
    return {};
}

Result<void> MenuShell::showGroup(const std::vector<std::string>& args) {
    auto g = group(argument(args, 0));
    if (!g) {
        return fail("no such group");
    }
    active_ = g->id;
    return {};
}

Result<void> MenuShell::addItem(const std::vector<std::string>& args) {
    auto g = activeGroup();
    if (!g) {
        return fail(g.error());
    }
    const std::string& command = argument(args, 0);
    // The whole command line when it names a file (a Linux root may hold
    // blanks), else its first word; the other words become arguments.
    std::vector<std::string> words;
    if (auto whole = toLinux_(command); whole && fs::is_regular_file(*whole)) {
        words = {command};
    } else {
        words = splitBlanks(command);
    }
    if (words.empty()) {
        return fail("no command line");
    }
    auto program = toLinux_(words[0]);
    if (!program) {
        return fail(program.error());
    }
    std::vector<std::string> argv{*program};
    for (std::size_t i = 1; i < words.size(); ++i) {
        argv.push_back(rtl::utf8FromAnsi(words[i]));
    }
    // A file that nobody may run is a document: the desktop opens it.
    std::error_code ec;
    const auto status = fs::status(*program, ec);
    if (words.size() == 1 && !ec && fs::is_regular_file(status) &&
        (status.permissions() & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) ==
            fs::perms::none) {
        argv.insert(argv.begin(), "xdg-open");
    }
    const std::string title = argument(args, 1).empty() ? defaultTitle(words[0]) : argument(args, 1);

    int position = 1;
    for (const Item& item : g->items) {
        // A hand-edited entry may hold the largest position: the new item shares it.
        position = std::max(position, item.position < INT_MAX ? item.position + 1 : INT_MAX);
    }
    if (replacedPosition_) {
        position = *replacedPosition_;
        replacedPosition_.reset();
    }
    const std::string folder = itemFolder(g->id);
    const std::string file = uniqueName(fileNamePart(title, "item"),
                                        [&](const std::string& candidate) {
                                            std::error_code ec;
                                            return fs::exists(folder + "/" + candidate + ".desktop", ec);
                                        }) +
                             ".desktop";
    const std::string text = writeDesktopEntry({
        {"Version", "1.0"},
        {"Type", "Application"},
        {"Name", escapeValue(rtl::utf8FromAnsi(title))},
        {"Exec", execValue(argv)},
        {"Path", escapeValue(fs::path(*program).parent_path().string())},
        {"Terminal", "false"},
        {"X-Progman-Command", escapeValue(rtl::utf8FromAnsi(command))},
        {"X-Progman-Position", std::to_string(position)},
    });
    if (auto r = writeFileAtomically(folder + "/" + file, text); !r) {
        return r;
    }
    g->items.push_back(Item{title, command, position, folder + "/" + file});
    return writeMenu(*g);
}

Result<void> MenuShell::removeItem(const std::vector<std::string>& args, bool keepPosition) {
    auto g = activeGroup();
    if (!g) {
        return fail(g.error());
    }
    const std::string& title = argument(args, 0);
    // Items are in position order, so the first of several with the same title is taken.
    auto it = std::find_if(g->items.begin(), g->items.end(),
                           [&](const Item& item) { return rtl::equalsNoCase(item.title, title); });
    if (it == g->items.end()) {
        return fail("no such item");
    }
    std::error_code ec;
    // remove also returns false when the file is already gone. Failing here leaves the menu file
    // and the remembered position as they were.
    if (!fs::remove(it->desktopFile, ec)) {
        return fail("cannot remove " + it->desktopFile);
    }
    if (keepPosition) {
        // The position must be read before the erase below, which invalidates the iterator.
        replacedPosition_ = it->position;
    }
    g->items.erase(it);
    return writeMenu(*g);
}

Result<void> MenuShell::deleteGroup(const std::vector<std::string>& args) {
    auto g = group(argument(args, 0));
    if (!g) {
        return fail("no such group");
    }
    std::error_code ec;
    fs::remove_all(itemFolder(g->id), ec); // the id is ours: [a-z0-9-] only
    fs::remove(menuFile(g->id), ec);
    // The .directory file goes last because it is what makes the group exist: if an earlier step
    // was cut short, the group can still be found and deleted again. Only this removal decides the
    // result.
    if (!fs::remove(directoryFile(g->id), ec)) {
        return fail("cannot remove " + directoryFile(g->id));
    }
    // An empty active_ compares unequal to any id. Clearing it keeps later items from being aimed
    // at the deleted group.
    if (active_ == g->id) {
        active_.reset();
        replacedPosition_.reset();
    }
    return {};
}

// Writes the complete menu file from g, so the caller must pass the full item list. One list of
// file names serves twice: Include chooses the entries, and Layout fixes their order as that of
// g.items. Names are escaped because hand-made files may hold characters such as '&'.
Result<void> MenuShell::writeMenu(const Group& g) const {
    const std::string menuName = xmlEscape(std::string(kPrefix) + g.id);
    std::string files;
    for (const Item& item : g.items) {
        files += "      <Filename>" +
                 xmlEscape(desktopFileId(g.id, fs::path(item.desktopFile).filename().string())) +
                 "</Filename>\n";
    }
    std::string text = "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
                       "<Menu>\n"
                       "  <Name>Applications</Name>\n"
                       "  <Menu>\n"
                       "    <Name>" +
                       menuName + "</Name>\n    <Directory>" + menuName + ".directory</Directory>\n";
    text += "    <Include>\n" + files + "    </Include>\n";
    // The shell's own order, not the menu's alphabetical one.
    text += "    <Layout>\n" + files + "      <Merge type=\"all\"/>\n    </Layout>\n";
    text += "  </Menu>\n</Menu>\n";
    return writeFileAtomically(menuFile(g.id), text);
}

// The item asked for is a group name, and no group has to be active. A group "Games" with id
// "games" and two items starts with "Games",progman-games.directory,2,1 and an item line reads
// "Edit","C:\EDIT.EXE",,,0,0,0,0,0. The count is taken from the list, while the values after an
// item's command are fixed. An unknown group gives no answer rather than empty text.
std::optional<std::string> MenuShell::request(std::string_view item, std::uint32_t) {
    auto g = group(item);
    if (!g) {
        return std::nullopt;
    }
    std::string text = "\"" + g->name + "\"," + std::string(kPrefix) + g->id + ".directory," +
                       std::to_string(g->items.size()) + ",1\r\n";
    for (const Item& it : g->items) {
        text += "\"" + it.title + "\",\"" + it.command + "\",,,0,0,0,0,0\r\n";
    }
    return text;
}

} // namespace platform::dde

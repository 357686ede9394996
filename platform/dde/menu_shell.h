#pragma once
// The layer's program-group shell: Program Manager groups and items kept as
// freedesktop menu entries, so that they show in the desktop's menu.
//   group: $XDG_DATA_HOME/desktop-directories/progman-<id>.directory
//          $XDG_CONFIG_HOME/menus/applications-merged/progman-<id>.menu
//   items: $XDG_DATA_HOME/applications/progman-<id>/<name>.desktop
// File names are made of the titles' letters and digits only; titles, the
// DOS command line and the item order live inside the files, which are read
// again on every command, so other processes see the same groups.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dde/shell_command.h"
#include "platform/dde/shell_server.h"
#include "platform/result.h"

namespace platform::dde {

class MenuShell final : public ShellServer {
public:
    struct Folders {
        std::string dataHome;   // Linux folder ($XDG_DATA_HOME)
        std::string configHome; // Linux folder ($XDG_CONFIG_HOME)
    };
    // DOS path to Linux path (the drive map by default).
    using PathMapper = std::function<Result<std::string>(std::string_view dos)>;

    // $XDG_DATA_HOME else ~/.local/share, $XDG_CONFIG_HOME else ~/.config;
    // fails without a home folder.
    static Result<Folders> userFolders();

    explicit MenuShell(Folders folders, PathMapper toLinux = {});

    bool connect(std::string_view service, std::string_view topic) override;
    // Understands CreateGroup, ShowGroup, AddItem, ReplaceItem, DeleteItem,
    // DeleteGroup and ExitProgman; stops at the first command that fails.
    ExecuteResult execute(std::string_view commands, std::uint32_t timeoutMs) override;
    // A group's contents in the old shell's shape: CR LF lines, the first
    // describing the group, each further one an item beginning with its title
    // in double quotes.
    std::optional<std::string> request(std::string_view item, std::uint32_t timeoutMs) override;
    void disconnect() override;

    struct Item {
        std::string title;   // Windows-1252
        std::string command; // the DOS command line as given
        int position = 0;
        std::string desktopFile; // Linux path
    };
    struct Group {
        std::string name;        // Windows-1252
        std::string id;          // file-name part: [a-z0-9-]
        std::vector<Item> items; // in position order
    };
    std::vector<Group> groups() const;
    // Group names compare without letter case, as the old shell's did.
    std::optional<Group> group(std::string_view name) const;

    std::string directoryFile(std::string_view id) const;
    std::string menuFile(std::string_view id) const;
    std::string itemFolder(std::string_view id) const;
    // The desktop-file id by which the menu names an item file.
    static std::string desktopFileId(std::string_view groupId, std::string_view fileName);

private:
    Result<void> run(const ShellCommand& command);
    Result<void> createGroup(const std::vector<std::string>& args);
    Result<void> showGroup(const std::vector<std::string>& args);
    Result<void> addItem(const std::vector<std::string>& args);
    Result<void> removeItem(const std::vector<std::string>& args, bool keepPosition);
    Result<void> deleteGroup(const std::vector<std::string>& args);
    Result<Group> activeGroup() const;
    Result<void> writeMenu(const Group& group) const;
    std::optional<Group> readGroup(const std::string& id) const;

    Folders folders_;
    PathMapper toLinux_;
    std::optional<std::string> active_;   // id of the group items go to
    std::optional<int> replacedPosition_; // where the next AddItem goes
};

} // namespace platform::dde

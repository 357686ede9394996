/*
 * Keeps the process-wide server in one static slot. shellServer fills an empty slot with a
 * MenuShell and hands out that same object until setShellServer swaps it.
 */
#include "platform/dde/shell_server.h"

#include "platform/dde/menu_shell.h"
#include "platform/debug.h"

namespace platform::dde {

namespace {

std::shared_ptr<ShellServer>& installed() {
    static std::shared_ptr<ShellServer> server;
    return server;
}

} // namespace

std::shared_ptr<ShellServer> setShellServer(std::shared_ptr<ShellServer> server) {
    std::shared_ptr<ShellServer> previous = std::move(installed());
    installed() = std::move(server);
    return previous;
}

std::shared_ptr<ShellServer> shellServer() {
    if (installed() == nullptr) {
        auto folders = MenuShell::userFolders();
        // The slot stays empty after a failure, so the next call tries and warns again.
        if (!folders) {
            warning("program groups: %s", folders.error().c_str());
            return nullptr;
        }
        installed() = std::make_shared<MenuShell>(std::move(*folders));
    }
    return installed();
}

} // namespace platform::dde

#pragma once
// The partner of the DDE client calls: the program-group shell. The layer's
// own server keeps groups as freedesktop menu entries (menu_shell.h); tests
// install a recorder (shell_recorder.h) in its place.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::dde {

// What the shell did with an execute transaction.
enum class ExecuteResult {
    Done,
    Failed, // not understood, or a command could not be carried out
    Ended,  // carried out, and the shell ends the conversation (it quit)
};

// Texts are Windows-1252 bytes, as the programs hold them.
class ShellServer {
public:
    virtual ~ShellServer() = default;
    // A client asks for a conversation on the service and topic (both "PROGMAN").
    virtual bool connect(std::string_view service, std::string_view topic) = 0;
    // The command text of an execute transaction, without its terminating zero.
    virtual ExecuteResult execute(std::string_view commands, std::uint32_t timeoutMs) = 0;
    // The answer to a request for an item, or none.
    virtual std::optional<std::string> request(std::string_view item, std::uint32_t timeoutMs) = 0;
    // The client ended the conversation (also when its DDE use ends).
    virtual void disconnect() = 0;
};

// Installs the server that answers DdeConnect from now on and returns the one
// it replaces. Null restores the default: the menu shell on the user's XDG
// folders, made on first use.
std::shared_ptr<ShellServer> setShellServer(std::shared_ptr<ShellServer> server);
// The server in use (the default one made when none is installed); null when
// the default cannot be made (no home folder).
std::shared_ptr<ShellServer> shellServer();

} // namespace platform::dde

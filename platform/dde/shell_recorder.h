#pragma once
// A shell server for tests: records the conversation (the shell transcript)
// and passes it on to another server, or answers on its own when there is
// none (executes succeed, requests find nothing).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dde/shell_server.h"

namespace platform::dde {

struct ShellEvent {
    enum class Kind { Connect, Execute, Request, Disconnect };
    Kind kind = Kind::Connect;
    std::string text;            // service|topic, command text or requested item (Windows-1252)
    std::uint32_t timeoutMs = 0; // of executes and requests
    bool answered = false;       // connected, carried out, or data given
};

class ShellRecorder final : public ShellServer {
public:
    explicit ShellRecorder(std::shared_ptr<ShellServer> inner = nullptr) : inner_(std::move(inner)) {}

    // Off: connections are refused, as when no shell runs.
    void setAnswering(bool on) { answering_ = on; }
    // On: "[ExitProgman(...)]" ends the conversation, as a shell that quits.
    void setQuitOnExit(bool on) { quitOnExit_ = on; }

    const std::vector<ShellEvent>& events() const { return events_; }
    // One line per event: "connect PROGMAN|PROGMAN", "execute [X] 10000 ms",
    // "request Group 1000 ms", "disconnect"; " -> no" when not answered.
    std::vector<std::string> transcript() const;
    std::vector<std::string> executedCommands() const;
    void clear() { events_.clear(); }

    bool connect(std::string_view service, std::string_view topic) override;
    ExecuteResult execute(std::string_view commands, std::uint32_t timeoutMs) override;
    std::optional<std::string> request(std::string_view item, std::uint32_t timeoutMs) override;
    void disconnect() override;

private:
    std::shared_ptr<ShellServer> inner_;
    bool answering_ = true;
    bool quitOnExit_ = false;
    std::vector<ShellEvent> events_;
};

} // namespace platform::dde

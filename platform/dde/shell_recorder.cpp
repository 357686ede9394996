/*
 * Sits between a client and an optional inner server: a call is passed on first and then logged
 * with its outcome, so events_ holds the calls in the order they finished. The order of calls is
 * not checked; an execute without a connect is forwarded and logged too. The transcript and the
 * command list are built afresh from that log and leave it unchanged.
 */
#include "platform/dde/shell_recorder.h"

#include "platform/dde/shell_command.h"
#include "platform/rtl/path.h"

namespace platform::dde {

bool ShellRecorder::connect(std::string_view service, std::string_view topic) {
    // With answering off the inner server is not asked at all, yet the refused attempt is still
    // logged.
    const bool ok = answering_ && (inner_ == nullptr || inner_->connect(service, topic));
    events_.push_back({ShellEvent::Kind::Connect, std::string(service) + "|" + std::string(topic), 0, ok});
    return ok;
}

ExecuteResult ShellRecorder::execute(std::string_view commands, std::uint32_t timeoutMs) {
    ExecuteResult r = inner_ != nullptr ? inner_->execute(commands, timeoutMs) : ExecuteResult::Done;
    // Only Done can turn into Ended: a failure of the inner server stays a failure, and text that
    // does not parse keeps its result. The command may stand anywhere in the list, and the inner
    // server has had the whole text by then.
    if (quitOnExit_ && r == ExecuteResult::Done) {
        if (auto parsed = parseShellCommands(commands)) {
            for (const ShellCommand& c : *parsed) {
                if (rtl::equalsNoCase(c.name, "ExitProgman")) {
                    r = ExecuteResult::Ended;
                }
            }
        }
    }
    // Ended counts as answered, since the commands were carried out.
    events_.push_back(
        {ShellEvent::Kind::Execute, std::string(commands), timeoutMs, r != ExecuteResult::Failed});
    return r;
}

std::optional<std::string> ShellRecorder::request(std::string_view item, std::uint32_t timeoutMs) {
    std::optional<std::string> answer = inner_ != nullptr ? inner_->request(item, timeoutMs) : std::nullopt;
    // An empty answer still counts as answered; only a missing one does not.
    events_.push_back({ShellEvent::Kind::Request, std::string(item), timeoutMs, answer.has_value()});
    return answer;
}

void ShellRecorder::disconnect() {
    if (inner_ != nullptr) {
        inner_->disconnect();
    }
    events_.push_back({ShellEvent::Kind::Disconnect, {}, 0, true});
}

std::vector<std::string> ShellRecorder::transcript() const {
    std::vector<std::string> lines;
    for (const ShellEvent& e : events_) {
        std::string line;
        switch (e.kind) {
        case ShellEvent::Kind::Connect:
            line = "connect " + e.text;
            break;
        case ShellEvent::Kind::Execute:
            line = "execute " + e.text + " " + std::to_string(e.timeoutMs) + " ms";
            break;
        case ShellEvent::Kind::Request:
            line = "request " + e.text + " " + std::to_string(e.timeoutMs) + " ms";
            break;
        case ShellEvent::Kind::Disconnect:
            line = "disconnect";
            break;
        }
        if (!e.answered) {
            line += " -> no";
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<std::string> ShellRecorder::executedCommands() const {
    std::vector<std::string> commands;
    for (const ShellEvent& e : events_) {
        if (e.kind == ShellEvent::Kind::Execute) {
            commands.push_back(e.text);
        }
    }
    return commands;
}

} // namespace platform::dde

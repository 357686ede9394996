/*
 * Parses command text with one index that moves from command to command. Each round reads a name,
 * looks for the bracket that closes its argument list and hands the text between to
 * splitArguments. Both scans flip their state at a double quote, so they agree on which commas and
 * brackets are literal. An error discards the commands parsed so far: the caller gets the full
 * list or a message. Text that is empty or blank gives an empty list.
 */
#include "platform/dde/shell_command.h"

namespace platform::dde {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && isBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// The result has one more argument than there are commas outside quotes, so empty text gives one
// empty argument and "a,,b" gives three. The quote marks themselves are dropped.
Result<std::vector<std::string>> splitArguments(std::string_view text) {
    std::vector<std::string> args;
    std::string current;
    bool quoted = false;    // inside a quoted part
    bool wasQuoted = false; // the current argument had a quoted part
    auto finish = [&] {
        // Blanks inside quotes must survive, so an argument with a quoted part is not trimmed;
        // blanks after its closing quote stay as well.
        args.push_back(wasQuoted ? current : std::string(trim(current)));
        current.clear();
        wasQuoted = false;
    };
    for (char c : text) {
        if (c == '"') {
            if (!quoted && !wasQuoted) {
                current = std::string(trim(current)); // blanks before the quote
            }
            quoted = !quoted;
            wasQuoted = true;
        } else if (c == ',' && !quoted) {
            finish();
        } else {
            current.push_back(c);
        }
    }
    if (quoted) {
        return fail("unclosed quote in shell command");
    }
    finish();
    return args;
}

} // namespace

Result<std::vector<ShellCommand>> parseShellCommands(std::string_view text) {
    std::vector<ShellCommand> commands;
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && isBlank(text[i])) {
            ++i;
        }
    };
    for (skipBlanks(); i < text.size(); skipBlanks()) {
        if (text[i] != '[') {
            return fail("shell command does not start with '['");
        }
        ++i;
        const std::size_t nameStart = i;
        while (i < text.size() && text[i] != '(' && text[i] != ']') {
            ++i;
        }
        if (i == text.size()) {
            return fail("unterminated shell command");
        }
        ShellCommand command;
        command.name = std::string(trim(text.substr(nameStart, i - nameStart)));
        if (command.name.empty()) {
            return fail("shell command without a name");
        }
        if (text[i] == '(') {
            const std::size_t argStart = i + 1;
            // The closing bracket: the first ')' that blanks and ']' follow,
            // outside quotes.
            std::size_t close = std::string_view::npos;
            bool quoted = false;
            // In "[Add(a (b) c)]" the bracket after b is followed by " c" and passed over; the
            // last one is followed by ']' and closes the list.
            for (std::size_t j = argStart; j < text.size(); ++j) {
                if (text[j] == '"') {
                    quoted = !quoted;
                } else if (text[j] == ')' && !quoted) {
                    std::size_t k = j + 1;
                    while (k < text.size() && isBlank(text[k])) {
                        ++k;
                    }
                    if (k < text.size() && text[k] == ']') {
                        close = j;
                        // Leaves i on the ']', where a command without arguments also stands, so
                        // that one step below moves past it in both cases.
                        i = k;
                        break;
                    }
                }
            }
            if (close == std::string_view::npos) {
                return fail("shell command without ')]'");
            }
            auto args = splitArguments(text.substr(argStart, close - argStart));
            if (!args) {
                return fail(args.error());
            }
            command.args = std::move(*args);
        }
        ++i; // past ']'
        commands.push_back(std::move(command));
    }
    return commands;
}

} // namespace platform::dde

#include "setup/progman.h"

#include <cstring>

namespace setup {

// The command texts are fixed; the names are put in as arguments, never used
// as a format.
std::string shellArgument(std::string_view text) {
    // front() and back() need a character, so the empty text is settled first and stays unquoted.
    const bool plain = text.find_first_of(",()[]\"") == std::string_view::npos &&
                       (text.empty() || (text.front() != ' ' && text.back() != ' '));
    if (plain) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (char c : text) {
        if (c != '"') {
            quoted.push_back(c);
        }
    }
    return quoted + "\"";
}

std::string createGroupCommand(std::string_view group) {
    return "[CreateGroup(" + shellArgument(group) + ")]";
}

std::string showGroupCommand(std::string_view group, unsigned show) {
    return "[ShowGroup(" + shellArgument(group) + "," + std::to_string(show) + ")]";
}

std::string addItemCommand(std::string_view folder, std::string_view program, std::string_view title) {
    // The two parts are joined with nothing between, so the folder must bring its trailing
    // backslash; the whole path is then quoted as one argument.
    return "[AddItem(" + shellArgument(std::string(folder) + std::string(program)) + "," +
           shellArgument(title) + ")]";
}

std::string replaceItemCommand(std::string_view title) {
    return "[ReplaceItem(" + shellArgument(title) + ")]";
}
std::string deleteItemCommand(std::string_view title) {
    return "[DeleteItem(" + shellArgument(title) + ")]";
}
std::string deleteGroupCommand(std::string_view group) {
    return "[DeleteGroup(" + shellArgument(group) + ")]";
}

bool groupHoldsItem(std::string_view contents, std::string_view title) {
    if (contents.empty()) {
        // No answer counts as a match, so makeProgramGroup sends a replace before each add when
        // its request fails.
        return true;
    }
    std::size_t line = contents.find("\r\n");
    while (line != std::string_view::npos) {
        line += 2;
        if (line >= contents.size() || contents[line] != '"') {
            return false;
        }
        const std::size_t close = contents.find('"', line + 1);
        const std::size_t end = contents.find("\r\n", line);
        // A quote found past this line's end belongs to a later line, so this line counts as
        // having none.
        if (close == std::string_view::npos || close == line + 1 ||
            (end != std::string_view::npos && close > end)) {
            return false;
        }
        if (contents.substr(line + 1, close - line - 1) == title) {
            return true;
        }
        // The last line may lack its CR LF; end is then npos and the loop stops.
        line = end;
    }
    return false;
}

bool groupIsEmpty(std::string_view contents) {
    // The first line feed must be the last byte: "G\r\n" has it at index 2 of 3 bytes. Empty
    // contents have none, so a failed request does not pass for an empty group.
    const std::size_t lf = contents.find('\n');
    return lf != std::string_view::npos && lf + 1 == contents.size();
}

bool ProgmanConversation::open(PFNCALLBACK callback) {
    // Opening again first releases what an earlier open made.
    close();
    if (DdeInitialize(&instance_, std::move(callback), APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
        instance_ = 0;
        return false;
    }
    service_ = DdeCreateStringHandle(instance_, "PROGMAN", CP_WINANSI);
    topic_ = DdeCreateStringHandle(instance_, "PROGMAN", CP_WINANSI);
    if (service_ != nullptr && topic_ != nullptr) {
        conversation_ = DdeConnect(instance_, service_, topic_, nullptr);
    }
    if (conversation_ == nullptr) {
        close();
        return false;
    }
    return true;
}

bool ProgmanConversation::execute(std::string_view command, DWORD timeoutMs) {
    if (conversation_ == nullptr) {
        return false;
    }
    const std::string text(command); // with its terminating zero
    return DdeClientTransaction(text.c_str(), static_cast<DWORD>(text.size() + 1), conversation_, nullptr,
                                CF_TEXT, XTYP_EXECUTE, timeoutMs, nullptr) != nullptr;
}

std::string ProgmanConversation::request(std::string_view item, DWORD timeoutMs) {
    if (conversation_ == nullptr) {
        return {};
    }
    const std::string name(item);
    HSZ hszItem = DdeCreateStringHandle(instance_, name.c_str(), CP_WINANSI);
    if (hszItem == nullptr) {
        return {};
    }
    std::string answer;
    HDDEDATA data =
        DdeClientTransaction(nullptr, 0, conversation_, hszItem, CF_TEXT, XTYP_REQUEST, timeoutMs, nullptr);
    if (data != nullptr) {
        char buffer[kAnswerLimit];
        const DWORD n = DdeGetData(data, buffer, sizeof buffer, 0);
        // A full buffer has no terminating zero: the answer ends at the buffer's end.
        answer.assign(buffer, ::strnlen(buffer, n));
        // The client frees the data handle itself once the bytes are copied.
        DdeFreeDataHandle(data);
    }
    DdeFreeStringHandle(instance_, hszItem);
    return answer;
}

void ProgmanConversation::close() {
    if (instance_ == 0) {
        return;
    }
    // The conversation and the names belong to the instance, so they go before DdeUninitialize.
    // After forgetConversation there is nothing to disconnect, but the names are still freed.
    if (conversation_ != nullptr) {
        DdeDisconnect(conversation_);
        conversation_ = nullptr;
    }
    if (service_ != nullptr) {
        DdeFreeStringHandle(instance_, service_);
    }
    if (topic_ != nullptr) {
        DdeFreeStringHandle(instance_, topic_);
    }
    service_ = topic_ = nullptr;
    DdeUninitialize(instance_);
    instance_ = 0;
}

} // namespace setup

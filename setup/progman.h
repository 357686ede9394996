#pragma once
// The setup programs' conversation with the Program Manager (service and
// topic "PROGMAN") and the command texts they send.

#include <string>
#include <string_view>

#include "platform/dde/ddeml.h"

namespace setup {

// An argument of a shell command. One that holds a comma, a bracket, a
// parenthesis or a quote, or begins or ends with a blank, goes in double
// quotes, so that a typed folder or a title from the list can neither split
// its command nor end it and add another. The language cannot write a quote
// inside quotes: quotes are left out.
std::string shellArgument(std::string_view text);

std::string createGroupCommand(std::string_view group);
std::string showGroupCommand(std::string_view group, unsigned show);
std::string addItemCommand(std::string_view folder, std::string_view program, std::string_view title);
std::string replaceItemCommand(std::string_view title);
std::string deleteItemCommand(std::string_view title);
std::string deleteGroupCommand(std::string_view group);
inline constexpr std::string_view kExitProgman = "[ExitProgman(0)]";

// Whether a group's contents (the answer to a request for it) hold an item of
// that title: lines ended by CR LF, the first describing the group, each
// further one beginning with the title in double quotes. The search stops at
// a line with an empty title or no closing quote. Empty contents hold every
// item.
bool groupHoldsItem(std::string_view contents, std::string_view title);

// True when the contents end after their first line feed: no item lines.
bool groupIsEmpty(std::string_view contents);

// One conversation: DDE use as a client, the two "PROGMAN" names, the
// connection. Closed by close() or the destructor.
class ProgmanConversation {
public:
    static constexpr std::size_t kAnswerLimit = 1024;

    ProgmanConversation() = default;
    ProgmanConversation(const ProgmanConversation&) = delete;
    ProgmanConversation& operator=(const ProgmanConversation&) = delete;
    ~ProgmanConversation() { close(); }

    // False when the DDE use, a name or the connection cannot be had; what was
    // made is released again.
    bool open(PFNCALLBACK callback);
    // Sends the text with its terminating zero; false when the shell did not
    // carry it out (or no conversation is open).
    bool execute(std::string_view command, DWORD timeoutMs);
    // The answer about an item, at most kAnswerLimit bytes; "" when none.
    std::string request(std::string_view item, DWORD timeoutMs);
    // Disconnects when a conversation is open, frees the names, ends the use.
    void close();

    bool connected() const { return conversation_ != nullptr; }
    // The shell ended the conversation (a disconnect notice).
    void forgetConversation() { conversation_ = nullptr; }

private:
    DWORD instance_ = 0;
    HSZ service_ = nullptr;
    HSZ topic_ = nullptr;
    HCONV conversation_ = nullptr;
};

} // namespace setup

#include "setup/program_group.h"

#include "setup/message_format.h"
#include "setup/progman.h"

namespace setup {

namespace {

constexpr DWORD kTimeout = 10000;
constexpr DWORD kExitTimeout = 1000;
constexpr std::size_t kGroupName = 0;
constexpr std::size_t kGroupFailed = 22;

struct ItemMessages {
    std::size_t title, program;
};
// Message numbers in pairs: the item titled by message 2 starts the program named by message 3.
constexpr ItemMessages kItems[] = {{2, 3}, {4, 5}, {6, 7}};

} // namespace

bool makeProgramGroup(SetupState& state, GroupView& view, SecondWait& wait) {
    const InstallList& list = state.list;
    const std::string& group = list.text(kGroupName);
    view.setBusy(true);
    const auto failed = [&] {
        view.setBusy(false);
        const std::string* format = list.message(kGroupFailed);
        view.showError(format != nullptr ? formatMessage(*format, {std::string_view(group)}) : group);
        return false;
    };
    // An item runs a program of the installed folder, as the copied files
    // lie there: a list that names one elsewhere makes no group at all.
    for (const ItemMessages& item : kItems) {
        const std::string* program = list.message(item.program);
        if (list.message(item.title) != nullptr && program != nullptr && !staysInside(*program)) {
            return failed();
        }
    }
    ProgmanConversation conversation;
    // The shell's transactions are answered with nothing.
    if (!conversation.open(
            [](UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) -> HDDEDATA { return nullptr; })) {
        return failed();
    }
    // A group or an item the shell did not make is a failure: the success
    // notice would send the user to a menu entry that is not there.
    bool made = conversation.execute(createGroupCommand(group), kTimeout);
    wait();
    const std::string contents = conversation.request(group, kTimeout);
    const std::string folder = state.destinationFolder.value_or(std::string());
    for (const ItemMessages& item : kItems) {
        const std::string* title = list.message(item.title);
        const std::string* program = list.message(item.program);
        if (title == nullptr || program == nullptr) {
            continue; // a shorter list names fewer items
        }
        // Empty contents hold every item: the replacement may find none.
        const bool held = groupHoldsItem(contents, *title);
        if (held) {
            conversation.execute(replaceItemCommand(*title), kTimeout);
        }
        wait();
        if (!conversation.execute(addItemCommand(folder, *program, *title), kTimeout)) {
            made = false;
        } else if (!held) {
            state.made.items.push_back(*title);
        }
    }
    wait();
    conversation.execute(kExitProgman, kExitTimeout);
    conversation.close();
    wait();
    if (!made) {
        return failed();
    }
    view.setBusy(false);
    return true;
}

} // namespace setup

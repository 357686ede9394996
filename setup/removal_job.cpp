#include "setup/removal_job.h"

#include <algorithm>

#include "platform/rtl/file.h"
#include "setup/folders.h"
#include "setup/setup_state.h"

namespace setup {

namespace rtl = platform::rtl;

namespace {

constexpr std::size_t kGroupName = 0;
constexpr std::size_t kItemTitles[] = {2, 4, 6};
constexpr std::size_t kFolderA = 9;
constexpr std::size_t kFolderB = 10;
constexpr std::size_t kRemovingItem = 18;
constexpr std::size_t kDeletingFile = 19;
constexpr DWORD kShowTimeout = 10000;
constexpr DWORD kTimeout = 1000;
constexpr unsigned kShowNormal = 1;

} // namespace

RemovalJob::RemovalJob(const InstallList& list, std::string baseFolder, RemovalKind kind, RemovalView& view,
                       SecondWait& wait, const MadeByRun* made)
    : list_(list), base_(std::move(baseFolder)), kind_(kind), view_(view), wait_(wait), made_(made) {}

UINT RemovalJob::run(UINT command) {
    switch (command) {
    case CM_DELETE_NEXT:
        return deleteNext();
    case CM_DELETE_PROGMAN:
        return removeProgramManagerEntries();
    case CM_DELETE_DONE:
        done_ = true;
        return 0;
    default:
        return 0;
    }
}

namespace {

// What a killed installation left beside a file: the copy's unfinished
// "~NAME", the earlier file it kept ("~NAME~"), and the "NAME~..." files of the layer's whole-file writer
// (the settings file). Links are removed, never followed.
void removeTemporariesOf(const std::string& path) {
    (void)rtl::removeFile(unfinishedCopyOf(path));
    (void)rtl::removeFile(earlierCopyOf(path));
    const std::string folder = path.substr(0, path.size() - fileNameOf(path).size());
    auto found = rtl::FileFinder::first(path + "~*", false);
    if (!found) {
        return;
    }
    std::vector<std::string> names;
    do {
        names.push_back(found->entry().name);
    } while (found->next());
    for (const std::string& name : names) {
        (void)rtl::removeFile(folder + name);
    }
}

} // namespace

UINT RemovalJob::deleteNext() {
    static const std::vector<std::string> kNothing;
    const bool rollBack = kind_ == RemovalKind::Install;
    const auto& files = !rollBack ? list_.files() : made_ != nullptr ? made_->files : kNothing;
    if (fileIndex_ < files.size()) {
        const std::string& entry = files[fileIndex_++];
        const std::string path = rollBack ? entry : base_ + entry;
        if (const std::string* status = list_.message(kDeletingFile)) {
            view_.showStatus(*status);
        }
        view_.showPath(path);
        // Never outside the base folder, whatever the list says; the record
        // holds only what the run made.
        if (rollBack ? rtl::isFile(path) : staysInside(entry)) {
            (void)rtl::removeFile(path); // a file that cannot go stays
        }
        if (!rollBack && staysInside(entry)) {
            removeTemporariesOf(path);
        }
        return CM_DELETE_NEXT;
    }
    if (rollBack && made_ != nullptr) {
        // The earlier installation's files this run replaced come back.
        for (const auto& [earlier, file] : made_->kept) {
            if (rtl::isFile(earlier)) {
                (void)rtl::replaceFile(earlier, file);
            }
        }
    }
    removeFolders();
    fileIndex_ = 0;
    return CM_DELETE_PROGMAN;
}

void RemovalJob::removeFolders() {
    if (kind_ == RemovalKind::Install) {
        if (made_ == nullptr) {
            return;
        }
        std::vector<std::string> made = made_->folders;
        const auto depth = [](const std::string& f) { return std::count(f.begin(), f.end(), '\\'); };
        std::stable_sort(made.begin(), made.end(),
                         [&](const std::string& a, const std::string& b) { return depth(a) > depth(b); });
        for (const std::string& folder : made) {
            if (rtl::isFolder(folder)) {
                (void)rtl::removeFolder(folder); // stays while it holds anything
            }
        }
        return;
    }
    if (base_.empty()) {
        return; // no folder of its own: the names would be taken from wherever it runs
    }
    std::vector<std::string> folders;
    if (const std::string* a = list_.message(kFolderA)) {
        folders.push_back(*a);
    }
    folders.emplace_back("data\\sound");
    if (const std::string* b = list_.message(kFolderB)) {
        folders.push_back(*b);
    }
    for (const std::string& folder : folders) {
        const std::string path = base_ + folder;
        if (staysInside(folder) && rtl::isFolder(path)) {
            (void)rtl::removeFolder(path); // stays while it holds files
        }
    }
    removeFolderAndEmptyParents(base_);
}

UINT RemovalJob::removeProgramManagerEntries() {
    // The roll-back takes only the items its run added to the group: the
    // group and items of the same name that were there before belong to an
    // earlier installation.
    std::vector<std::string> titles;
    if (kind_ == RemovalKind::Install) {
        if (made_ != nullptr) {
            titles = made_->items;
        }
        if (titles.empty()) {
            return CM_DELETE_DONE;
        }
    } else {
        for (std::size_t n : kItemTitles) {
            titles.push_back(list_.text(n));
        }
    }
    view_.setBusy(true);
    const std::string& group = list_.text(kGroupName);
    // The shell may end the conversation itself; then there is nothing to close.
    ddeFailed_ =
        !conversation_.open([this](UINT type, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) -> HDDEDATA {
            if (type == XTYP_DISCONNECT) {
                conversation_.forgetConversation();
            }
            return nullptr;
        });
    if (!ddeFailed_) {
        wait_();
        conversation_.execute(showGroupCommand(group, kShowNormal), kShowTimeout);
        for (const std::string& title : titles) {
            if (const std::string* status = list_.message(kRemovingItem)) {
                view_.showStatus(*status);
            }
            view_.showPath(title);
            wait_();
            conversation_.execute(deleteItemCommand(title), kTimeout);
        }
        const std::string contents = conversation_.request(group, kTimeout);
        if (groupIsEmpty(contents)) {
            wait_();
            conversation_.execute(deleteGroupCommand(group), kTimeout);
        }
        conversation_.execute(kExitProgman, kTimeout);
    }
    conversation_.close();
    view_.setBusy(false);
    fileIndex_ = 0;
    return CM_DELETE_DONE;
}

} // namespace setup

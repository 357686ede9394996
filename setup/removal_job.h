#pragma once
// The removal dialog's work, one step per command: delete the listed files
// from a base folder one at a time, remove the data folders and the base
// folder with its empty parents, then the three Program Manager items (the
// roll-back: those its run added) and the group when it is empty. Files of
// the system-files section stay. Nothing is reported: what cannot be removed is
// left.

#include <string>

#include "platform/types.h"
#include "setup/install_list.h"
#include "setup/progman.h"
#include "setup/second_wait.h"
#include "setup/setup_state.h"

namespace setup {

enum : UINT {
    CM_DELETE_DONE = 24000,
    CM_DELETE_PROGMAN = 24001,
    CM_DELETE_NEXT = 24002,
};

// The two programs' copies differ in small points.
enum class RemovalKind {
    Install, // roll-back of a failed installation: only what its run made goes
    Uninst,  // the removal program: every listed file is tried; also "data\sound"
};

// The status dialog's fields.
class RemovalView {
public:
    virtual ~RemovalView() = default;
    virtual void showStatus(const std::string& text) = 0; // control 102
    virtual void showPath(const std::string& text) = 0;   // control 101
    virtual void setBusy(bool on) = 0;                    // the hourglass cursor
};

class RemovalJob {
public:
    // `baseFolder` with its trailing backslash; the list, view, wait and
    // record are borrowed for the job's life. The roll-back deletes the files
    // of `made` that are still files, puts back the earlier files it kept,
    // then removes its folders deepest first, each when empty, then its menu
    // items and the group when it is empty, and nothing else: what an
    // earlier installation put there stays (no record: nothing is deleted). The removal program deletes the listed
    // files, walks up from the base folder and removes the three items.
    RemovalJob(const InstallList& list, std::string baseFolder, RemovalKind kind, RemovalView& view,
               SecondWait& wait, const MadeByRun* made = nullptr);

    // The first command: the dialog's set-up posts it.
    static constexpr UINT kFirstCommand = CM_DELETE_NEXT;
    // Runs one command and gives the next one (0 = none). CM_DELETE_DONE
    // marks the job done: the dialog then ends with 1.
    UINT run(UINT command);
    bool done() const { return done_; }
    bool ddeFailed() const { return ddeFailed_; }

private:
    UINT deleteNext();
    UINT removeProgramManagerEntries();
    void removeFolders();

    const InstallList& list_;
    std::string base_;
    RemovalKind kind_;
    RemovalView& view_;
    SecondWait& wait_;
    const MadeByRun* made_;
    std::size_t fileIndex_ = 0;
    bool ddeFailed_ = false;
    bool done_ = false;
    ProgmanConversation conversation_;
};

} // namespace setup

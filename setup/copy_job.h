#pragma once
// The copy dialog's work, one step per command: check the listed files and
// the free space, copy each listed file and then each system file block by
// block, and write the settings file. The dialog posts the returned command to
// itself on its next timer tick and ends with the returned result.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/file.h"
#include "platform/types.h"
#include "setup/setup_state.h"

namespace setup {

enum : UINT {
    CM_COPY_CHECK = 24000,
    CM_COPY_OPEN_NEXT = 24001,
    CM_COPY_BLOCK = 24002,
    CM_COPY_WRITE_SETTINGS = 24003,
};

// The copy dialog's controls, as the steps use them.
class CopyView {
public:
    virtual ~CopyView() = default;
    virtual void showSource(const std::string& path) = 0;      // edit 101
    virtual void showDestination(const std::string& path) = 0; // edit 102
    virtual void setGauge(int percent) = 0;
    // A box over the dialog with caption message 14 and the stop icon.
    virtual void showError(const std::string& text) = 0;
};

struct CopyStep {
    UINT next = 0;  // command to post next; 0 = none
    int result = 0; // when not 0, end the dialog with it: 1 done, 2 failed
};

// Whether the copy may go into a destination folder ("X:\..." as the folder
// dialog gives it): its drive is mapped, it is not the setup folder by any
// name (letter case, another drive on the same Linux folder, a link), and no
// listed file's target nor the settings file is a file the copy reads.
bool usableDestination(const SetupState& state, std::string_view destination);

// Removes the earlier files that a run kept beside the files it replaced
// (MadeByRun::kept): the installation is done and stays.
void dropEarlierCopies(MadeByRun& made);

class CopyJob {
public:
    static constexpr std::size_t kBlockSize = 64000;

    // Free bytes of a drive letter; the layer's by default.
    using FreeSpace = std::function<platform::Result<std::uint64_t>(char drive)>;

    // The state and the view are borrowed for the job's life.
    CopyJob(SetupState& state, CopyView& view, FreeSpace freeSpace = {});
    // A file not yet complete is removed again.
    ~CopyJob();
    CopyJob(const CopyJob&) = delete;
    CopyJob& operator=(const CopyJob&) = delete;

    // Runs one command; unknown commands change nothing.
    CopyStep run(UINT command);

    // While the cancel question is open, every step waits: it gives itself
    // as the next command and changes nothing.
    void setWaiting(bool on) { waiting_ = on; }
    bool waiting() const { return waiting_; }

private:
    CopyStep check();
    CopyStep openNext();
    CopyStep copyBlock();
    CopyStep writeSettings();
    CopyStep error(std::size_t message, std::string_view path);
    CopyStep error(std::size_t message, std::uint64_t a, std::uint64_t b);
    void updateGauge();
    void dropUnfinishedFile();
    // Removes the temporaries that a killed copy left beside the listed files
    // and the system files; the next copy of the same list makes them anew.
    void dropKilledCopies();
    // Opens the temporary file of a target; false when it cannot be made.
    bool startFile(const std::string& target, bool replaces, bool existed);
    // Gives a file about to be replaced a second name that keeps it until
    // the installation is done (state.made.kept); the roll-back of a failed
    // installation puts it back.
    void keepEarlier(const std::string& target);
    // Removes the staged copy of a target, if any.
    void dropStaged(std::string_view target);
    // Moves every staged file over its target; the first target that could
    // not be had, if any. What was not moved stays staged.
    std::optional<std::string> moveStagedIn();
    std::string destinationFolder() const;

    SetupState& state_;
    CopyView& view_;
    FreeSpace freeSpace_;
    platform::rtl::File source_;
    platform::rtl::File destination_;
    std::vector<char> buffer_;
    std::string sourcePath_;
    std::string destinationPath_;
    // Every file is written under a temporary name beside its target and
    // staged when complete; all staged files take their names together
    // before the settings file is written, so that a cut copy never passes
    // for the file and an earlier installation stays as it was until the
    // whole new one is there. Empty while none is being written.
    std::string target_;
    // A listed file replaces an earlier one; a system file never does.
    bool replaces_ = false;
    bool existed_ = false; // the target was there before this run
    // The first bytes of the file being copied: a program (an ELF file or a
    // script) must be runnable once installed.
    static constexpr std::size_t kHeadSize = 4;
    std::string head_;
    struct Staged {
        std::string temporary, target;
        bool replaces = false, existed = false;
    };
    std::vector<Staged> staged_; // whole copies waiting for their names
    bool systemPhase_ = false;
    bool waiting_ = false;
};

} // namespace setup

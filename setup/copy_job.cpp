#include "setup/copy_job.h"

#include <algorithm>

#include "platform/rtl/drive.h"
#include "platform/rtl/path.h"
#include "setup/folders.h"
#include "setup/message_format.h"
#include "setup/settings_file.h"

namespace setup {

namespace rtl = platform::rtl;

namespace {

constexpr std::size_t kMissingFile = 20;
constexpr std::size_t kNoRoom = 21;
constexpr std::size_t kReadError = 24;
constexpr std::size_t kCannotOpen = 25;
constexpr std::size_t kCannotMake = 26;
constexpr std::size_t kSettingsFailed = 28;
constexpr std::size_t kNoSystemFolder = 29;
constexpr std::size_t kSettingsName = 8;
constexpr std::size_t kLongestSystemFolder = 500;

bool sameFile(const rtl::FileStatus& a, const rtl::FileStatus& b) {
    return a.device == b.device && a.inode == b.inode;
}

} // namespace

bool usableDestination(const SetupState& state, std::string_view destination) {
    if (destination.size() < 2 || destination[1] != ':' || !rtl::driveRoot(destination[0])) {
        return false;
    }
    const std::string folder(destination);
    const auto target = rtl::fileStatus(folder);
    const auto setup = rtl::fileStatus(state.setupFolder);
    if (target && setup && sameFile(*target, *setup)) {
        return false;
    }
    std::vector<rtl::FileStatus> read;
    for (const auto* entries : {&state.list.files(), &state.list.systemFiles()}) {
        for (const std::string& entry : *entries) {
            if (auto status = staysInside(entry) ? rtl::fileStatus(state.setupFolder + entry)
                                                 : platform::fail("outside the setup folder")) {
                read.push_back(*status);
            }
        }
    }
    std::vector<std::string> written;
    for (const std::string& entry : state.list.files()) {
        written.push_back(folder + entry);
    }
    if (const std::string* settings = state.list.message(kSettingsName)) {
        written.push_back(folder + *settings);
    }
    for (const std::string& path : written) {
        // A target that does not exist yet cannot be a file that exists.
        if (auto status = rtl::fileStatus(path)) {
            for (const rtl::FileStatus& source : read) {
                if (sameFile(*status, source)) {
                    return false;
                }
            }
        }
    }
    return true;
}

CopyJob::CopyJob(SetupState& state, CopyView& view, FreeSpace freeSpace)
    : state_(state), view_(view), freeSpace_(std::move(freeSpace)), buffer_(kBlockSize) {
    if (!freeSpace_) {
        freeSpace_ = [](char drive) { return rtl::freeSpace(drive); };
    }
}

CopyJob::~CopyJob() {
    dropUnfinishedFile();
    for (const Staged& file : staged_) {
        (void)rtl::removeFile(file.temporary);
    }
}

void CopyJob::dropUnfinishedFile() {
    if (target_.empty()) {
        return;
    }
    destination_ = rtl::File();
    (void)rtl::removeFile(destinationPath_);
    target_.clear();
}

void CopyJob::dropStaged(std::string_view target) {
    std::erase_if(staged_, [&](const Staged& file) {
        if (!rtl::equalsNoCase(file.target, target)) {
            return false;
        }
        (void)rtl::removeFile(file.temporary);
        return true;
    });
}

bool CopyJob::startFile(const std::string& target, bool replaces, bool existed) {
    // A list that names a file twice: the later copy wins, as it would if
    // each were moved in at once.
    dropStaged(target);
    const std::string unfinished = unfinishedCopyOf(target);
    // Whatever holds the name (a killed copy's rest, a link) goes; the file
    // is then made anew, so nothing is written through a link.
    (void)rtl::removeFile(unfinished);
    auto destination = rtl::File::open(unfinished, rtl::OpenMode::CreateNew);
    if (!destination) {
        return false;
    }
    destination_ = std::move(*destination);
    destinationPath_ = unfinished;
    target_ = target;
    replaces_ = replaces;
    existed_ = existed;
    return true;
}

void CopyJob::keepEarlier(const std::string& target) {
    if (!rtl::isFile(target)) {
        return;
    }
    const std::string earlier = earlierCopyOf(target);
    (void)rtl::removeFile(earlier);
    // Without a second name the file is replaced all the same, as before.
    if (rtl::linkFile(target, earlier)) {
        state_.made.kept.emplace_back(earlier, target);
    }
}

void dropEarlierCopies(MadeByRun& made) {
    for (const auto& [earlier, file] : made.kept) {
        (void)rtl::removeFile(earlier);
    }
    made.kept.clear();
}

std::optional<std::string> CopyJob::moveStagedIn() {
    std::vector<std::pair<std::string, std::string>> listed;
    for (const Staged& file : staged_) {
        if (file.replaces) {
            if (file.existed) {
                keepEarlier(file.target);
            }
            listed.emplace_back(file.temporary, file.target);
        }
    }
    const bool allMoved = static_cast<bool>(rtl::replaceFiles(listed));
    std::optional<std::string> failed;
    std::vector<Staged> left;
    for (const Staged& file : staged_) {
        bool moved = false;
        if (file.replaces) {
            // replaceFiles stops at its first failure: what was moved has no
            // temporary left.
            moved = allMoved || !rtl::fileExists(file.temporary);
        } else if (rtl::renameFile(file.temporary, file.target)) {
            moved = true;
        } else {
            // A system file that appeared meanwhile stays.
            (void)rtl::removeFile(file.temporary);
            if (!rtl::isFile(file.target) && !failed) {
                failed = file.target;
            }
            continue;
        }
        if (moved) {
            // System files are never taken away again.
            if (!file.existed && file.replaces) {
                state_.made.files.push_back(file.target);
            }
        } else {
            if (!failed) {
                failed = file.target;
            }
            left.push_back(file); // removed with the job
        }
    }
    staged_ = std::move(left);
    return failed;
}

void CopyJob::dropKilledCopies() {
    const auto& files = state_.list.files();
    const auto listed = [&](std::string_view name) {
        return std::find(files.begin(), files.end(), name) != files.end();
    };
    for (const std::string& entry : files) {
        if (staysInside(entry) && !listed(unfinishedCopyOf(entry))) {
            (void)rtl::removeFile(destinationFolder() + unfinishedCopyOf(entry));
        }
        if (staysInside(entry) && !listed(earlierCopyOf(entry))) {
            (void)rtl::removeFile(destinationFolder() + earlierCopyOf(entry));
        }
    }
    if (const std::string* name = state_.list.message(kSettingsName);
        name != nullptr && isPlainFileName(*name)) {
        (void)rtl::removeFile(destinationFolder() + earlierCopyOf(*name));
    }
    auto folder = rtl::systemFolder();
    if (!folder) {
        return;
    }
    std::string system = *folder;
    if (system.empty() || system.back() != '\\') {
        system.push_back('\\');
    }
    for (const std::string& entry : state_.list.systemFiles()) {
        if (staysInside(entry)) {
            (void)rtl::removeFile(system + unfinishedCopyOf(fileNameOf(entry)));
        }
    }
}

std::string CopyJob::destinationFolder() const {
    return state_.destinationFolder.value_or(std::string());
}

CopyStep CopyJob::run(UINT command) {
    if (waiting_ && command >= CM_COPY_CHECK && command <= CM_COPY_WRITE_SETTINGS) {
        return {command, 0};
    }
    switch (command) {
    case CM_COPY_CHECK:
        return check();
    case CM_COPY_OPEN_NEXT:
        return openNext();
    case CM_COPY_BLOCK:
        return copyBlock();
    case CM_COPY_WRITE_SETTINGS:
        return writeSettings();
    default:
        return {};
    }
}

CopyStep CopyJob::error(std::size_t message, std::string_view path) {
    const std::string* format = state_.list.message(message);
    view_.showError(format != nullptr ? formatMessage(*format, {path}) : std::string(path));
    return {0, 2};
}

CopyStep CopyJob::error(std::size_t message, std::uint64_t a, std::uint64_t b) {
    const std::string* format = state_.list.message(message);
    view_.showError(format != nullptr ? formatMessage(*format, {a, b})
                                      : std::to_string(a) + " " + std::to_string(b));
    return {0, 2};
}

// Whole percent, rounded down: 64000 of 150000 bytes gives 6400000 / 150000 = 42. An empty total
// counts as full, which also avoids dividing by zero.
void CopyJob::updateGauge() {
    if (state_.totalBytes == 0) {
        view_.setGauge(100);
        return;
    }
    // Files that grew since the check must not push the gauge past its end.
    const std::uint64_t percent =
        state_.copiedBytes >= state_.totalBytes ? 100 : state_.copiedBytes * 100 / state_.totalBytes;
    view_.setGauge(static_cast<int>(percent));
}

CopyStep CopyJob::check() {
    state_.totalBytes = 0;
    state_.copiedBytes = 0;
    for (const auto* entries : {&state_.list.files(), &state_.list.systemFiles()}) {
        for (const std::string& entry : *entries) {
            const std::string path = state_.setupFolder + entry;
            auto status =
                staysInside(entry) ? rtl::fileStatus(path) : platform::fail("outside the setup folder");
            if (!status) {
                return error(kMissingFile, path);
            }
            state_.totalBytes += status->size;
        }
    }
    const std::string destination = destinationFolder();
    const char drive = destination.size() >= 2 && destination[1] == ':' ? destination[0]
                       : state_.setupFolder.empty()                     ? rtl::currentDrive()
                                                                        : state_.setupFolder[0];
    // An unknown drive has no room.
    auto free = freeSpace_(drive);
    const std::uint64_t freeBytes = free ? *free : 0;
    if (freeBytes > state_.totalBytes) {
        dropKilledCopies();
        return {CM_COPY_OPEN_NEXT, 0};
    }
    return error(kNoRoom, state_.totalBytes, freeBytes);
}

CopyStep CopyJob::openNext() {
    dropUnfinishedFile();
    head_.clear();
    source_ = rtl::File();
    destination_ = rtl::File();
    sourcePath_.clear();
    destinationPath_.clear();

    if (!systemPhase_) {
        const auto& files = state_.list.files();
        if (state_.fileIndex < files.size()) {
            const std::string& entry = files[state_.fileIndex];
            const std::string path = state_.setupFolder + entry;
            auto source = staysInside(entry) ? rtl::File::open(path, rtl::OpenMode::Read)
                                             : platform::fail("outside the setup folder");
            if (!source) {
                return error(kCannotOpen, path);
            }
            source_ = std::move(*source);
            sourcePath_ = path;
            view_.showSource(path);
            const std::string target = destinationFolder() + entry;
            if (!makeFoldersOf(target, &state_.made.folders)) {
                return error(kCannotMake, target);
            }
            const auto before = rtl::fileStatus(target);
            const auto read = rtl::fileStatus(path);
            // Replacing the file that is being read would lose it; a folder
            // is not replaced by a file.
            if (before && ((read && sameFile(*before, *read)) || before->isFolder)) {
                return error(kCannotMake, target);
            }
            if (!startFile(target, true, static_cast<bool>(before))) {
                return error(kCannotMake, target);
            }
            view_.showDestination(target);
            return {CM_COPY_BLOCK, 0};
        }
        systemPhase_ = true;
        state_.fileIndex = 0;
    }

    const auto& systemFiles = state_.list.systemFiles();
    if (state_.fileIndex >= systemFiles.size()) {
        return {CM_COPY_WRITE_SETTINGS, 0};
    }
    const std::string& entry = systemFiles[state_.fileIndex];
    const std::string path = state_.setupFolder + entry;
    auto source = staysInside(entry) ? rtl::File::open(path, rtl::OpenMode::Read)
                                     : platform::fail("outside the setup folder");
    if (!source) {
        return error(kCannotOpen, path);
    }
    source_ = std::move(*source);
    sourcePath_ = path;
    view_.showSource(path);
    auto folder = rtl::systemFolder();
    if (!folder || folder->size() > kLongestSystemFolder) {
        return error(kNoSystemFolder, path);
    }
    std::string target = *folder;
    if (target.empty() || target.back() != '\\') {
        target.push_back('\\');
    }
    target += fileNameOf(entry);
    view_.showDestination(target);
    if (rtl::fileExists(target)) {
        // An existing system file is never replaced; it counts as copied.
        auto size = source_.length();
        state_.copiedBytes += size ? *size : 0;
        updateGauge();
        ++state_.fileIndex;
        return {CM_COPY_OPEN_NEXT, 0};
    }
    if (!startFile(target, false, false)) {
        return error(kCannotMake, target);
    }
    return {CM_COPY_BLOCK, 0};
}

CopyStep CopyJob::copyBlock() {
    if (!source_.isOpen() || !destination_.isOpen()) {
        return {CM_COPY_OPEN_NEXT, 0};
    }
    const std::string& shownPath = target_;
    auto n = source_.read(buffer_.data(), buffer_.size());
    if (!n) {
        return error(kReadError, sourcePath_);
    }
    if (*n == 0) {
        // Programs must stay runnable; a failed flush loses the file's end
        // as surely as a failed write. The whole file is on the disk before
        // any name moves over, so that a crash leaves one version or the
        // other.
        const bool program = head_.starts_with("\x7f"
                                               "ELF") ||
                             head_.starts_with("#!");
        if (!destination_.takeRunBitsOf(source_, program) || !destination_.sync() || !destination_.close()) {
            return error(kCannotMake, shownPath);
        }
        source_ = rtl::File();
        destination_ = rtl::File();
        staged_.push_back({destinationPath_, std::move(target_), replaces_, existed_});
        target_.clear();
        destinationPath_.clear();
        ++state_.fileIndex;
        return {CM_COPY_OPEN_NEXT, 0};
    }
    // A short write (a full disk) must not pass for a copied file.
    if (!destination_.write(buffer_.data(), *n)) {
        return error(kCannotMake, shownPath);
    }
    head_.append(buffer_.data(), std::min(*n, kHeadSize - std::min(kHeadSize, head_.size())));
    state_.copiedBytes += *n;
    updateGauge();
    return {CM_COPY_BLOCK, 0};
}

CopyStep CopyJob::writeSettings() {
    const std::string* name = state_.list.message(kSettingsName);
    const std::string path = destinationFolder() + (name != nullptr ? *name : std::string());
    // A listed file of the settings file's name is written over at once: the
    // earlier settings stay until the new ones are written.
    if (name != nullptr && isPlainFileName(*name)) {
        dropStaged(path);
    }
    // Every file takes its name only now, all of them together: a cancel or
    // a failure before this leaves an earlier installation as it was.
    if (auto failed = moveStagedIn()) {
        return error(kCannotMake, *failed);
    }
    const bool existed = name != nullptr && rtl::fileExists(path);
    if (existed && isPlainFileName(*name)) {
        keepEarlier(path);
    }
    if (name == nullptr || !writeSettingsFile(destinationFolder(), *name, state_.setupFolder)) {
        view_.showError(state_.list.text(kSettingsFailed));
    }
    if (name != nullptr && !existed && staysInside(*name) && rtl::isFile(path)) {
        state_.made.files.push_back(path);
    }
    return {0, 1};
}

} // namespace setup

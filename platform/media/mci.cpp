// Command dispatch: the table of open devices and the choice of a device by
// the element's extension.

#include "platform/media/mci.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "platform/debug.h"
#include "platform/media/audio.h"
#include "platform/media/device.h"
#include "platform/media/display.h"
#include "platform/media/transcript.h"
#include "platform/message.h"
#include "platform/rtl/path.h"

namespace platform::media {

// Arming again replaces the earlier window; at most one notice is pending.
void PendingNotice::arm(HWND hwnd) {
    std::lock_guard lock(m_);
    hwnd_ = hwnd;
    armed_ = true;
}

void PendingNotice::disarm() {
    std::lock_guard lock(m_);
    armed_ = false;
    hwnd_ = nullptr;
}

bool PendingNotice::armed() const {
    std::lock_guard lock(m_);
    return armed_;
}

// Tests, takes the target and disarms under one lock, so of two threads firing at once only one
// posts. A disarm that gets the lock first suppresses the notice altogether. Posting happens after
// the lock is released, so m_ is not held during the transcript or the message call.
void PendingNotice::fire(WPARAM code, MCIDEVICEID id) {
    HWND target = nullptr;
    {
        std::lock_guard lock(m_);
        if (!armed_)
            return;
        target = hwnd_;
        armed_ = false;
        hwnd_ = nullptr;
    }
    postNotice(reinterpret_cast<DWORD_PTR>(target), code, id);
}

// The notice is written to the transcript before it is posted, so its line is there by the time
// the window can react to the message. The message carries the code in wParam and the device id in
// lParam.
void postNotice(DWORD_PTR callback, WPARAM code, MCIDEVICEID id) {
    char line[96];
    std::snprintf(line, sizeof line, "notice %u code %u to %#lx", id, static_cast<unsigned>(code),
                  static_cast<unsigned long>(callback));
    transcribe(line);
    PostMessage(reinterpret_cast<HWND>(callback), MM_MCINOTIFY, code, static_cast<LPARAM>(id));
}

// A play is left out because it returns while the sound or video is still running; its notice
// belongs to the end of the play and goes through PendingNotice. With MCI_NOTIFY param must not be
// null here, which dispatch checks before it calls. The cast relies on command blocks beginning
// with dwCallback.
MCIERROR MciDevice::command(UINT msg, DWORD flags, DWORD_PTR param) {
    const MCIERROR err = run(msg, flags, param);
    if (!err && msg != MCI_PLAY && (flags & MCI_NOTIFY))
        postNotice(reinterpret_cast<MCI_GENERIC_PARMS*>(param)->dwCallback, MCI_NOTIFY_SUCCESSFUL, id());
    return err;
}

namespace {

enum class DeviceKind { None, Wave, Video };

// Folds only A to Z, whatever the locale; other bytes, such as accented letters, must match
// exactly.
bool sameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

// A dot before the last separator belongs to a directory, not to an extension:
// "C:\clips.avi\intro" gives None, while "C:\MEDIA\INTRO.AVI" gives Video. Both slashes and the
// drive colon count as separators.
DeviceKind kindOfExtension(std::string_view path) {
    auto dot = path.find_last_of('.');
    auto sep = path.find_last_of("\\/:");
    if (dot == std::string_view::npos || (sep != std::string_view::npos && sep > dot))
        return DeviceKind::None;
    std::string_view ext = path.substr(dot + 1);
    if (sameNoCase(ext, "wav"))
        return DeviceKind::Wave;
    if (sameNoCase(ext, "avi"))
        return DeviceKind::Video;
    return DeviceKind::None;
}

DeviceKind kindOfType(std::string_view type) {
    if (sameNoCase(type, "waveaudio"))
        return DeviceKind::Wave;
    if (sameNoCase(type, "avivideo"))
        return DeviceKind::Video;
    return DeviceKind::None;
}

// Ids are not handed out again at once, so a stale id held by the program
// finds nothing rather than another device; MCI_ALL_DEVICE_ID is never one.
class DeviceTable {
public:
    MCIDEVICEID add(std::unique_ptr<MciDevice> dev) {
        do {
            next_ = next_ + 1 >= MCI_ALL_DEVICE_ID ? 1 : next_ + 1;
        } while (devices_.count(next_));
        dev->setId(next_);
        devices_[next_] = std::move(dev);
        return next_;
    }
    MciDevice* find(MCIDEVICEID id) {
        auto it = devices_.find(id);
        return it == devices_.end() ? nullptr : it->second.get();
    }
    std::vector<MCIDEVICEID> ids() const {
        std::vector<MCIDEVICEID> out;
        for (const auto& [id, dev] : devices_)
            out.push_back(id);
        return out;
    }
    std::unique_ptr<MciDevice> take(MCIDEVICEID id) {
        auto it = devices_.find(id);
        if (it == devices_.end())
            return nullptr;
        auto dev = std::move(it->second);
        devices_.erase(it);
        return dev;
    }

private:
    std::map<MCIDEVICEID, std::unique_ptr<MciDevice>> devices_;
    MCIDEVICEID next_ = 0;
};

// Built on first use. The table has no lock of its own, so it must be used from the program thread
// only.
DeviceTable& table() {
    static DeviceTable t;
    return t;
}

// Opens a device for a file and enters it in the table. A type given by the caller decides alone,
// without a look at the extension: "intro.dat" with type "avivideo" opens as video. The block's
// wDeviceID is written only after the device has opened, so on failure the caller's value is left
// as it was.
MCIERROR openElement(DWORD flags, DWORD_PTR param) {
    if (!param)
        return MCIERR_MISSING_PARAMETER;
    // Every open block starts with the plain open fields.
    auto* p = reinterpret_cast<MCI_OPEN_PARMS*>(param);
    if (!(flags & MCI_OPEN_ELEMENT) || !p->lpstrElementName || !*p->lpstrElementName)
        return MCIERR_DEVICE_TYPE_REQUIRED; // opening a device without an element is not offered
    DeviceKind kind = DeviceKind::None;
    if (flags & MCI_OPEN_TYPE) {
        if (!p->lpstrDeviceType)
            return MCIERR_MISSING_PARAMETER;
        kind = kindOfType(p->lpstrDeviceType);
        if (kind == DeviceKind::None)
            return MCIERR_INVALID_DEVICE_NAME;
    } else {
        kind = kindOfExtension(p->lpstrElementName);
        if (kind == DeviceKind::None)
            return MCIERR_EXTENSION_NOT_FOUND;
    }
    auto linuxPath = rtl::toLinuxPath(p->lpstrElementName);
    if (!linuxPath) {
        debug("mci: %s: %s", p->lpstrElementName, linuxPath.error().c_str());
        return MCIERR_FILE_NOT_FOUND;
    }
    OpenRequest req;
    req.linuxPath = *linuxPath;
    req.flags = flags;
    // The parent and style fields belong to the larger video block, so they are read only for a
    // video device and only when their flag says they are set. Otherwise req keeps its null and
    // zero defaults.
    if (kind == DeviceKind::Video) {
        auto* v = reinterpret_cast<MCI_DGV_OPEN_PARMS*>(param);
        if (flags & MCI_DGV_OPEN_PARENT)
            req.parent = v->hWndParent;
        if (flags & MCI_DGV_OPEN_WS)
            req.style = v->dwStyle;
    }
    std::unique_ptr<MciDevice> dev;
    MCIERROR err = kind == DeviceKind::Wave ? openWaveDevice(req, dev) : openVideoDevice(req, dev);
    if (err)
        return err;
    p->wDeviceID = table().add(std::move(dev));
    // An open does not pass through MciDevice::command, so its notice is posted here, once the
    // table has given the device its id.
    if (flags & MCI_NOTIFY)
        postNotice(p->dwCallback, MCI_NOTIFY_SUCCESSFUL, p->wDeviceID);
    return 0;
}

} // namespace

MciDevice* findDevice(MCIDEVICEID id) {
    return table().find(id);
}

// False both for an id that is not open and for a device whose endByUser does nothing.
bool endPlayByUser(UINT deviceId) {
    MciDevice* dev = findDevice(deviceId);
    return dev && dev->endByUser();
}

} // namespace platform::media

using namespace platform::media;

namespace {

const char* commandName(UINT msg) {
    switch (msg) {
    case MCI_OPEN:
        return "open";
    case MCI_CLOSE:
        return "close";
    case MCI_PLAY:
        return "play";
    case MCI_SEEK:
        return "seek";
    case MCI_STOP:
        return "stop";
    case MCI_PAUSE:
        return "pause";
    case MCI_RESUME:
        return "resume";
    case MCI_SET:
        return "set";
    case MCI_STATUS:
        return "status";
    case MCI_SETAUDIO:
        return "setaudio";
    case MCI_REALIZE:
        return "realize";
    case MCI_WINDOW:
        return "window";
    case MCI_PUT:
        return "put";
    case MCI_WHERE:
        return "where";
    default:
        return "command";
    }
}

MCIERROR dispatch(MCIDEVICEID id, UINT msg, DWORD flags, DWORD_PTR param);

} // namespace

// Runs the command first and writes its transcript line afterwards, because the line includes the
// result. A notice posted during the command therefore stands before the command's own line.
MCIERROR mciSendCommand(MCIDEVICEID id, UINT msg, DWORD_PTR flags64, DWORD_PTR param) {
    DWORD flags = static_cast<DWORD>(flags64);
    MCIERROR err = dispatch(id, msg, flags, param);
    if (msg == MCI_STATUS || msg == MCI_WHERE)
        return err; // questions change nothing: left out of the record
    char line[64];
    if (msg == MCI_OPEN) {
        const auto* p = reinterpret_cast<const MCI_OPEN_PARMS*>(param);
        // A failed open has set no id, so 0 is written instead of whatever the block holds. The
        // file name has no fixed length and is joined as a string; the small buffer takes only the
        // numbers.
        std::snprintf(line, sizeof line, " -> %u id %u", err, !err && p ? p->wDeviceID : 0);
        transcribe(std::string("open ") + (p && p->lpstrElementName ? p->lpstrElementName : "") + line);
    } else {
        std::snprintf(line, sizeof line, "%s %u flags %#x -> %u", commandName(msg), id, flags, err);
        transcribe(line);
    }
    return err;
}

namespace {

MCIERROR dispatch(MCIDEVICEID id, UINT msg, DWORD flags, DWORD_PTR param) {
    if (msg == MCI_OPEN)
        return openElement(flags, param);
    if (msg == MCI_CLOSE && id == MCI_ALL_DEVICE_ID) {
        // Closed one by one: each close joins the device's own threads. The
        // session ends here: the audio output goes with them.
        for (MCIDEVICEID open : table().ids())
            table().take(open)->close();
        closeAudioOutput();
        if ((flags & MCI_NOTIFY) && param)
            postNotice(reinterpret_cast<MCI_GENERIC_PARMS*>(param)->dwCallback, MCI_NOTIFY_SUCCESSFUL, id);
        return 0;
    }
    if (msg == MCI_CLOSE) {
        auto dev = table().take(id);
        if (!dev)
            return MCIERR_INVALID_DEVICE_ID;
        dev->close();
        if ((flags & MCI_NOTIFY) && param)
            postNotice(reinterpret_cast<MCI_GENERIC_PARMS*>(param)->dwCallback, MCI_NOTIFY_SUCCESSFUL, id);
        return 0;
    }
    MciDevice* dev = table().find(id);
    if (!dev)
        return MCIERR_INVALID_DEVICE_ID;
    if ((flags & MCI_NOTIFY) && !param)
        return MCIERR_MISSING_PARAMETER;
    return dev->command(msg, flags, param);
}

} // namespace

// An unknown code gives an empty string and FALSE, so a caller that ignores the result still has a
// terminated text.
BOOL mciGetErrorString(MCIERROR err, char* buf, UINT size) {
    static const std::map<MCIERROR, const char*> texts = {
        {MCIERR_INVALID_DEVICE_ID, "Invalid device id."},
        {MCIERR_UNRECOGNIZED_COMMAND, "Unknown command."},
        {MCIERR_HARDWARE, "The device is not ready or cannot be opened."},
        {MCIERR_INVALID_DEVICE_NAME, "Unknown device type."},
        {MCIERR_OUT_OF_MEMORY, "Not enough memory."},
        {MCIERR_DRIVER_INTERNAL, "The device driver failed."},
        {MCIERR_MISSING_PARAMETER, "A parameter is missing."},
        {MCIERR_UNSUPPORTED_FUNCTION, "The device cannot carry out this command."},
        {MCIERR_FILE_NOT_FOUND, "The file cannot be found."},
        {MCIERR_EXTENSION_NOT_FOUND, "No device plays files of this extension."},
        {MCIERR_OUTOFRANGE, "The position is out of range."},
        {MCIERR_FLAGS_NOT_COMPATIBLE, "The flags cannot be used together."},
        {MCIERR_DEVICE_TYPE_REQUIRED, "A file name is required."},
        {MCIERR_BAD_TIME_FORMAT, "The time format is not supported."},
        {MCIERR_INVALID_FILE, "The file cannot be played by this device."},
        {MCIERR_NO_WINDOW, "There is no display window."},
    };
    if (!buf || size == 0)
        return FALSE;
    auto it = texts.find(err);
    if (it == texts.end()) {
        buf[0] = '\0';
        return FALSE;
    }
    // strncpy adds no terminator when the text fills the space, hence the explicit one. With size
    // 8, "Unknown command." is cut to "Unknown", and the call still returns TRUE.
    std::strncpy(buf, it->second, size - 1);
    buf[size - 1] = '\0';
    return TRUE;
}

#pragma once
// One open media device, as the command dispatcher sees it, and the pending
// completion notice of its play.

#include <memory>
#include <mutex>
#include <string>

#include "platform/media/mci.h"

namespace platform::media {

// The notice a play asked for. Armed by a play with MCI_NOTIFY; fired once by
// the end of that play (from any thread); disarmed without posting by every
// command that interrupts the play. Thread-safe.
class PendingNotice {
public:
    void arm(HWND hwnd);
    void disarm();
    bool armed() const;
    // Posts MM_MCINOTIFY(code, id) when armed, and disarms.
    void fire(WPARAM code, MCIDEVICEID id);

private:
    mutable std::mutex m_;
    HWND hwnd_ = nullptr;
    bool armed_ = false;
};

// Posts MM_MCINOTIFY to a callback window (the end of a command that was
// asked to notify and completed at once).
void postNotice(DWORD_PTR callback, WPARAM code, MCIDEVICEID id);

class MciDevice {
public:
    virtual ~MciDevice() = default;
    // A command other than MCI_OPEN and MCI_CLOSE. flags and the block are the
    // caller's; a block is null where the caller gave none (never with
    // MCI_NOTIFY). A command that completes at once (any but a play) and
    // succeeds posts its notice here.
    MCIERROR command(UINT msg, DWORD flags, DWORD_PTR param);
    // Stops everything before the device is destroyed; posts no notice.
    virtual void close() = 0;
    // The user ended the play (a full-screen video): stop, and post the
    // play's pending notice as aborted. False where the device has no such end.
    virtual bool endByUser() { return false; }

    MCIDEVICEID id() const { return id_; }
    void setId(MCIDEVICEID id) { id_ = id; }

protected:
    // The device's own answer to a command.
    virtual MCIERROR run(UINT msg, DWORD flags, DWORD_PTR param) = 0;

private:
    MCIDEVICEID id_ = 0;
};

// Device makers, by type. The element is a Linux path; the open block is the
// caller's (its flags say which fields are set).
struct OpenRequest {
    std::string linuxPath;
    DWORD flags = 0;
    HWND parent = nullptr; // with MCI_DGV_OPEN_PARENT
    DWORD style = 0;       // with MCI_DGV_OPEN_WS
};
// The open device of an id, or null; program thread.
MciDevice* findDevice(MCIDEVICEID id);

MCIERROR openWaveDevice(const OpenRequest& req, std::unique_ptr<MciDevice>& out);
MCIERROR openVideoDevice(const OpenRequest& req, std::unique_ptr<MciDevice>& out);

} // namespace platform::media

#pragma once
// TMyAviWindow: a stored window that plays one video file through the
// media-control interface, in a display window of its own (a child made by
// the video device) or full screen. An invisible click area over the picture
// either asks the parent for full-screen play or, with clickEnds, ends the
// clip. Every end notice of a play stops the clip, rewinds it to its start
// and posts 24035 to the parent; the clip stays open until the window goes.
//
// Program thread only. A file the device cannot open leaves the window
// closed: plays then fail, and a play asked for by a command posts 24035 to
// the parent, so that its owner goes on without the video.

#include "platform/media/mci.h"
#include "screenlib/screens/mywindow.h"

#include <cstdint>
#include <memory>
#include <string>

enum : unsigned {
    CM_ZOOM_IMAGE = 24021,
    CM_CLOSE_ZOOM = 24022,
    CM_VIDEO_PLAY = 24027,
    CM_VIDEO_ZOOMPLAY = 24028,
    CM_VIDEO_PAUSE = 24029,
    CM_PREV_VIDEO = 24101,
    CM_NEXT_VIDEO = 24102,
    CM_PREV_IMAGE = 24103,
    CM_NEXT_IMAGE = 24104,
    CM_VIDEO_CLICK = 24188,
};

class TMyAviWindow : public TMyWindow {
public:
    static constexpr const char* kClassName = "TMyAviWindow";
    static TStreamableBase* build() { return new TMyAviWindow(StreamingCtor{}); }

    static constexpr unsigned CM_VIDEO_END = 24035;
    // The flags of a play in the window, and of one on the whole screen.
    static constexpr DWORD kWindowPlay = MCI_NOTIFY | MCI_MCIAVI_PLAY_WINDOW;
    static constexpr DWORD kFullScreenPlay = MCI_NOTIFY | MCI_MCIAVI_PLAY_FULLSCREEN;

    TMyAviWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    // Stops and closes the clip, then destroys the window.
    ~TMyAviWindow() override;

    // The stored window's set-up, then openMciFile.
    void SetupWindow() override;
    // Opens the clip as a child display of this window, silent and shown at
    // its start position, with the click area over it; 1 when open.
    std::int16_t openMciFile();
    // 1 when the device accepted the play (or the resume of a paused clip).
    std::int16_t play();
    // Plays full screen from lastPos to the end.
    std::int16_t zoomPlay();
    // Pauses a playing clip and keeps its position in lastPos.
    void pause();
    void seek(std::uint32_t position);
    void StopMCI();
    void closeMciFile();
    // Nothing calls it.
    std::uint32_t GetPosition() const { return 0; }

    // Commands 24027, 24028, 24029, 24035 and 24188 (WM_COMMAND only).
    bool PreProcessMsg(MSG& msg) override;
    // Any notice ends the play: see the class comment.
    TResult EvMciNotify(WPARAM code, LPARAM deviceId) override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

    // The window parameters, then file name, start and end position.
    static TMyAviWindow* import(const char* name, const char* text, int& pos, TWindow* parent);

    // Positions are in the device's default time format (frames).
    std::uint32_t startPos = 0;
    std::uint32_t endPos = 0; // 0: to the end
    std::string fileName;     // the data folder and the stored name
    DWORD playFlags = kWindowPlay;
    std::int16_t flagPlay = 0;
    std::int16_t flagPause = 0;
    std::uint32_t lastPos = 0;
    // Set by the owner before Create: a click ends the clip.
    std::int16_t clickEnds = 0;
    std::int16_t endedByClick = 0;
    // An alias of the device's display window; owns the click area.
    std::unique_ptr<TWindow> displayWindow;
    std::uint16_t deviceId = 0; // 0: closed

protected:
    explicit TMyAviWindow(StreamingCtor s) : TMyWindow(s) {}

private:
    // The command blocks live as long as the window.
    MCI_DGV_OPEN_PARMS openParms_;
    MCI_DGV_WINDOW_PARMS windowParms_;
    MCI_STATUS_PARMS statusParms_;
    MCI_PLAY_PARMS playParms_;
    MCI_SEEK_PARMS seekParms_;
    MCI_GENERIC_PARMS genericParms_;

    bool sound(bool on);
    void postToParent(unsigned command);

    // The name as the record holds it, and fileName as reading made it: a
    // window written back stores the name without this machine's folder.
    std::string storedName_, readFileName_;
};

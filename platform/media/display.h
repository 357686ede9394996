#pragma once
// Where decoded video goes. The media layer does not know windows: the window
// layer registers a factory that makes a display for a video device (a child
// window of the given parent, or the whole screen for a full-screen play) and
// shows the frames it is handed.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/types.h"

namespace platform::media {

// One decoded frame: width * height pixels, rows top down, 0x00RRGGBB. The
// pixels are lent for the duration of the call.
struct VideoFrame {
    int width = 0;
    int height = 0;
    const std::uint32_t* pixels = nullptr;
    DWORD index = 0; // frame number in the clip
};

class VideoDisplay {
public:
    virtual ~VideoDisplay() = default;
    // The display window (what MCI_DGV_STATUS_HWND returns); null for a
    // full-screen display.
    virtual HWND window() const = 0;
    // SW_ show state from MCI_WINDOW; program thread.
    virtual void show(int nCmdShow) = 0;
    // Called on a decoding thread for each frame due: copy the pixels and ask
    // for a repaint by posting; never touch the window tree from here.
    virtual void present(const VideoFrame& frame) = 0;
    // MCI_PUT destination: where in the window the frames go (stretched to
    // it), in the window's client coordinates; program thread.
    virtual void place(const RECT& destination) {}
};

struct DisplayRequest {
    HWND parent = nullptr; // the window given at open, or with MCI_DGV_WINDOW_HWND
    DWORD style = 0;       // window style asked for at open (e.g. WS_CHILD)
    int width = 0;         // the clip's frame size
    int height = 0;
    bool fullScreen = false;
    bool useGivenWindow = false; // MCI_DGV_WINDOW_HWND: draw into `parent` itself
    UINT deviceId = 0;           // the device shown (for endPlayByUser); 0 while it opens
};

// Makes a display, or null when it cannot (then frames are decoded and
// dropped). Runs on the program thread.
using DisplayFactory = std::function<std::unique_ptr<VideoDisplay>(const DisplayRequest&)>;

// Installs the factory (an empty one removes it); returns the previous one.
DisplayFactory setDisplayFactory(DisplayFactory factory);
std::unique_ptr<VideoDisplay> makeDisplay(const DisplayRequest& req);

// For the window layer: the user ended a full-screen play (key or click).
// Stops the device and posts the play's notice as aborted; false when the id
// is not an open video device.
bool endPlayByUser(UINT deviceId);

} // namespace platform::media

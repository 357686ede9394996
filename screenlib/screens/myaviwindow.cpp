#include "screenlib/screens/myaviwindow.h"

#include "platform/win/cursor.h"
#include "platform/win/msg.h"
#include "platform/win/styles.h"
#include "screenlib/base/hidebutton.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/parser.h"
#include "screenlib/base/programstate.h"

namespace {

DWORD_PTR block(void* parms) {
    return reinterpret_cast<DWORD_PTR>(parms);
}

} // namespace

TMyAviWindow::TMyAviWindow(TWindow* parent, const char* title, TModule* module)
    : TMyWindow(parent, title, module) {}

TMyAviWindow::~TMyAviWindow() {
    // The device goes first, with its display window; the alias and the
    // click area over it then only lose their objects.
    StopMCI();
    closeMciFile();
    Destroy();
    displayWindow.reset();
}

void TMyAviWindow::SetupWindow() {
    TMyWindow::SetupWindow();
    openMciFile();
}

void TMyAviWindow::postToParent(unsigned command) {
    if (Parent)
        Parent->PostMessage(WM_COMMAND, command, 0);
}

bool TMyAviWindow::sound(bool on) {
    return mciSendCommand(deviceId, MCI_SETAUDIO, on ? MCI_SET_ON : MCI_SET_OFF, 0) == 0;
}

std::int16_t TMyAviWindow::openMciFile() {
    if (fileName.empty())
        return 0;
    lastPos = startPos;
    HCURSOR previous = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    struct Restore {
        HCURSOR c;
        ~Restore() { ::SetCursor(c); }
    } restore{previous};
    playFlags = kWindowPlay;
    openParms_ = MCI_DGV_OPEN_PARMS{};
    openParms_.lpstrElementName = fileName.c_str();
    openParms_.dwStyle = WS_CHILD;
    openParms_.hWndParent = HWindow;
    if (mciSendCommand(0, MCI_OPEN, MCI_WAIT | MCI_OPEN_ELEMENT | MCI_DGV_OPEN_WS | MCI_DGV_OPEN_PARENT,
                       block(&openParms_)))
        return 0;
    deviceId = static_cast<std::uint16_t>(openParms_.wDeviceID);
    sound(false);
    mciSendCommand(deviceId, MCI_REALIZE, MCI_DGV_REALIZE_BKGD, 0);
    windowParms_ = MCI_DGV_WINDOW_PARMS{};
    windowParms_.nCmdShow = SW_SHOW;
    mciSendCommand(deviceId, MCI_WINDOW, MCI_DGV_WINDOW_STATE, block(&windowParms_));
    statusParms_ = MCI_STATUS_PARMS{};
    statusParms_.dwItem = MCI_DGV_STATUS_HWND;
    mciSendCommand(deviceId, MCI_STATUS, MCI_STATUS_ITEM, block(&statusParms_));
    const HWND display = reinterpret_cast<HWND>(statusParms_.dwReturn);
    if (!displayWindow && display)
        displayWindow = std::make_unique<TWindow>(display, GetModule());
    if (displayWindow && displayWindow->HWindow) {
        const bool ends = clickEnds != 0;
        auto* area = new TMyHideButton(displayWindow.get(), ends ? CM_VIDEO_END : CM_VIDEO_CLICK, 0, 0,
                                       Attr.W, Attr.H, ends ? 1 : 3, this);
        area->Create();
    }
    return 1;
}

std::int16_t TMyAviWindow::play() {
    endedByClick = 0;
    if (!deviceId)
        return 0;
    sound(true);
    playParms_.dwCallback = mciCallback(HWindow);
    if (!flagPlay && !flagPause) {
        playParms_.dwFrom = startPos;
        playFlags |= MCI_FROM;
        if (endPos != 0) {
            playParms_.dwTo = endPos;
            playFlags |= MCI_TO;
        }
        if (mciSendCommand(deviceId, MCI_PLAY, playFlags, block(&playParms_)))
            return 0;
        flagPlay = 1;
        return 1;
    }
    if (flagPause) {
        playFlags = kWindowPlay;
        if (mciSendCommand(deviceId, MCI_RESUME, 0, 0))
            return 0;
    } else {
        seek(lastPos);
        playParms_.dwFrom = lastPos;
        playFlags |= MCI_FROM;
        if (mciSendCommand(deviceId, MCI_PLAY, playFlags, block(&playParms_)))
            return 0;
    }
    flagPlay = 1;
    flagPause = 0;
    return 1;
}

std::int16_t TMyAviWindow::zoomPlay() {
    endedByClick = 0;
    playFlags = kFullScreenPlay;
    const std::int16_t wasPlaying = flagPlay, wasPaused = flagPause;
    flagPlay = 1;
    flagPause = 0;
    if (play())
        return 1;
    // A refused play leaves the clip as it was.
    flagPlay = wasPlaying;
    flagPause = wasPaused;
    playFlags = kWindowPlay;
    return 0;
}

void TMyAviWindow::pause() {
    playFlags = kWindowPlay;
    if (!flagPlay || !deviceId)
        return;
    sound(false);
    mciSendCommand(deviceId, MCI_PAUSE, MCI_WAIT, 0);
    flagPlay = 0;
    flagPause = 1;
    statusParms_ = MCI_STATUS_PARMS{};
    statusParms_.dwItem = MCI_STATUS_POSITION;
    if (mciSendCommand(deviceId, MCI_STATUS, MCI_STATUS_ITEM, block(&statusParms_)) == 0)
        lastPos = static_cast<std::uint32_t>(statusParms_.dwReturn);
}

void TMyAviWindow::seek(std::uint32_t position) {
    lastPos = position;
    seekParms_.dwTo = position;
    if (deviceId)
        mciSendCommand(deviceId, MCI_SEEK, MCI_WAIT | MCI_TO, block(&seekParms_));
}

void TMyAviWindow::StopMCI() {
    playFlags = kWindowPlay;
    if (!deviceId)
        return;
    mciSendCommand(deviceId, MCI_STOP, MCI_WAIT, 0);
    lastPos = 0;
    flagPlay = 0;
    flagPause = 0;
}

void TMyAviWindow::closeMciFile() {
    if (!deviceId)
        return;
    mciSendCommand(deviceId, MCI_CLOSE, 0, 0);
    deviceId = 0;
    playFlags = kWindowPlay;
}

TResult TMyAviWindow::EvMciNotify(WPARAM, LPARAM) {
    if (deviceId)
        sound(false);
    endedByClick = 0;
    StopMCI();
    postToParent(CM_VIDEO_END);
    seek(startPos);
    playFlags = kWindowPlay;
    return 1;
}

bool TMyAviWindow::PreProcessMsg(MSG& msg) {
    if (TMyWindow::PreProcessMsg(msg))
        return true;
    if (msg.message != WM_COMMAND)
        return false;
    switch (msg.wParam) {
    case CM_VIDEO_PLAY:
    case CM_VIDEO_ZOOMPLAY:
        if (!(msg.wParam == CM_VIDEO_PLAY ? play() : zoomPlay())) {
            // Nobody would hear of a play that never started: the owner
            // goes on as after the end of the clip.
            flagPlay = 0;
            postToParent(CM_VIDEO_END);
        }
        return true;
    case CM_VIDEO_PAUSE:
        pause();
        return true;
    case CM_VIDEO_END:
        endedByClick = 1;
        postToParent(CM_VIDEO_END);
        return true;
    case CM_VIDEO_CLICK:
        if (Parent)
            Parent->PostMessage(WM_COMMAND, CM_VIDEO_ZOOMPLAY, 0);
        else
            PostMessage(WM_COMMAND, CM_VIDEO_ZOOMPLAY, 0);
        return false;
    default:
        return false;
    }
}

// --- stream and text form

void TMyAviWindow::Read(ipstream& is, std::uint32_t) {
    fileName.clear();
    playFlags = kWindowPlay;
    flagPlay = flagPause = clickEnds = endedByClick = 0;
    lastPos = 0;
    deviceId = 0;
    readMyWindowBase(is);
    startPos = is.readWord32();
    endPos = is.readWord32();
    storedName_ = readNameText(is);
    readFileName_.clear();
    if (!is.good())
        return;
    fileName = readFileName_ = programState().folders.cdDir + storedName_;
}

void TMyAviWindow::Write(opstream& os) const {
    writeMyWindowBase(os);
    os.writeWord32(startPos);
    os.writeWord32(endPos);
    writeNameText(os, !readFileName_.empty() && fileName == readFileName_ ? storedName_ : fileName);
}

TMyAviWindow* TMyAviWindow::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto w = std::make_unique<TMyAviWindow>(nullptr);
    if (getParam(w.get(), name, text, pos, parent))
        return nullptr;
    int error = 0;
    w->fileName = textOf(getParStr(text, pos, error));
    if (error)
        return nullptr;
    w->startPos = getParLong(text, pos, error);
    if (error)
        return nullptr;
    w->endPos = getParLong(text, pos, error);
    if (error)
        return nullptr;
    return w.release();
}

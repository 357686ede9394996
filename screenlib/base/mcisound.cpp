#include "screenlib/base/mcisound.h"

#include "platform/media/mci.h"
#include "platform/owl/application.h"
#include "platform/owl/framewindow.h"
#include "platform/owl/window.h"
#include "screenlib/base/programstate.h"

#include <cstring>

namespace {

DWORD_PTR block(void* parms) {
    return reinterpret_cast<DWORD_PTR>(parms);
}

} // namespace

TMyMCISound::TMyMCISound(TWindow* w, const char* path)
    : window(w ? w->HWindow : nullptr), fileName(path ? path : "") {}

void TMyMCISound::retarget(HWND to) {
    window = to;
    if (!window || !deviceId || !flagPlay || flagPause)
        return;
    // A play from the current position replaces the one under way and its
    // notice.
    MCI_PLAY_PARMS playParms;
    playParms.dwCallback = mciCallback(window);
    mciSendCommand(deviceId, MCI_PLAY, MCI_NOTIFY, block(&playParms));
}

TMyMCISound::~TMyMCISound() {
    pause();
    StopMCI();
}

int TMyMCISound::play() {
    if (!programState().sound.fPresentSound || flagPlay || fileName.empty() || !IsWindow(window))
        return 0;
    MCI_WAVE_OPEN_PARMS open;
    open.lpstrElementName = fileName.c_str();
    open.dwBufferSeconds = 9;
    if (mciSendCommand(0, MCI_OPEN, MCI_WAIT | MCI_OPEN_ELEMENT | MCI_WAVE_OPEN_BUFFER, block(&open)))
        return 0;
    deviceId = static_cast<std::uint16_t>(open.wDeviceID);
    if (!startOpened()) {
        // A device left open here would stay open until the object goes and
        // the next play would open a second one.
        StopMCI();
        return 0;
    }
    flagPlay = 1;
    return 1;
}

bool TMyMCISound::startOpened() {
    MCI_SET_PARMS set;
    set.dwTimeFormat = MCI_FORMAT_SAMPLES;
    if (mciSendCommand(deviceId, MCI_SET, MCI_SET_TIME_FORMAT, block(&set)))
        return false;
    if (flagResume) {
        if (length == 0) {
            MCI_STATUS_PARMS status;
            status.dwItem = MCI_STATUS_LENGTH;
            if (mciSendCommand(deviceId, MCI_STATUS, MCI_STATUS_ITEM, block(&status)) == 0)
                length = static_cast<std::uint32_t>(status.dwReturn);
        }
        if (length && lastPos >= length)
            lastPos = 0;
        MCI_SEEK_PARMS seek;
        seek.dwTo = lastPos;
        if (mciSendCommand(deviceId, MCI_SEEK, MCI_TO, block(&seek)))
            return false;
    }
    MCI_PLAY_PARMS playParms;
    playParms.dwCallback = mciCallback(window);
    return mciSendCommand(deviceId, MCI_PLAY, MCI_NOTIFY, block(&playParms)) == 0;
}

void TMyMCISound::pause() {
    if (!flagPlay)
        return;
    // The position has to be read before StopMCI closes the device. If the query fails, lastPos
    // keeps its earlier value.
    if (flagResume && deviceId) {
        MCI_STATUS_PARMS status;
        status.dwItem = MCI_STATUS_POSITION;
        if (mciSendCommand(deviceId, MCI_STATUS, MCI_STATUS_ITEM, block(&status)) == 0)
            lastPos = static_cast<std::uint32_t>(status.dwReturn);
    }
    StopMCI();
    flagPause = 1;
}

void TMyMCISound::resume() {
    if (!flagPlay || !flagPause)
        return;
    // play refuses while flagPlay is set, and pause leaves it set, so it is cleared first.
    flagPlay = 0;
    play();
    flagPause = 0;
}

void TMyMCISound::StopMCI() {
    if (!deviceId)
        return;
    mciSendCommand(deviceId, MCI_STOP, MCI_WAIT, 0);
    mciSendCommand(deviceId, MCI_CLOSE, MCI_WAIT, 0);
    deviceId = 0;
}

std::unique_ptr<TMyMCISound> soundOverMusic(TWindow* owner, const char* name) {
    const std::string path = programState().folders.prgDir + name;
    auto sound = std::make_unique<TMyMCISound>(owner, path.c_str());
    takeMusicOff();
    return sound;
}

void takeMusicOff() {
    Sound& st = programState().sound;
    if (TMyMCISound* music = st.mainFoneMusic.get()) {
        if (IsWindow(music->window))
            st.musicNotice = music->window;
        if (st.flagSound) {
            music->pause();
            st.FMLastPos = music->lastPos;
        }
        st.mainFoneMusic.reset();
    }
}

namespace {

// Music that exists and is switched on but does not play: made again while
// another short sound held the wave output (one device at a time), so its
// play failed. It plays now; true when the music exists.
bool replayExistingMusic() {
    Sound& st = programState().sound;
    TMyMCISound* music = st.mainFoneMusic.get();
    if (!music)
        return false;
    if (st.flagSound && !music->flagPlay) {
        music->lastPos = st.FMLastPos;
        music->play();
    }
    return true;
}

} // namespace

void restoreMusic(TWindow* fallback) {
    Sound& st = programState().sound;
    if (!st.fPresentSound)
        return;
    TWindow* notice = fallback;
    if (IsWindow(st.musicNotice))
        notice = nullptr;
    else if (TApplication* app = GetApplicationObject())
        if (TWindow* main = app->GetMainWindow())
            notice = main;
    restoreMusicTo(notice);
}

void restoreMusicTo(TWindow* notice) {
    Sound& st = programState().sound;
    if (!st.fPresentSound)
        return;
    if (TApplication* app = GetApplicationObject())
        if (TWindow* main = app->GetMainWindow(); main && !main->HWindow)
            return;
    if (replayExistingMusic())
        return;
    const std::string path = programState().folders.cdDir + "data\\sound\\fone.wav";
    st.mainFoneMusic = std::make_unique<TMyMCISound>(notice, path.c_str());
    TMyMCISound* music = st.mainFoneMusic.get();
    if (!notice || !IsWindow(notice->HWindow))
        music->window = st.musicNotice;
    music->flagResume = 1;
    music->lastPos = st.FMLastPos;
    if (st.flagSound)
        music->play();
}

void musicNoticeWindowGoes(HWND gone) {
    Sound& st = programState().sound;
    TMyMCISound* music = st.mainFoneMusic.get();
    if (!gone || !music || music->window != gone)
        return;
    auto live = [gone](HWND h) { return h && h != gone && IsWindow(h); };
    HWND to = live(st.musicNotice) ? st.musicNotice : nullptr;
    if (TApplication* app = GetApplicationObject(); !to && app)
        if (TWindow* main = app->GetMainWindow()) {
            auto* frame = dynamic_cast<TFrameWindow*>(main);
            TWindow* client = frame ? frame->GetClientWindow() : nullptr;
            to = client && live(client->HWindow) ? client->HWindow
                 : live(main->HWindow)           ? main->HWindow
                                                 : nullptr;
        }
    music->retarget(to);
}

void endSoundOverMusic(std::unique_ptr<TMyMCISound>& sound, TWindow* fallback) {
    if (!sound)
        return;
    sound.reset();
    restoreMusic(fallback);
}

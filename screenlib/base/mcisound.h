#pragma once
// TMyMCISound: one wave file played through the media-control interface,
// with a completion notice (MM_MCINOTIFY) to a window. With resuming on, a
// pause keeps the position and the next play starts there.

#include "platform/types.h"

#include <cstdint>
#include <memory>
#include <string>

class TWindow;

class TMyMCISound {
public:
    // Keeps the window's handle, not the window: the window may go before
    // the sound (a notice to a gone window is lost, a play refused). The
    // path is copied (none when null or empty).
    TMyMCISound(TWindow* window, const char* path);
    ~TMyMCISound();
    TMyMCISound(const TMyMCISound&) = delete;
    TMyMCISound& operator=(const TMyMCISound&) = delete;

    // 1 when playback started, else 0 (no sound, already playing, no path,
    // no live notice window, or the device refused a command; the device is
    // then closed).
    int play();
    // Stops playing and keeps the position when resuming is on; the sound
    // stays marked as playing until resume.
    void pause();
    // After a pause: plays again (from the kept position when resuming is on).
    void resume();
    // Stops and closes the device.
    void StopMCI();
    // Where the notices go.
    HWND noticeWindow() const { return window; }
    // Sends the notices to `to` from now on; a sound that plays carries on
    // from where it is with its end notice to `to`.
    void retarget(HWND to);

    HWND window;          // the notice window's handle; null for none
    std::string fileName; // empty for none
    std::int16_t flagPlay = 0;
    std::int16_t flagPause = 0;
    std::uint32_t lastPos = 0;
    std::uint32_t length = 0;
    std::int16_t flagResume = 0;
    std::uint16_t deviceId = 0;

private:
    // Play steps after the open; false on the first command refused.
    bool startOpened();
};

// A short sound from the program folder (a button click, a pop-up opening) in
// place of the background music: makes the sound with notices to `owner`,
// then stops and deletes the music, keeping its position in
// programState().sound.FMLastPos and the window its notices went to (the
// one that loops it) in musicNotice. The caller plays the sound.
std::unique_ptr<TMyMCISound> soundOverMusic(TWindow* owner, const char* name);
// Stops and deletes the background music, keeping its position in
// programState().sound.FMLastPos when sound is switched on, and the window
// its notices went to in musicNotice.
void takeMusicOff();
// Makes the background music again, continuing at FMLastPos, unless sound is
// off; music that exists but does not play (its play failed while another
// sound held a one-device output) is played again when switched on. Its notices go to the window the music
// notified before, while that window lives; else to the main window, or to `fallback` when there is none.
void restoreMusic(TWindow* fallback);
// The same, with the music's notices to `notice` (to musicNotice when null
// or not shown).
// Nothing once the main window's screen window is gone (the program ends).
void restoreMusicTo(TWindow* notice);
// The window `gone` is being destroyed: music whose notices go there sends
// them, from now on, to the window it notified before, else the main
// window's client, else the main window (none of them `gone`), so that the
// stage still loops it. Called as each stored window is destroyed.
void musicNoticeWindowGoes(HWND gone);
// Ends a short sound that took the music's place (deletes it) and makes the
// music again as restoreMusic(fallback); nothing without a sound. Also for
// an owner that goes before its sound ended (fallback null): the music
// would not come back otherwise.
void endSoundOverMusic(std::unique_ptr<TMyMCISound>& sound, TWindow* fallback);

#pragma once
// TMainFrameWindow: the application's main window, a borderless pop-up over
// the whole screen. It runs the start-up as commands posted to itself, so
// that a derived frame can show a notice while the work is done: the checks
// of the screen, the settings file, the data folder and its drive, the screen
// palettes, the collation alphabet, the message file, the object base with
// its texts, the balloon look and the stage (24010); then the chain of the
// two start-up videos (24035), the intro page (24185) and the stage with its
// first page and the background music (24182). Without video playback the
// chain goes straight to the stage. A failure sets the program's error triple
// and posts the quit command. While the program runs, a client area smaller
// than 800 x 600 ends it the same way. Program thread only.

#include "platform/owl/framewindow.h"
#include "platform/win/msg.h"

#include <memory>
#include <string>

class TMyAviWindow;
class TMyIntroWindow;
class TMyWindow;
class TPalette;

enum : unsigned {
    CM_STARTUP = 24010,
    CM_QUIT = 24011,
    CM_GOTO_SCREEN = 24012,
    CM_VIDEO_END = 24035,
    CM_INTRO_DONE = 24182,
    CM_INTRO_PLAY = 24183,
    CM_INTRO_SKIP = 24184,
    CM_START_INTRO = 24185,
};

class TMainFrameWindow : public TFrameWindow {
public:
    explicit TMainFrameWindow(const char* title);
    ~TMainFrameWindow() override;

    void SetupWindow() override;
    // The frame's pre-processing, then the commands above (WM_COMMAND only;
    // other messages pass whatever their first parameter).
    bool PreProcessMsg(MSG& msg) override;
    void EvSize(uint sizeType, TSize& size) override;

    // A screen palette from the palette bitmap (a DOS path): the 20 static
    // colours at 0-9 and 246-255, the bitmap's first 236 colours between
    // them (black where it has none). Nothing for a null or empty name.
    void CreatePalette(std::unique_ptr<TPalette>& palette, const char* fileName);
    // Appends the messages of the message file to the message list; fails
    // with entry 4 when the file cannot be opened.
    void LoadMessage(const char* fileName);

    // The windows of the start-up chain; null while there are none.
    TMyAviWindow* firstVideo = nullptr;    // "AVITRELB", a child while it plays
    TMyAviWindow* secondVideo = nullptr;   // "AVIGLENS", owned (a child while it plays)
    TMyWindow* stage = nullptr;            // "MAINW": owned until 24182 makes it a child
    TMyIntroWindow* introWindow = nullptr; // "INTRO", a child while it plays

protected:
    // Sets the error triple with text entry n and posts the quit command, once.
    void Fail(int n);
    void Startup();
    // The loading steps after the message file: false after a failure.
    bool LoadBase();
    // The first start-up video, or 24035 when there is none to play.
    void StartFirstVideo();
    void VideoEnded();
    void StartIntro();
    void ShowStage();
    void Quit();
    // Reads the settings file of the program folder into cdDir.
    void ReadSettings();

private:
    bool quitPosted_ = false;
};

#pragma once
// ProgramState: the program-wide state that the program and both libraries
// share, in one instance reached through programState(). The application owns
// it: its destructor frees its part (releaseApplicationPart); the frame's
// destructor releases the alphabet, the balloon look and the object base at
// the moment it goes. Borrowed pointers are only ever cleared. One thread;
// nothing is locked.

#include "platform/types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TAlphabetical;
class TBase;
class TMyButton;
class TMyBallonWindow;
class TMyWindow;
class TMyMCISound;
class TPalette;
class TWindow;

// Set once start-up has failed (or the frame became too small); the other
// three index MessList: the error box's caption, text and button.
struct StartupError {
    std::int16_t FlagError = 0;
    std::int16_t TitleError = 0;
    std::int16_t MessError = 0;
    std::int16_t ButError = 0;
};

// Set by the frame's constructor.
struct ScreenMetrics {
    std::int16_t ScreenWhidth = 0;
    std::int16_t ScreenHight = 0;
    std::int16_t ScreenBitPalette = 0; // 8 makes start-up build the palettes
};

// The program's six start-up strings, then the lines of the message file.
// An entry may be none (distinct from the empty text).
struct Messages {
    std::vector<std::optional<std::string>> MessList;

    std::int16_t numbMess() const { return static_cast<std::int16_t>(MessList.size()); }
    // Entry n, or null when there is none.
    const char* Message(int n) const;
    // Appends count entries of none; false when numbMess would leave 16 bits.
    bool GrowMessages(int count);
    // Replaces entry n by a copy (null: none); nothing when n is not an entry.
    void SetMessage(int n, const char* text);
};

// DOS paths with a trailing backslash ("" until set): the program folder, the
// folder the object base is named against, and the data folder.
struct Folders {
    std::string prgDir;
    std::string baseDir;
    std::string cdDir;
};

// Mouse, timers and the objects under the mouse or on screen (all borrowed).
struct HotObjects {
    std::uint16_t MousCursor = 0; // cursor resource id last set; 0: the arrow
    std::int16_t LastNumbTimer = 100;
    std::int16_t LmouseDown = 0;
    std::int16_t RmouseDown = 0;
    TMyButton* selButton = nullptr;
    TMyBallonWindow* mBallon = nullptr; // the one balloon shown
    // The open map (a TMyMapWindow), shown balloons' host while it is open;
    // set by the person panels, cleared by the map when it goes.
    TMyWindow* MapWindow = nullptr;
    std::int16_t flagDelScreen = 1; // a page is being replaced: no balloon
};

// Names handed between pages; empty for none.
struct CurrentNames {
    std::string NameInfObj;
    std::string NameHTopic;
    // A stored button with this command name converts all its pressed frames.
    std::string lastNameButtonObject;
};

struct Sound {
    std::int16_t fPresentVideo = 0;
    std::int16_t fPresentSound = 0; // wave output works
    std::int16_t flagSound = 1;     // background music switched on
    std::uint32_t FMLastPos = 0;    // where the music was interrupted, in samples
    std::unique_ptr<TMyMCISound> mainFoneMusic;
    // The window the music notified (the one that loops it), kept while the
    // music is away for a click sound. A handle: checked before use, as the
    // window may go meanwhile.
    HWND musicNotice = nullptr;
};

// Only on screens of 8 bits per pixel; otherwise all null.
struct Palettes {
    TPalette* sysPalette = nullptr; // borrowed: one of the three below, or null
    std::unique_ptr<TPalette> interPalette;
    std::unique_ptr<TPalette> infoPalette;
    std::unique_ptr<TPalette> personPalette;
};

class ProgramState {
public:
    ProgramState();
    ~ProgramState();
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    StartupError error;
    ScreenMetrics screen;
    Messages messages;
    Folders folders;
    HotObjects hot;
    CurrentNames names;
    Sound sound;
    Palettes palettes;
    std::unique_ptr<TAlphabetical> ATable; // released by the frame
    std::unique_ptr<TBase> BASE;           // released by the frame
    // The balloon look, a TMyBallonParam, held by its window base so that
    // this part needs no screen class; released by the frame.
    std::unique_ptr<TWindow> BALLONP;

    // The application's end: the messages, the folders, the names of the
    // current topic and information object, the music, the palettes and the
    // button name, in that order.
    void releaseApplicationPart();
    void releaseAlphabet();
    void releaseBallonParam();
    void releaseBase();
    // Every value back to its value at load, freeing what is owned (tests).
    void reset();
};

// The one program state.
ProgramState& programState();

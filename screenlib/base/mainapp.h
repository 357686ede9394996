#pragma once
// TMainApplication: the application class of the screen library and the
// program-wide state that the program and both libraries share. The state is
// static data of this library, so every module sees one instance of each
// value. The program's own application derives from this class.

#include "platform/owl/application.h"

#include <cstdint>
#include <string>

class TAlphabetical;
class TBase;
class TMyButton;
class TMyBallonWindow;
class TMyBallonParam;
class TMyMapWindow;
class TMyMCISound;
class TPalette;
class TPrinter;

class TMainApplication : public TApplication {
public:
    TMainApplication();
    ~TMainApplication() override;

    // The main window: a TMainFrameWindow titled " " with the dialog-style
    // keyboard handling.
    void InitMainWindow() override;

    // Fills the system palette with black no-collapse entries, so that the
    // next palette realised is mapped afresh instead of onto stale entries.
    static void ClearSysPalette();
    // Realises sysPalette on the screen as foreground palette; nothing
    // without one (screens above 8 bits per pixel).
    static void SetSysPalette();

    // Entry n of the message list, or null when there is none.
    static const char* Message(int n);
    // Appends count empty (null) entries; false when numbMess would leave
    // 16 bits.
    static bool GrowMessages(int count);
    // Replaces entry n (taking a copy; null clears it).
    static void SetMessage(int n, const char* text);

    // The application's printer (owned), replaced before each print job.
    TPrinter* Printer = nullptr;

    // Start-up error triple: indexes into MessList of caption, text and button.
    static std::int16_t FlagError;
    static std::int16_t TitleError;
    static std::int16_t MessError;
    static std::int16_t ButError;

    static std::int16_t ScreenWhidth;
    static std::int16_t ScreenHight;
    static std::int16_t ScreenBitPalette;

    // Messages: the program's six start-up strings, then the message file.
    // Entries are owned (new[]) and may be null.
    static std::int16_t numbMess;
    static char** MessList;

    // Folders as DOS paths with a trailing backslash ("" until set): the
    // program folder, the folder the object base is named against, and the
    // data folder. No length limit: the program folder may be long.
    static std::string prgDir;
    static std::string baseDir;
    static std::string cdDir;

    static std::uint16_t MousCursor;
    static std::int16_t LastNumbTimer;
    static std::int16_t LmouseDown;
    static std::int16_t RmouseDown;
    static char* NameInfObj;         // owned
    static char* NameHTopic;         // owned
    static TAlphabetical* ATable;    // deleted by the frame
    static TBase* BASE;              // deleted by the frame
    static TMyButton* selButton;     // borrowed
    static TMyBallonWindow* mBallon; // borrowed
    static TMyBallonParam* BALLONP;  // deleted by the frame
    static std::int16_t flagDelScreen;
    static std::int16_t fPresentVideo;
    static std::int16_t fPresentSound;
    static std::int16_t flagSound;
    static std::uint32_t FMLastPos;
    static TMyMCISound* mainFoneMusic; // owned
    static TMyMapWindow* MapWindow;    // borrowed
    static TPalette* sysPalette;       // borrowed: one of the three below, or null
    static TPalette* interPalette;
    static TPalette* infoPalette;
    static TPalette* personPalette;
    static char* lastNameButtonObject; // owned
};

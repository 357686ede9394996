#pragma once
// TMainApplication: the application class of the screen library, owner of
// the program state (programstate.h). The program's own application derives
// from this class.

#include "platform/owl/application.h"
#include "screenlib/base/programstate.h"

class TPrinter;

class TMainApplication : public TApplication {
public:
    // Clears the start-up error, the screen metrics, the messages and the
    // folders of programState().
    TMainApplication();
    // Deletes the printer, then frees the application's part of the program
    // state; the base class then deletes the frame, which releases the rest.
    ~TMainApplication() override;

    // The main window: a TMainFrameWindow titled " " with the dialog-style
    // keyboard handling.
    void InitMainWindow() override;

    // Fills the system palette with black no-collapse entries, so that the
    // next palette realised is mapped afresh instead of onto stale entries.
    static void ClearSysPalette();
    // Realises programState().palettes.sysPalette on the screen as foreground
    // palette; nothing without one (screens above 8 bits per pixel).
    static void SetSysPalette();

    // The application's printer (owned), replaced before each print job.
    TPrinter* Printer = nullptr;
};

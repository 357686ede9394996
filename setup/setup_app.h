#pragma once
// The application object of the two setup programs, their full-screen frame
// and their entry. Both programs are this one module: the setup program's
// frame holds an installWindow, the removal program's an uninstalWindow.

#include "platform/owl/application.h"
#include "platform/owl/framewindow.h"
#include "setup/setup_state.h"

namespace setup {

enum class Program { Install, Uninst };

// Posted by the background window to itself once it is set up: the run.
enum : UINT { CM_RUN_SETUP = 24004 };

class installApp : public TApplication {
public:
    explicit installApp(Program program);

    // The frame with the program's background window; the setup program
    // also switches the custom controls on (its templates use "bordlg").
    void InitMainWindow() override;

    Program program() const { return program_; }
    // Everything the program keeps for its whole run.
    SetupState& State() { return state_; }

private:
    Program program_;
    SetupState state_;
};

// The running setup program's state; it exists while its installApp does.
SetupState& programState();

// A frame without decorations that covers the screen, black, with the
// given client or a new installWindow.
class SDIDecFrame : public TDecoratedFrame {
public:
    SDIDecFrame(TWindow* parent, const char* title, TWindow* client = nullptr, bool shrinkToClient = false,
                TModule* module = nullptr);
};

// The programs' entry: the application, the setup folder and install list
// from the program's DOS path (argv[0]), the run. Returns the run's result.
int setupEntry(Program program, int argc, char* argv[]);

} // namespace setup

/*
 * Starts either program and puts up its full-screen window. setupEntry creates the application,
 * fills its state from the program path and calls Run, which reaches InitMainWindow for the frame
 * and its client. The windows work on the state inside the application object, so that object must
 * outlive them.
 */
#include "setup/setup_app.h"

#include <cassert>
#include <memory>

#include "platform/gdi/wingdi.h"
#include "platform/owl/bwcc.h"
#include "platform/win/paint.h"
#include "setup/install_window.h"
#include "setup/resources.h"
#include "setup/uninst_window.h"

namespace setup {

installApp::installApp(Program program)
    : TApplication("", program == Program::Install ? &installResources() : &uninstResources()),
      program_(program) {}

void installApp::InitMainWindow() {
    // A null client makes SDIDecFrame create the installWindow itself; it gets the state through
    // programState(), so the application object must already exist.
    TWindow* client = program_ == Program::Uninst ? new uninstalWindow(nullptr, state_) : nullptr;
    auto* frame = new SDIDecFrame(nullptr, GetName(), client);
    frame->SetIcon(this, kFrameIcon);
    SetMainWindow(frame);
    if (program_ == Program::Install)
        EnableBWCC();
}

SetupState& programState() {
    auto* app = dynamic_cast<installApp*>(GetApplicationObject());
    assert(app != nullptr && "no setup program runs");
    return app->State();
}

SDIDecFrame::SDIDecFrame(TWindow* parent, const char* title, TWindow* client, bool shrinkToClient,
                         TModule* module)
    : TDecoratedFrame(parent, title, client ? client : new installWindow(nullptr, programState()),
                      shrinkToClient, module) {
    HDC screen = GetDC(nullptr);
    Attr.Style = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS;
    Attr.X = 0;
    Attr.Y = 0;
    Attr.W = GetDeviceCaps(screen, HORZRES);
    Attr.H = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(nullptr, screen);
    SetBkgndColor(RGB(0, 0, 0));
}

int setupEntry(Program program, int argc, char* argv[]) {
    auto app = std::make_unique<installApp>(program);
    // This comes before Run because the windows created there take the state by reference. Without
    // a path the state keeps its defaults.
    if (argc > 0 && argv[0] != nullptr)
        app->State() = startState(argv[0]);
    const int result = app->Run();
    app.reset();
    return result;
}

} // namespace setup

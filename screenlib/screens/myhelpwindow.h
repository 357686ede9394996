#pragma once
// TMyHelpWindow: the help window a page opens over itself (a child of the
// page while it is open). The page asks it for the pop-up menu it shows
// while help is open, posts it the help commands (24062 about, 24063
// contents, 24168 intro, 24182 intro done) and prints it in its place.

#include "screenlib/screens/mywindow.h"

#include <string>

class TMyHelpWindow : public TMyWindow {
public:
    using TMyWindow::TMyWindow;

    // The pop-up menu of the page's menu while the help window is open;
    // empty for none.
    std::string popupName;
};

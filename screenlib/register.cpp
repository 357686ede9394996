#include "screenlib/register.h"

#include "screenlib/base/base_register.h"
#include "screenlib/base/resindex.h"
#include "screenlib/base/userinfo.h"
#include "screenlib/screens/balloon.h"
#include "screenlib/screens/getbgwindow.h"
#include "screenlib/screens/mybutton.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/mywindow.h"

void registerScreenLibClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // Each stored class of the library adds its registration here.
    registerResourceIndexClasses();
    registerObjectBaseClasses();
    registerUserInfoClasses();
    registerStreamable(TMyWindow::kClassName, TMyWindow::build);
    registerStreamable(TMyGetBgWindow::kClassName, TMyGetBgWindow::build);
    registerStreamable(TMyBallonParam::kClassName, TMyBallonParam::build);
    registerStreamable(TMyBallonWindow::kClassName, TMyBallonWindow::build);
    registerStreamable(TMyButton::kClassName, TMyButton::build);
    registerStreamable(TMyMenu::kClassName, TMyMenu::build);
    registerStreamable(TMyPopUpMenu::kClassName, TMyPopUpMenu::build);
}

namespace {
struct Registration {
    Registration() { registerScreenLibClasses(); }
} registration;
} // namespace

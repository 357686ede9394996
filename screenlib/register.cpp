#include "screenlib/register.h"

#include "screenlib/base/base_register.h"
#include "screenlib/base/resindex.h"
#include "screenlib/base/userinfo.h"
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
}

namespace {
struct Registration {
    Registration() { registerScreenLibClasses(); }
} registration;
} // namespace

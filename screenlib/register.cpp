#include "screenlib/register.h"

#include "screenlib/base/base_register.h"
#include "screenlib/base/resindex.h"

void registerScreenLibClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // Each stored class of the library adds its registration here.
    registerResourceIndexClasses();
    registerObjectBaseClasses();
}

namespace {
struct Registration {
    Registration() { registerScreenLibClasses(); }
} registration;
} // namespace

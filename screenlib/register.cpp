#include "screenlib/register.h"

void registerScreenLibClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // Each stored class of the library adds its registration here.
}

namespace {
struct Registration {
    Registration() { registerScreenLibClasses(); }
} registration;
} // namespace

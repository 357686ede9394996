#include "chartlib/register.h"

void registerChartLibClasses() {
    static bool done = false;
    if (done)
        return;
    done = true;
    // Each stored class of the library adds its registration here.
}

namespace {
struct Registration {
    Registration() { registerChartLibClasses(); }
} registration;
} // namespace

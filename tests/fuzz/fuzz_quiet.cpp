// Linked into every fuzz target: the inputs the fuzzer tries make the layer
// warn millions of times, so only the first warnings of a run are printed.
#include "platform/debug.h"

namespace {
const bool g_quiet = [] {
    platform::setWarningLimit(20);
    return true;
}();
} // namespace

#include "platform/backend/sdl/lost_display.h"

#include "platform/debug.h"

#include <X11/Xlib.h>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace platform::backend::sdl {

namespace {

void say(const char* text) {
    (void)!write(STDERR_FILENO, text, std::strlen(text));
}

// Called by Xlib on whichever thread found the connection dead; only
// async-signal-safe calls from here on.
int displayLost(Display*) {
    say(program_invocation_short_name);
    say(": the connection to the display was lost\n");
    _exit(1);
}

} // namespace

void endOnLostDisplay() {
    const XIOErrorHandler before = XSetIOErrorHandler(displayLost);
    if (before && before != displayLost)
        platform::debug("sdl: X I/O error handler replaced");
}

} // namespace platform::backend::sdl

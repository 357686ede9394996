#pragma once
// What a lost X display does: the connection cannot be used again, and a
// teardown of the window system would wait on it, so the process ends at once
// with one line on standard error and exit status 1, running no exit
// handlers (the files the program writes are replaced whole, never left
// half-written).

namespace platform::backend::sdl {

// Installs the X I/O error handler that ends the process so; after SDL's
// video start, which may install its own. Program thread.
void endOnLostDisplay();

} // namespace platform::backend::sdl

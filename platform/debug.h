#pragma once
// Warning and debug channel of the layer and the program: lines on standard
// error. Warnings always print; debug lines print when KORV_DEBUG is set.

namespace platform {

void warning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void debug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

} // namespace platform

/*
 * Writes printf-style lines with a prefix to standard error; vline adds the newline, so formats
 * need none.
 */
#include "platform/debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
void vline(const char* prefix, const char* fmt, va_list ap) {
    std::fputs(prefix, stderr);
    std::vfprintf(stderr, fmt, ap);
    std::fputc('\n', stderr);
}
} // namespace

void warning(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    vline("warning: ", fmt, ap);
    va_end(ap);
}

void debug(const char* fmt, ...) {
    // Looked up once, at the first call: later changes have no effect, and an empty value counts
    // as set.
    static const bool on = std::getenv("KORV_DEBUG") != nullptr;
    if (!on)
        return;
    va_list ap;
    va_start(ap, fmt);
    vline("debug: ", fmt, ap);
    va_end(ap);
}

} // namespace platform

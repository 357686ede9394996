#include "platform/debug.h"

#include <atomic>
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
// The limit on warnings printed (negative: none), and the warnings counted
// since it was set.
std::atomic<long> g_warningLimit{-1};
std::atomic<long> g_warningCount{0};
} // namespace

void setWarningLimit(long lines) {
    g_warningCount = 0;
    g_warningLimit = lines;
}

void warning(const char* fmt, ...) {
    if (const long limit = g_warningLimit.load(); limit >= 0) {
        const long n = g_warningCount.fetch_add(1);
        if (n == limit)
            std::fputs("warning: further warnings dropped\n", stderr);
        if (n >= limit)
            return;
    }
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

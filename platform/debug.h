#pragma once
// Warning and debug channel of the layer and the program: lines on standard
// error. Warnings print up to the limit set (none by default); debug lines
// print when KORV_DEBUG is set. Any thread.

namespace platform {

void warning(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void debug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// At most `lines` warnings are printed from now on, then one line saying that
// the rest are dropped; negative: no limit. For runs on hostile data (the
// fuzz targets), where the warnings of millions of inputs would flood the log.
void setWarningLimit(long lines);

} // namespace platform

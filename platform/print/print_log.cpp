/*
 * Collects ended print jobs in one process-wide list while recording is on; turning it off stops
 * new entries but keeps the old ones until cleared.
 */
#include "platform/print/print_log.h"

namespace platform::print {

namespace {
bool on = false;
std::vector<PrintedJob>& jobs() {
    static std::vector<PrintedJob> j;
    return j;
}
} // namespace

void setRecording(bool enable) {
    on = enable;
}

bool recording() {
    return on;
}

const std::vector<PrintedJob>& printedJobs() {
    return jobs();
}

void clearPrintedJobs() {
    jobs().clear();
}

void recordJob(PrintedJob job) {
    if (on)
        jobs().push_back(std::move(job));
}

} // namespace platform::print

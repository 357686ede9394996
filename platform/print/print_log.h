#pragma once
// A record of the print jobs, kept while recording is on (the headless
// backend's test driver turns it on), so tests can read what was printed.

#include "platform/gdi/surface.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::print {

struct PrintedJob {
    std::string title;    // the document name, Windows-1252 bytes
    bool aborted = false; // ended by AbortDoc, an abort procedure or an error: no output
    std::string queue;    // the CUPS destination it went to; "" when none took it
    std::string file;     // the PDF file saved; "" for CUPS, aborted and empty jobs
    int pages = 0;        // pages finished (EndPage)
    std::vector<std::shared_ptr<const platform::gdi::Surface>> images; // one per page
};

void setRecording(bool on);
bool recording();
// Jobs ended since recording began, oldest first.
const std::vector<PrintedJob>& printedJobs();
void clearPrintedJobs();
// Called by the printer device when a job ends.
void recordJob(PrintedJob job);

} // namespace platform::print

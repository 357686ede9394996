#pragma once
// Where printed documents go. The layer's "printer" setting decides:
//   empty            a PDF file in the documents folder;
//   an absolute path a PDF file in that folder;
//   anything else    the name of a CUPS destination (a PDF sent to it).
// Files get a new name per job and never replace a file that is there.

#include "platform/result.h"
#include "platform/rtl/clock.h"

#include <string>
#include <string_view>

namespace platform::print {

struct Destination {
    std::string queue;  // CUPS destination; empty: a file
    std::string folder; // the file's folder; for a queue, where a refused document is kept
};

// The destination the setting names (see above).
Destination destinationFor(const std::string& setting);

// $XDG_DOCUMENTS_DIR, else XDG_DOCUMENTS_DIR of the user-dirs file, else
// $HOME, else the current folder. Absolute, without a trailing slash.
std::string documentsFolder();

// A file name stem from a job title (Windows-1252 bytes): ASCII letters and
// digits kept, any run of other bytes one '-', at most 40 bytes, never
// empty ("impressao" when nothing is left). Nothing in a title can reach
// another folder or start a hidden name.
std::string fileStem(std::string_view title);

// Moves the finished document `tmp` into `folder` (made when missing) as
// `stem-YYYYMMDD-HHMMSS.pdf`, or with "-2", "-3"... when that name is taken;
// an existing file is never replaced. Returns the new path; on failure tmp
// is left where it was.
Result<std::string> saveUnique(const std::string& tmp, const std::string& folder, const std::string& stem,
                               const platform::rtl::LocalDateTime& when);

// A folder and its parents; true when it is there afterwards.
bool makeFolders(const std::string& folder);

// The hand-over to the print system. Tests put a stand-in in its place.
class Spooler {
public:
    virtual ~Spooler() = default;
    virtual bool hasQueue(const std::string& queue) = 0;
    // Queues the PDF file under the title (UTF-8); the file may be removed
    // once this returns. Gives the job id.
    virtual Result<int> submit(const std::string& queue, const std::string& pdfPath,
                               const std::string& title) = 0;
};

// The spooler in use: CUPS unless a stand-in is set.
Spooler& spooler();
// Borrowed: it must stay until replaced; null puts CUPS back.
void setSpooler(Spooler* standIn);

} // namespace platform::print

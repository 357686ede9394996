#include "platform/print/printdc.h"

#include "platform/debug.h"
#include "platform/gdi/device.h"
#include "platform/print/pdf_writer.h"
#include "platform/print/print_log.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/cp1252.h"
#include "platform/settings.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <unistd.h>

namespace platform::print {

namespace {

// The pointers are not owned: the constructor adds an entry and the destructor takes it out.
std::map<HDC, PrinterDevice*>& devices() {
    static std::map<HDC, PrinterDevice*> d;
    return d;
}

// A Linux name shown in a Windows-1252 text: characters outside the code page become '?'.
std::string forDisplay(const std::string& utf8) {
    if (auto r = platform::rtl::utf8ToCp1252(utf8))
        return *r;
    std::string out;
    // Continuation bytes are skipped, so a character gives one '?' however long it is: "Ω1" (CE A9
    // 31) becomes "?1". On this path every non-ASCII character is replaced.
    for (unsigned char c : utf8) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else if ((c & 0xC0) != 0x80)
            out += '?';
    }
    return out;
}

std::string forLinux(const std::string& cp1252) {
    if (auto r = platform::rtl::cp1252ToUtf8(cp1252))
        return *r;
    // The stem is plain ASCII and so valid UTF-8 when the conversion fails.
    return fileStem(cp1252);
}

// One bad value replaces the whole format, so that size and resolution still fit each other. The
// limit of 32767 matches the largest side PdfWriter accepts.
PageFormat checked(const PageFormat& f) {
    if (f.dpi < 1 || f.dpi > 2400 || f.width < 1 || f.height < 1 || f.width > 32767 || f.height > 32767) {
        platform::warning("printer: bad page format %dx%d at %d dpi; A4 at 300 dpi instead", f.width,
                          f.height, f.dpi);
        return PageFormat{};
    }
    return f;
}

constexpr std::uint32_t kWhite = 0xFFFFFF;

} // namespace

struct PrinterDevice::Job {
    std::string title; // Windows-1252
    std::string tmp;   // the document while it is written
    int fd = -1;
    std::unique_ptr<PdfWriter> pdf;
    bool inPage = false;
    int started = 0;
    PrintedJob record;

    // The writer goes first because it borrows fd. endDoc sets fd to -1 after closing it and
    // clears tmp after moving the file, so neither is handled twice.
    ~Job() {
        pdf.reset();
        if (fd >= 0)
            ::close(fd);
        if (!tmp.empty())
            ::unlink(tmp.c_str());
    }
};

PrinterInfo printerFor(Destination d) {
    if (d.folder.empty())
        d.folder = documentsFolder();
    if (!d.queue.empty() && !spooler().hasQueue(d.queue)) {
        platform::warning("printer: no print destination '%s'; pages are saved in %s", d.queue.c_str(),
                          d.folder.c_str());
        // An empty queue is what makes endDoc save a file.
        d.queue.clear();
    }
    PrinterInfo info;
    info.deviceName = d.queue.empty() ? "PDF" : forDisplay(d.queue);
    info.portName = d.queue.empty() ? forDisplay(d.folder) : "CUPS";
    info.destination = std::move(d);
    return info;
}

PrinterInfo currentPrinter() {
    return printerFor(destinationFor(platform::settings().printer));
}

PrinterDevice::PrinterDevice(const PageFormat& format) : PrinterDevice(format, currentPrinter()) {}

PrinterDevice::PrinterDevice(const PageFormat& format, PrinterInfo printer)
    : format_(checked(format)), info_(std::move(printer)) {
    sheet_ = std::make_unique<platform::gdi::Surface>(format_.width, format_.height, 32);
    sheet_->fill(kWhite);
    sheet_->keepTexts(true);
    platform::gdi::DeviceCaps caps{DT_RASPRINTER, format_.dpi, format_.dpi};
    hdc_ = platform::gdi::makeSurfaceDC(
        *sheet_, POINT{0, 0}, platform::gdi::Region(RECT{0, 0, format_.width, format_.height}), caps);
    devices()[hdc_] = this;
}

PrinterDevice::~PrinterDevice() {
    if (job_)
        discard("the printer went away");
    devices().erase(hdc_);
    // The DC draws on sheet_, which still exists here: members are destroyed after this body.
    DeleteDC(hdc_);
}

PrinterDevice* PrinterDevice::find(HDC hdc) {
    auto it = devices().find(hdc);
    return it == devices().end() ? nullptr : it->second;
}

bool PrinterDevice::inPage() const {
    return job_ && job_->inPage;
}

int PrinterDevice::pagesStarted() const {
    return job_ ? job_->started : 0;
}

int PrinterDevice::startDoc(const DOCINFO* info) {
    if (job_)
        return SP_ERROR;
    auto job = std::make_unique<Job>();
    job->title = info && info->lpszDocName ? info->lpszDocName : "";
    const char* tmpdir = std::getenv("TMPDIR");
    std::string pattern = std::string(tmpdir && tmpdir[0] == '/' ? tmpdir : "/tmp") + "/korv-print-XXXXXX";
    // mkostemp replaces the X's in pattern with the real name, so tmp is set from it only after
    // success.
    job->fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (job->fd < 0) {
        platform::warning("printer: no temporary file for the document in %s", pattern.c_str());
        return SP_ERROR;
    }
    job->tmp = pattern;
    auto pdf = PdfWriter::create(job->fd, forLinux(job->title));
    if (!pdf) {
        platform::warning("printer: %s", pdf.error().c_str());
        // Leaving here destroys the local job, which closes and removes the temporary file.
        return SP_ERROR;
    }
    job->pdf = std::move(pdf).value();
    job->record.title = job->title;
    // Stored only when everything is ready, so a failed start leaves no open document.
    job_ = std::move(job);
    static int jobIds = 0;
    return ++jobIds;
}

int PrinterDevice::startPage() {
    if (!job_ || job_->inPage)
        return SP_ERROR;
    sheet_->fill(kWhite);
    job_->inPage = true;
    ++job_->started;
    return 1;
}

int PrinterDevice::endPage() {
    if (!job_ || !job_->inPage)
        return SP_ERROR;
    job_->inPage = false;
    if (auto r = job_->pdf->addPage(*sheet_, format_.dpi); !r) {
        // Read before discard, which destroys the writer.
        const bool full = job_->pdf->writeErrno() == ENOSPC;
        platform::warning("printer: %s", r.error().c_str());
        discard("a page could not be written");
        return full ? SP_OUTOFDISK : SP_ERROR;
    }
    ++job_->record.pages;
    // A copy is needed, since startPage whitens the same sheet again.
    if (recording())
        job_->record.images.push_back(std::make_shared<const platform::gdi::Surface>(*sheet_));
    // The procedure may itself call AbortDoc on this DC and so clear job_; that is why job_ is
    // tested again on both ways out.
    if (abortProc_ && !abortProc_(hdc_, 0)) {
        if (job_)
            discard("the job was cancelled");
        return SP_APPABORT;
    }
    return job_ ? 1 : SP_ERROR;
}

int PrinterDevice::endDoc() {
    if (!job_)
        return SP_ERROR;
    if (job_->inPage) {
        int r = endPage();
        if (r < 0)
            return r;
        if (!job_)
            return SP_ERROR;
    }
    // From here the device has no open document, and every return destroys the local job, with its
    // temporary file unless tmp was cleared.
    std::unique_ptr<Job> job = std::move(job_);
    PrintedJob record = std::move(job->record);
    if (record.pages == 0) {
        // Nothing was printed: no document to hand over.
        recordJob(std::move(record));
        return 1;
    }
    auto finished = job->pdf->finish();
    int err = job->pdf->writeErrno();
    job->pdf.reset();
    // close can report a late write error. When finish has already failed, its errno and message
    // are kept.
    if (::close(job->fd) != 0 && finished) {
        err = errno;
        finished = fail("cannot write the document");
    }
    job->fd = -1;
    if (!finished) {
        platform::warning("printer: %s", finished.error().c_str());
        record.aborted = true;
        record.images.clear();
        recordJob(std::move(record));
        return err == ENOSPC ? SP_OUTOFDISK : SP_ERROR;
    }
    if (!info_.destination.queue.empty()) {
        // An empty title or one of spaces only would be blank in the queue, so fileStem turns it
        // into "impressao".
        const std::string title = job->title.find_first_not_of(' ') == std::string::npos
                                      ? fileStem(job->title)
                                      : forLinux(job->title);
        auto id = spooler().submit(info_.destination.queue, job->tmp, title);
        // Once accepted, the temporary file may go, as submit promises; a refusal falls through to
        // saving it in the folder.
        if (id) {
            record.queue = info_.destination.queue;
            recordJob(std::move(record));
            return 1;
        }
        platform::warning("printer: %s; the document is saved in %s instead", id.error().c_str(),
                          info_.destination.folder.c_str());
    }
    const std::string stem = fileStem(job->title);
    const auto now = platform::rtl::localNow();
    auto saved = saveUnique(job->tmp, info_.destination.folder, stem, now);
    // saveUnique leaves the temporary file in place on failure, so a second folder can be tried,
    // unless the one that failed was already the documents folder.
    if (!saved && info_.destination.folder != documentsFolder()) {
        platform::warning("printer: %s; trying %s", saved.error().c_str(), documentsFolder().c_str());
        saved = saveUnique(job->tmp, documentsFolder(), stem, now);
    }
    if (!saved) {
        platform::warning("printer: %s", saved.error().c_str());
        record.aborted = true;
        record.images.clear();
        recordJob(std::move(record));
        return SP_ERROR;
    }
    job->tmp.clear(); // moved: not ours to remove any more
    lastFile_ = *saved;
    record.file = *saved;
    recordJob(std::move(record));
    return 1;
}

int PrinterDevice::abortDoc() {
    if (!job_)
        return SP_ERROR;
    discard("the program aborted it");
    return 1;
}

void PrinterDevice::discard(const char* why) {
    platform::debug("printer: document '%s' dropped: %s", job_->title.c_str(), why);
    // The record is moved out before the reset destroys the job that holds it.
    PrintedJob record = std::move(job_->record);
    record.aborted = true;
    job_.reset(); // removes the temporary file
    recordJob(std::move(record));
}

} // namespace platform::print

using platform::print::PrinterDevice;

int StartDoc(HDC hdc, const DOCINFO* info) {
    // A DC that belongs to no PrinterDevice gives SP_ERROR, here and in the functions below.
    PrinterDevice* d = PrinterDevice::find(hdc);
    return d ? d->startDoc(info) : SP_ERROR;
}

int StartPage(HDC hdc) {
    PrinterDevice* d = PrinterDevice::find(hdc);
    return d ? d->startPage() : SP_ERROR;
}

int EndPage(HDC hdc) {
    PrinterDevice* d = PrinterDevice::find(hdc);
    return d ? d->endPage() : SP_ERROR;
}

int EndDoc(HDC hdc) {
    PrinterDevice* d = PrinterDevice::find(hdc);
    return d ? d->endDoc() : SP_ERROR;
}

int AbortDoc(HDC hdc) {
    PrinterDevice* d = PrinterDevice::find(hdc);
    return d ? d->abortDoc() : SP_ERROR;
}

int SetAbortProc(HDC hdc, ABORTPROC proc) {
    PrinterDevice* d = PrinterDevice::find(hdc);
    if (!d)
        return SP_ERROR;
    // The procedure belongs to the device, not the document: it may be set before StartDoc and
    // stays for later documents.
    d->setAbortProc(proc);
    return 1;
}

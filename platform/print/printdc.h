#pragma once
// The printer: a device context whose pages are drawn in software into a
// 32-bit surface of the sheet at the printer's resolution (300 dpi, A4 by
// default), so every pixel of a printed page can be checked. The DC reports
// DT_RASPRINTER, its own LOGPIXELSX/Y and HORZRES/VERTRES of the sheet;
// everything of wingdi.h draws on it. The pages of one document
// (StartDoc ... EndDoc) become one PDF, which goes where the layer's
// "printer" setting says (platform/print/output.h).
//
// Page brackets as the old platform has them: StartDoc, then per page
// StartPage ... EndPage, then EndDoc; AbortDoc throws the document away.
// Each StartPage gives a white sheet; drawing outside a page is lost. After
// each page the abort procedure, when set, is called; FALSE from it aborts
// the document (EndPage then gives SP_APPABORT).

#include "platform/gdi/surface.h"
#include "platform/gdi/wingdi.h"
#include "platform/print/output.h"

#include <memory>
#include <string>

struct DOCINFO {
    int cbSize = sizeof(DOCINFO);
    const char* lpszDocName = nullptr; // Windows-1252 bytes
    const char* lpszOutput = nullptr;  // not used: the layer's setting picks the output
};

enum : int { SP_ERROR = -1, SP_APPABORT = -2, SP_USERABORT = -3, SP_OUTOFDISK = -4, SP_OUTOFMEMORY = -5 };

// Called after each page with the printer DC and 0 (or an SP_ code);
// FALSE aborts the document.
using ABORTPROC = BOOL (*)(HDC, int);

// A job id (> 0) or SP_ERROR (a document already open, no output possible).
int StartDoc(HDC hdc, const DOCINFO* info);
// > 0, or SP_ERROR outside a document or inside a page.
int StartPage(HDC hdc);
// > 0; SP_ERROR outside a page, SP_OUTOFDISK or SP_ERROR when the page
// cannot be written, SP_APPABORT when the abort procedure stopped the job.
// Every failure ends the document.
int EndPage(HDC hdc);
// > 0 once the document is handed over; a page still open is ended first.
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
int SetAbortProc(HDC hdc, ABORTPROC proc);

namespace platform::print {

struct PageFormat {
    int dpi = 300;
    int width = 2480;  // 210 mm at 300 dpi
    int height = 3508; // 297 mm at 300 dpi
};

// A destination checked and named for the user (Windows-1252): the CUPS
// destination or "PDF", and "CUPS" or the folder of the file. A CUPS
// destination that does not exist gives the file instead, with a warning.
struct PrinterInfo {
    Destination destination;
    std::string deviceName;
    std::string portName;
};
PrinterInfo printerFor(Destination destination);
// The printer of the layer's "printer" setting.
PrinterInfo currentPrinter();

class PrinterDevice {
public:
    explicit PrinterDevice(const PageFormat& format = {});
    PrinterDevice(const PageFormat& format, PrinterInfo printer);
    // A document still open is aborted.
    ~PrinterDevice();
    PrinterDevice(const PrinterDevice&) = delete;
    PrinterDevice& operator=(const PrinterDevice&) = delete;

    // The DC; it belongs to this object.
    HDC hdc() const { return hdc_; }
    const PageFormat& format() const { return format_; }
    const Destination& destination() const { return info_.destination; }
    const std::string& deviceName() const { return info_.deviceName; }
    const std::string& portName() const { return info_.portName; }
    // The sheet being drawn.
    const platform::gdi::Surface& page() const { return *sheet_; }
    bool inDocument() const { return job_ != nullptr; }
    bool inPage() const;
    // Pages started in the open document.
    int pagesStarted() const;
    // The file the last finished document was saved as ("" when none).
    const std::string& lastFile() const { return lastFile_; }

    // The device of a printer DC, or null.
    static PrinterDevice* find(HDC hdc);

    int startDoc(const DOCINFO* info);
    int startPage();
    int endPage();
    int endDoc();
    int abortDoc();
    void setAbortProc(ABORTPROC proc) { abortProc_ = proc; }

private:
    struct Job;
    void init();
    // Ends the open document without output.
    void discard(const char* why);

    PageFormat format_;
    PrinterInfo info_;
    std::unique_ptr<platform::gdi::Surface> sheet_;
    HDC hdc_ = nullptr;
    ABORTPROC abortProc_ = nullptr;
    std::unique_ptr<Job> job_;
    std::string lastFile_;
};

} // namespace platform::print

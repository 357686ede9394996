#pragma once
// Printing as the class library offers it.
//
// TPrintDC: the printer's DC (platform/print/printdc.h) with its document
// and page brackets. TPrintout: what a program prints, page by page.
// TPrinter: runs a job. Print(parent, printout, prompt):
//   GetDialogInfo -> the print dialog (when prompted; Cancel ends here)
//   -> the abort dialog (resource 32599 of the application's module) while
//   the parent is disabled -> BeginPrinting -> StartDoc -> BeginDocument ->
//   for each page while HasPage: StartPage, PrintPage(page, rect, 0), EndPage
//   -> EndDocument -> EndDoc (AbortDoc when cancelled or failed) ->
//   EndPrinting.
// Between pages the queue is pumped, so the abort dialog's "Cancelar" (or
// the program quitting) stops the job after the page in hand; a cancelled
// job leaves no output; so does a cancel (SetUserAbort) made by the
// print-out itself, e.g. from HasPage. The page range runs from the dialog data's FromPage
// when a range was chosen, else from page 1 for as long as HasPage says.

#include "platform/geometry.h"
#include "platform/owl/dc.h"
#include "platform/owl/printdialog.h"
#include "platform/print/printdc.h"

#include <memory>
#include <string>

class TWindow;
class TApplication;

class TPrintDC : public TDC {
public:
    TPrintDC(const platform::print::PageFormat& format, platform::print::PrinterInfo printer);
    // The printer of the layer's settings, A4 at 300 dpi.
    TPrintDC();
    ~TPrintDC() override;

    // Text is the document's name (Windows-1252); output is not used.
    int StartDoc(const char* docName, const char* output = nullptr);
    int StartPage() { return ::StartPage(Handle); }
    int EndPage() { return ::EndPage(Handle); }
    int EndDoc() { return ::EndDoc(Handle); }
    int AbortDoc() { return ::AbortDoc(Handle); }
    int SetAbortProc(ABORTPROC proc) { return ::SetAbortProc(Handle, proc); }

    const char* GetDeviceName() const { return device_->deviceName().c_str(); }
    const char* GetPortName() const { return device_->portName().c_str(); }
    platform::print::PrinterDevice& Device() { return *device_; }

private:
    std::unique_ptr<platform::print::PrinterDevice> device_;
};

class TPrintout {
public:
    explicit TPrintout(const char* title);
    virtual ~TPrintout();
    TPrintout(const TPrintout&) = delete;
    TPrintout& operator=(const TPrintout&) = delete;

    // The pages the print dialog offers; the defaults are 0 (no range).
    virtual void GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage);
    // The DC and the page size in device pixels; null after the job.
    virtual void SetPrintParams(TPrintDC* dc, TSize pageSize);
    virtual void BeginPrinting() {}
    virtual void BeginDocument(int startPage, int endPage, uint flags) {}
    // The default prints page 1 only.
    virtual bool HasPage(int pageNumber) { return pageNumber == 1; }
    virtual void PrintPage(int page, TRect& rect, uint flags) {}
    virtual void EndDocument() {}
    virtual void EndPrinting() {}

    const char* GetTitle() const { return Title.c_str(); }
    TPrintDC* GetPrintDC() const { return DC; }
    TSize GetPageSize() const { return PageSize; }

protected:
    std::string Title;
    TPrintDC* DC = nullptr; // borrowed, during a job
    TSize PageSize;
};

class TPrinter {
public:
    // A null application means the application object (whose module holds
    // the abort dialog's template).
    explicit TPrinter(TApplication* app = nullptr);
    virtual ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Shows where pages go (the printer comes from the layer's settings).
    virtual void Setup(TWindow* parent);
    // True when the document was handed over; false when the user cancelled
    // the dialog or the job, or it failed (GetError says which). One job at
    // a time: a Print while another job runs is refused.
    virtual bool Print(TWindow* parent, TPrintout& printout, bool prompt);

    TPrintDialog::TData& GetSetup() { return Data; }
    // The sheet in device pixels and the resolution in pixels per inch.
    TSize GetPageSize() const { return TSize(Format.width, Format.height); }
    TSize GetResolution() const { return TSize(Format.dpi, Format.dpi); }
    const platform::print::PageFormat& GetPageFormat() const { return Format; }
    void SetPageFormat(const platform::print::PageFormat& f) { Format = f; }
    // The SP_ code of the last job (SP_APPABORT when the user cancelled it), 0 after success.
    int GetError() const { return Error; }

    // The DC whose job the user cancelled; the abort procedure stops that job.
    static void SetUserAbort(HDC dc) { UserAbortDC = dc; }
    static HDC GetUserAbort() { return UserAbortDC; }

protected:
    // The print dialog; false when it is cancelled.
    virtual bool ExecPrintDialog(TWindow* parent);
    // The created abort window shown during the job (the caller's), or null.
    virtual TWindow* CreateAbortWindow(TWindow* parent, TPrintout& printout);
    // Tells the user that the job failed (not called for a cancelled job).
    virtual void ReportError(TWindow* parent, TPrintout& printout);

    TApplication* Application;
    TPrintDialog::TData Data;
    platform::print::PageFormat Format;
    platform::print::PrinterInfo Info;
    int Error = 0;

private:
    static BOOL AbortProc(HDC dc, int code);
    static HDC UserAbortDC;
};

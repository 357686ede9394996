#include "platform/owl/printer.h"

#include "platform/backend/backend.h"
#include "platform/debug.h"
#include "platform/owl/application.h"
#include "platform/owl/msgbox.h"
#include "platform/owl/window.h"
#include "platform/win/queue.h"

#include <algorithm>
#include <climits>

namespace {
// A print-out whose HasPage never says no must not print forever.
constexpr int kMaxPages = 9999;
} // namespace

// The DC of the job to stop, or null. It is static because AbortProc is a plain callback with no
// printer object to ask.
HDC TPrinter::UserAbortDC = nullptr;

TPrintDC::TPrintDC(const platform::print::PageFormat& format, platform::print::PrinterInfo printer)
    : device_(std::make_unique<platform::print::PrinterDevice>(format, std::move(printer))) {
    Handle = device_->hdc();
}

TPrintDC::TPrintDC() : device_(std::make_unique<platform::print::PrinterDevice>()) {
    Handle = device_->hdc();
}

TPrintDC::~TPrintDC() {
    // Put the objects back while the DC is still there; the device goes next.
    RestoreObjects();
}

int TPrintDC::StartDoc(const char* docName, const char*) {
    DOCINFO info;
    info.lpszDocName = docName;
    return ::StartDoc(Handle, &info);
}

TPrintout::TPrintout(const char* title) : Title(title ? title : "") {}

TPrintout::~TPrintout() = default;

// All zeros mean that no page range is offered: Print sees maxPage 0 and sets PD_NOPAGENUMS.
void TPrintout::GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) {
    minPage = maxPage = selFromPage = selToPage = 0;
}

void TPrintout::SetPrintParams(TPrintDC* dc, TSize pageSize) {
    DC = dc;
    PageSize = pageSize;
}

TPrinter::TPrinter(TApplication* app)
    : Application(app ? app : GetApplicationObject()), Info(platform::print::currentPrinter()) {
    Data.Device = Info.deviceName;
    Data.Port = Info.portName;
}

TPrinter::~TPrinter() = default;

void TPrinter::Setup(TWindow* parent) {
    TPrintDialog(parent, Data, Application).Execute();
}

bool TPrinter::ExecPrintDialog(TWindow* parent) {
    return TPrintDialog(parent, Data, Application).Execute() == IDOK;
}

// The caller owns the window returned. Null means it could not be created, and the job goes on
// without it.
TWindow* TPrinter::CreateAbortWindow(TWindow* parent, TPrintout& printout) {
    TPrintDC* dc = printout.GetPrintDC();
    auto* dlg =
        new TPrinterAbortDlg(parent, TResId(32599), printout.GetTitle(), dc ? dc->GetDeviceName() : "",
                             dc ? dc->GetPortName() : "", dc ? dc->GetHDC() : nullptr, Application);
    if (!dlg->Create()) {
        platform::warning("printer: no abort dialog (template 32599); the job cannot be cancelled");
        delete dlg;
        return nullptr;
    }
    return dlg;
}

void TPrinter::ReportError(TWindow* parent, TPrintout&) {
    // \xE3 is 'ã' in Windows-1252, the encoding MessageBox takes; the escape ends before the 'o',
    // which is no hex digit.
    const char* text = Error == SP_OUTOFDISK ? "Erro de impress\xE3o: disco cheio."
                                             : "Erro de impress\xE3o: o documento n\xE3o foi impresso.";
    MessageBox(parent ? parent->HWindow : nullptr, text, "Imprimir", MB_OK | MB_ICONSTOP);
}

BOOL TPrinter::AbortProc(HDC dc, int) {
    // The abort dialog (and the rest of the program) gets its messages
    // between pages; a quit waiting in the queue ends the job too.
    platform::win::pumpPending();
    // The quit is looked at but not removed, so the program's own message loop still receives it
    // after the job.
    MSG m;
    if (PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE) && m.message == WM_QUIT)
        UserAbortDC = dc;
    if (platform::backend::started())
        platform::backend::current().present();
    return UserAbortDC != dc;
}

bool TPrinter::Print(TWindow* parent, TPrintout& printout, bool prompt) {
    // One job at a time: the queue runs during a job, and a print command
    // reaching the program then must not start a second one.
    static bool running = false;
    if (running) {
        platform::warning("printer: a job is running; this one is refused");
        Error = SP_ERROR;
        return false;
    }
    struct Running {
        Running() { running = true; }
        ~Running() { running = false; }
    } guard;
    Error = 0;
    TPrintDC dc(Format, Info);
    const TSize pageSize = GetPageSize();
    printout.SetPrintParams(&dc, pageSize);

    int minPage = 0, maxPage = 0, fromPage = 0, toPage = 0;
    printout.GetDialogInfo(minPage, maxPage, fromPage, toPage);
    Data.MinPage = minPage;
    Data.MaxPage = maxPage;
    Data.FromPage = fromPage;
    Data.ToPage = toPage;
    Data.Flags = PD_ALLPAGES | PD_NOSELECTION;
    if (maxPage <= 0)
        Data.Flags |= PD_NOPAGENUMS;
    if (prompt && !ExecPrintDialog(parent)) {
        printout.SetPrintParams(nullptr, TSize());
        return false;
    }

    HWND parentWnd = parent ? parent->HWindow : nullptr;
    const bool reenable = parentWnd && IsWindowEnabled(parentWnd);
    if (reenable)
        EnableWindow(parentWnd, FALSE);
    std::unique_ptr<TWindow> abortWin(CreateAbortWindow(parent, printout));
    auto* abortDlg = dynamic_cast<TPrinterAbortDlg*>(abortWin.get());
    UserAbortDC = nullptr;
    dc.SetAbortProc(&TPrinter::AbortProc);

    printout.BeginPrinting();
    // A range only when the dialog offered one and it was chosen.
    int first = 1, last = INT_MAX;
    if ((Data.Flags & PD_PAGENUMS) && Data.FromPage > 0) {
        first = Data.FromPage;
        last = Data.ToPage >= first ? Data.ToPage : first;
    }
    bool cancelled = UserAbortDC == dc.GetHDC();
    if (!cancelled && dc.StartDoc(printout.GetTitle()) <= 0)
        Error = SP_ERROR;
    if (!cancelled && !Error) {
        printout.BeginDocument(first, last == INT_MAX ? std::max(first, Data.MaxPage) : last, 0);
        for (int page = first; page <= last && printout.HasPage(page); ++page) {
            if (page - first >= kMaxPages) {
                platform::warning("printer: stopped after %d pages", kMaxPages);
                break;
            }
            if (abortDlg)
                abortDlg->SetPage(page);
            if (dc.StartPage() <= 0) {
                Error = SP_ERROR;
                break;
            }
            TRect rect(0, 0, pageSize.cx, pageSize.cy);
            printout.PrintPage(page, rect, 0);
            const int r = dc.EndPage();
            if (r < 0) {
                cancelled = r == SP_APPABORT && UserAbortDC == dc.GetHDC();
                Error = r;
                break;
            }
        }
        // A cancel asked for after the last page's abort check (a print-out
        // whose HasPage found it cannot go on) still throws the job away.
        if (!Error && UserAbortDC == dc.GetHDC()) {
            cancelled = true;
            Error = SP_APPABORT;
        }
        printout.EndDocument();
        if (dc.Device().inDocument()) {
            if (Error) {
                dc.AbortDoc();
            } else if (const int r = dc.EndDoc(); r < 0) {
                Error = r;
            }
        }
    }
    if (cancelled && !Error)
        Error = SP_APPABORT;
    printout.EndPrinting();

    dc.SetAbortProc(nullptr);
    UserAbortDC = nullptr;
    abortWin.reset();
    if (reenable && IsWindow(parentWnd))
        EnableWindow(parentWnd, TRUE);
    printout.SetPrintParams(nullptr, TSize());
    if (Error && !cancelled)
        ReportError(parent, printout);
    return Error == 0;
}

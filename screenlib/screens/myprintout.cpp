#include "screenlib/screens/myprintout.h"

#include "platform/owl/windowdc.h"
#include "platform/rtl/muldiv.h"
#include "platform/win/msg.h"
#include "platform/win/styles.h"
#include "screenlib/screens/mywindow.h"
#include "screenlib/screens/printpage.h"

namespace {

constexpr UINT kResizeOnly = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW;

} // namespace

TMyPrintOut::TMyPrintOut(TPrinter* p, const char* title, TMyWindow* w, int s)
    : TPrintout(title), printer(p), window(w), scale(static_cast<std::int16_t>(s)), mapMode(MM_ANISOTROPIC),
      windowHandle(w ? w->HWindow : nullptr) {}

bool TMyPrintOut::windowAlive() {
    if (!window)
        return false;
    if (!windowHandle || IsWindow(windowHandle))
        return true;
    window = nullptr;
    if (TPrintDC* dc = GetPrintDC())
        TPrinter::SetUserAbort(dc->GetHDC());
    return false;
}

void TMyPrintOut::GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) {
    minPage = maxPage = selFromPage = selToPage = 0;
}

void TMyPrintOut::BeginPrinting() {
    TPrintDC* dc = GetPrintDC();
    if (dc && windowAlive()) {
        window->reFormat(*dc, 1);
        TRect rect(0, 0, PageSize.cx, PageSize.cy);
        BeginPage(rect);
        std::uint32_t height = 0;
        const int pages = window->getMaxPage(*dc, height);
        printer->GetSetup().MinPage = 1;
        printer->GetSetup().MaxPage = pages;
        EndPage();
    }
    TPrintout::BeginPrinting();
}

bool TMyPrintOut::HasPage(int page) {
    if (!windowAlive())
        return false;
    const TPrintDialog::TData& data = printer->GetSetup();
    return page >= data.MinPage && page <= data.MaxPage;
}

void TMyPrintOut::PrintPage(int page, TRect& rect, uint) {
    TPrintDC* dc = GetPrintDC();
    if (!dc || !windowAlive())
        return;
    BeginPage(rect);
    if (scale)
        dc->DPtoLP(rect);
    TPrintDialog::TData& data = printer->GetSetup();
    const int from = data.FromPage, to = data.ToPage;
    data.FromPage = data.ToPage = page;
    window->Print(*dc, page, 0, rect);
    data.FromPage = from;
    data.ToPage = to;
    if (scale)
        dc->LPtoDP(rect);
    EndPage();
}

void TMyPrintOut::BeginPage(TRect& rect) {
    TPrintDC& dc = *GetPrintDC();
    TRect client = window->GetClientRect();
    TPoint origin(0, 0);
    window->ClientToScreen(origin);
    client.Offset(origin.x, origin.y);
    orgRect = window->GetWindowRect();
    const int frameW = orgRect.Width() - client.Width();
    const int frameH = orgRect.Height() - client.Height();
    if (scale) {
        TScreenDC screen;
        const int screenX = screen.GetDeviceCaps(LOGPIXELSX), screenY = screen.GetDeviceCaps(LOGPIXELSY);
        const int printerX = dc.GetDeviceCaps(LOGPIXELSX), printerY = dc.GetDeviceCaps(LOGPIXELSY);
        const TSize page(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        rect = window->GetClientRect();
        prevMode = static_cast<std::int16_t>(dc.SetMapMode(mapMode));
        dc.SetViewportExt(page, &oldViewportExt);
        rect.right = rect.left + platform::rtl::MulDiv(page.cx, screenX, printerX);
        rect.bottom = rect.top + platform::rtl::MulDiv(page.cy, screenY, printerY);
        dc.SetWindowExt(rect.Size(), &oldWindowExt);
        window->SendMessage(WM_SETREDRAW, 0, 0);
        window->SetWindowPos(nullptr, 0, 0, rect.Width() + frameW, rect.Height() + frameH, kResizeOnly);
        return;
    }
    // The window keeps its size; it prints on the whole printer page.
    rect = printpage::printableArea(dc);
    window->SendMessage(WM_SETREDRAW, 0, 0);
}

void TMyPrintOut::EndPage() {
    if (scale)
        window->SetWindowPos(nullptr, 0, 0, orgRect.Width(), orgRect.Height(), kResizeOnly);
    window->SendMessage(WM_SETREDRAW, 1, 0);
    if (scale) {
        TPrintDC& dc = *GetPrintDC();
        dc.SetWindowExt(oldWindowExt);
        dc.SetViewportExt(oldViewportExt);
        dc.SetMapMode(prevMode);
    }
}

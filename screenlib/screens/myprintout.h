#pragma once
// TMyPrintOut: the print job of a page or its help window. The window lays
// itself out for the printer, says how many pages it fills (getMaxPage) and
// prints each page on the printer page in device units (0, 0, HORZRES,
// VERTRES), the window breaking the pages once in getMaxPage. With `scale`
// set the page is mapped to the window's size on the screen instead, and the
// window is sized to its client area meanwhile.
// The job runs the message queue between pages; a window that goes meanwhile
// (its screen window destroyed) cancels the job, which then leaves no
// output, and is not touched again. Lives only during the print command;
// one thread.

#include "platform/owl/printer.h"
#include "platform/win/window.h"

#include <cstdint>

class TMyWindow;

class TMyPrintOut : public TPrintout {
public:
    // printer is borrowed and must outlive the job; window is borrowed and
    // checked through its screen window before every use.
    TMyPrintOut(TPrinter* printer, const char* title, TMyWindow* window, int scale);

    // No page range in the print dialog.
    void GetDialogInfo(int& minPage, int& maxPage, int& selFromPage, int& selToPage) override;
    // Lays the window out for the printer and sets the page range 1 to its
    // page count.
    void BeginPrinting() override;
    bool HasPage(int page) override;
    void PrintPage(int page, TRect& rect, uint flags) override;

    // Around each printed page: `rect` becomes the rectangle the window
    // prints into; redrawing of the window is off until EndPage.
    void BeginPage(TRect& rect);
    void EndPage();

    TPrinter* printer;
    TMyWindow* window;
    std::int16_t scale;
    std::int16_t mapMode;
    std::int16_t prevMode = 0;
    TSize oldViewportExt, oldWindowExt;
    TRect orgRect; // the window's screen rectangle before the page

private:
    // False (and the job cancelled) once the window's screen window is gone.
    bool windowAlive();
    HWND windowHandle = nullptr; // the window's screen window at construction
};

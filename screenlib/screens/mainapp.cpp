#include "screenlib/screens/mainapp.h"

#include "platform/gdi/wingdi.h"
#include "platform/owl/gdiobject.h"
#include "platform/owl/printer.h"
#include "platform/win/paint.h"
#include "screenlib/screens/mainframe.h"

#include <vector>

TMainApplication::TMainApplication() : TApplication("") {
    ProgramState& st = programState();
    st.messages.MessList.clear();
    st.screen = {};
    st.error.FlagError = 0;
    st.folders = {};
}

TMainApplication::~TMainApplication() {
    delete Printer;
    Printer = nullptr;
    programState().releaseApplicationPart();
    // The base class then deletes the main window (the frame).
}

void TMainApplication::InitMainWindow() {
    auto* frame = new TMainFrameWindow(" ");
    frame->EnableKBHandler();
    SetMainWindow(frame);
}

void TMainApplication::ClearSysPalette() {
    std::vector<unsigned char> block(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    for (int i = 0; i < 256; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{0, 0, 0, PC_NOCOLLAPSE};
    HPALETTE black = ::CreatePalette(lp);
    if (!black)
        return;
    HDC dc = GetDC(nullptr);
    HPALETTE old = SelectPalette(dc, black, FALSE);
    RealizePalette(dc);
    SelectPalette(dc, old, FALSE);
    DeleteObject(black);
    ReleaseDC(nullptr, dc);
}

void TMainApplication::SetSysPalette() {
    TPalette* sysPalette = programState().palettes.sysPalette;
    if (!sysPalette)
        return;
    ClearSysPalette();
    HDC dc = GetDC(nullptr);
    HPALETTE old = SelectPalette(dc, *sysPalette, FALSE);
    RealizePalette(dc);
    // The realised colours stay in the system palette after the DC goes.
    SelectPalette(dc, old, FALSE);
    ReleaseDC(nullptr, dc);
}

#include "screenlib/screens/myscreen.h"

#include "platform/owl/application.h"
#include "platform/owl/clipboard.h"
#include "platform/owl/dc.h"
#include "platform/owl/dib.h"
#include "platform/owl/gdiobject.h"
#include "platform/owl/printer.h"
#include "platform/owl/windowdc.h"
#include "platform/win/cursor.h"
#include "platform/win/msg.h"
#include "screenlib/base/base.h"
#include "screenlib/base/mcisound.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/parser.h"
#include "screenlib/screens/exitdialog.h"
#include "screenlib/screens/hourglass.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/myhelpwindow.h"
#include "screenlib/screens/myintro.h"
#include "screenlib/screens/mymainwindow.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/myprintout.h"

#include <cstring>
#include <vector>

namespace {

// The pop-up menu that a page's 24186 closes again when it opens while the
// pop-up button is up.
constexpr const char* kCopyPopup = "MP03";

// The name travels as the queue's copy: the window that holds it may go first.
void postName(TWindow* to, unsigned command, const std::string& name) {
    if (to)
        to->PostTextMessage(WM_COMMAND, command, textOrNull(name));
}

// A memory block holding a copy of the bytes, or null.
HGLOBAL blockOf(const void* bytes, std::size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block)
        return nullptr;
    if (void* p = GlobalLock(block)) {
        std::memcpy(p, bytes, size);
        GlobalUnlock(block);
        return block;
    }
    GlobalFree(block);
    return nullptr;
}

// A new palette with the entries of `palette`, for the clipboard.
HPALETTE paletteCopy(const TPalette& palette) {
    const int n = palette.GetNumEntries();
    if (n <= 0)
        return nullptr;
    std::vector<unsigned char> block(sizeof(LOGPALETTE) +
                                     static_cast<std::size_t>(n - 1) * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = static_cast<WORD>(n);
    palette.GetPaletteEntries(0, static_cast<UINT>(n), lp->palPalEntry);
    return ::CreatePalette(lp);
}

} // namespace

TMyScreen::TMyScreen(TWindow* parent, const char* title, TModule* module)
    : TMyWindow(parent, title, module) {}

TMyScreen::~TMyScreen() {
    Destroy();
    TMainApplication::ClearSysPalette();
    // The base's destructor deletes the children: the menu and the help window.
    menu = nullptr;
    helpWindow = nullptr;
    popupHelp = nullptr;
}

void TMyScreen::clearScreen() {
    printable = savedPrintable = 0;
    menuName.clear();
    startPopup.clear();
    menu = nullptr;
    helpWindow = nullptr;
    popupHelp = nullptr;
}

// --- set-up and palette

void TMyScreen::SetupWindow() {
    TMyWindow::SetupWindow();
    // The help topic of a plain page is the topic of its own name (none
    // when the base has no such topic); pages of the chart library name
    // their own after this. No page keeps the topic of the one before it.
    programState().names.NameHTopic = objectName;
    if (!menuName.empty() && programState().BASE) {
        if (auto m = programState().BASE->getObjectAs<TMyMenu>(menuName.c_str())) {
            menu = m.release();
            menu->SetParent(this);
            menu->Create();
            if (TMyButton* own = menu->ButtonWithName(objectName.c_str()))
                own->SetState(2);
            if (TMyButton* print = menu->ButtonWithId(CM_PRINT))
                print->SetEnabled(printable ? 1 : 0);
            if (!startPopup.empty())
                postName(menu, CM_OPEN_POPUP, startPopup);
        }
    }
    SetFocus();
}

int TMyScreen::UpdatePalette(int redraw) {
    TPalette* palette = programState().palettes.sysPalette;
    if (!palette)
        return 0;
    if (!HWindow)
        return 1;
    TClientDC dc(HWindow);
    dc.SelectObject(*palette);
    if (dc.RealizePalette() > 0) {
        if (redraw)
            Invalidate(false);
        else
            ::UpdateColors(dc);
    }
    return 1;
}

void TMyScreen::EvSetFocus(HWND lostFocus) {
    TMyWindow::EvSetFocus(lostFocus);
    if (programState().palettes.sysPalette)
        UpdatePalette(1);
}

void TMyScreen::EvPaletteChanged(HWND changer) {
    if (changer != HWindow && programState().palettes.sysPalette) {
        UpdatePalette(1);
        return;
    }
    TMyWindow::EvPaletteChanged(changer);
}

bool TMyScreen::EvQueryNewPalette() {
    if (programState().palettes.sysPalette)
        return UpdatePalette(1) != 0;
    return TMyWindow::EvQueryNewPalette();
}

void TMyScreen::EvLButtonDown(uint, TPoint&) {
    PostMessage(WM_COMMAND, CM_DISMISS_POPUP_HELP, 0);
}

// --- commands

bool TMyScreen::PreProcessMsg(MSG& msg) {
    if (TMyWindow::PreProcessMsg(msg))
        return true;
    if (msg.message != WM_COMMAND)
        return false;
    const char* name = reinterpret_cast<const char*>(msg.lParam);
    switch (msg.wParam) {
    case CM_OPEN_POPUP:
        if (helpWindow && menu && textOf(name) != helpWindow->popupName)
            reopenPopup();
        return true;
    case CM_TOGGLE_HELP:
        // Not while a job prints the page or its help window.
        if (!printing)
            toggleHelp(name);
        return true;
    case CM_HELP_ABOUT:
    case CM_HELP_CONTENTS:
    case CM_PLAY_INTRO:
        passToHelp(msg);
        return true;
    case CM_INTRO_DONE:
        if (helpWindow)
            passToHelp(msg);
        else
            deleteLeftoverIntro();
        return true;
    case CM_COPY_SCREEN:
    case CM_COPY_IMAGE:
    case CM_COPY_TEXT: {
        Hourglass wait;
        if (msg.wParam == CM_COPY_SCREEN)
            copyScreen();
        else if (msg.wParam == CM_COPY_IMAGE)
            copyImage();
        else
            copyText();
        if (menu)
            reopenPopup();
        return true;
    }
    case CM_TOGGLE_MUSIC:
        toggleMusic();
        return true;
    case CM_PRINT:
        print();
        return true;
    case CM_POPUP_OPENED: {
        Hourglass wait;
        setPopupButton();
        if (helpWindow)
            helpWindow->popupOpened();
        if (!helpWindow && menu && menu->popup && menu->popup->objectName == kCopyPopup)
            if (TMyButton* b = menu->ButtonWithId(CM_OPEN_POPUP); b && b->state == 1)
                menu->PostMessage(WM_COMMAND, CM_CLOSE_POPUP, 0);
        return true;
    }
    case CM_CONFIRM_QUIT:
        confirmQuit();
        return true;
    default:
        return false;
    }
}

void TMyScreen::passToHelp(const MSG& msg) {
    if (!helpWindow)
        return;
    // A posted name lives only while this message is handled.
    if (msg.text)
        helpWindow->PostTextMessage(WM_COMMAND, msg.wParam, msg.text->c_str());
    else
        helpWindow->PostMessage(WM_COMMAND, msg.wParam, msg.lParam);
}

void TMyScreen::deleteLeftoverIntro() {
    std::vector<TMyIntroWindow*> intros;
    for (TWindow* c : Children())
        if (auto* intro = dynamic_cast<TMyIntroWindow*>(c))
            intros.push_back(intro);
    for (TMyIntroWindow* intro : intros)
        delete intro;
}

void TMyScreen::pressMenuButton(int command) {
    if (!menu)
        return;
    if (TMyButton* b = menu->ButtonWithId(command)) {
        TPoint p(0, 0);
        b->BeginPressed(p);
        b->Activate(p);
    }
}

void TMyScreen::closeCopyMenu() {
    if (!menu)
        return;
    if (TMyButton* b = menu->ButtonWithId(CM_OPEN_POPUP); b && b->state == 2)
        pressMenuButton(CM_OPEN_POPUP);
}

void TMyScreen::closeHelpWindow() {
    if (helpWindow && menu && menu->ButtonWithId(CM_TOGGLE_HELP))
        pressMenuButton(CM_TOGGLE_HELP);
}

void TMyScreen::reopenPopup() {
    if (!menu)
        return;
    if (TMyButton* b = menu->ButtonWithId(CM_OPEN_POPUP))
        b->SetState(1);
    postName(menu, CM_OPEN_POPUP, helpWindow ? helpWindow->popupName : startPopup);
}

void TMyScreen::toggleHelp(const char* name) {
    // A box shown while the help window is made, or while it loads its
    // children, runs the queue: a toggle queued behind would delete it
    // half made.
    if (togglingHelp_ || (helpWindow && helpWindow->loading))
        return;
    struct Busy {
        bool& flag;
        explicit Busy(bool& f) : flag(f) { flag = true; }
        ~Busy() { flag = false; }
    } busy(togglingHelp_);
    Hourglass wait;
    closeCopyMenu();
    if (helpWindow) {
        if (menu) {
            if (!startPopup.empty())
                postName(menu, CM_OPEN_POPUP, startPopup);
            else
                menu->PostMessage(WM_COMMAND, CM_CLOSE_POPUP, 0);
        }
        printable = savedPrintable;
        savedPrintable = 0;
        if (!printable && menu)
            if (TMyButton* b = menu->ButtonWithId(CM_PRINT)) {
                b->SetEnabled(0);
                b->Invalidat();
            }
        TMyHelpWindow* closing = helpWindow;
        helpWindow = nullptr;
        delete closing;
        return;
    }
    if (!programState().BASE || !name || !*name)
        return;
    auto help = programState().BASE->getObjectAs<TMyHelpWindow>(name);
    if (!help)
        return;
    helpWindow = help.release();
    if (popupHelp) {
        TMyWindow* gone = popupHelp;
        popupHelp = nullptr;
        delete gone;
    }
    helpWindow->SetParent(this);
    helpWindow->Create();
    helpWindow->SetFocus();
    helpWindow->SetActiveWindow();
    savedPrintable = printable;
    printable = 1;
    if (!savedPrintable && menu)
        if (TMyButton* b = menu->ButtonWithId(CM_PRINT)) {
            b->SetEnabled(1);
            b->Invalidat();
        }
}

void TMyScreen::toggleMusic() {
    Sound& s = programState().sound;
    if (!s.fPresentSound)
        return;
    TMyMCISound* music = s.mainFoneMusic.get();
    if (!music) {
        // A click sound has the music's place: switch the flag only. The
        // music comes back when the sound ends, by the flag, at FMLastPos.
        s.flagSound = s.flagSound ? 0 : 1;
        return;
    }
    if (s.flagSound) {
        s.flagSound = 0;
        music->pause();
        music->flagPlay = 0;
        s.FMLastPos = music->lastPos;
    } else {
        s.flagSound = 1;
        music->lastPos = s.FMLastPos;
        // A play from here on is no longer a paused one: its end notice
        // must loop the music again.
        music->flagPause = 0;
        music->play();
    }
}

void TMyScreen::confirmQuit() {
    // Its modal loop runs the queue: a second quit click queued behind the
    // first finds the question open.
    if (asking_)
        return;
    asking_ = true;
    const int answer = TExitDialog(this).Execute();
    asking_ = false;
    if (answer == IDOK) {
        pressMenuButton(CM_QUIT);
        return;
    }
    // The quit button kept its pressed face for the question: the press
    // ends with it.
    if (TMyButton* quit = menu ? menu->ButtonWithId(CM_QUIT) : nullptr; quit && quit->pressed) {
        TPoint p(0, 0);
        quit->CancelPressed(p);
    }
}

// --- clipboard

void TMyScreen::copyScreen() {
    if (std::unique_ptr<TDib> dib = capture(TRect(0, 0, Attr.W, Attr.H)))
        putOnClipboard(*dib);
}

std::unique_ptr<TDib> TMyScreen::capture(const TRect& area) const {
    const int w = area.Width(), h = area.Height();
    if (!HWindow || w <= 0 || h <= 0)
        return nullptr;
    TPalette* palette = programState().palettes.sysPalette;
    auto dib = std::make_unique<TDib>(w, h, 0); // 24 bits, no colour table
    if (!dib->IsOK())
        return nullptr;
    TScreenDC screen;
    TBitmap device(screen, *dib);
    TMemoryDC mem(screen);
    if (palette) {
        mem.SelectObject(*palette);
        mem.RealizePalette();
    }
    mem.SelectObject(device);
    {
        TWindowDC own(HWindow);
        mem.BitBlt(0, 0, w, h, own, area.left, area.top, SRCCOPY);
    }
    mem.RestoreBitmap();
    ::GetDIBits(mem, device, 0, static_cast<UINT>(h), dib->GetBits(), dib->GetInfo(), DIB_RGB_COLORS);
    return dib;
}

void TMyScreen::putOnClipboard(const TDib& dib) {
    const int w = dib.Width(), h = dib.Height();
    TPalette* palette = programState().palettes.sysPalette;
    // Closed again when it goes, whatever was put on it.
    TClipboard clip(HWindow);
    if (!clip || !clip.EmptyClipboard())
        return;
    {
        TMetaFileDC rec;
        rec.SetWindowExt(TSize(w, h));
        rec.SetWindowOrg(TPoint(0, 0));
        if (palette)
            rec.SelectObject(*palette);
        rec.SetDIBitsToDevice(TRect(0, 0, w, h), TPoint(0, 0), dib);
        if (palette)
            rec.RestorePalette();
        TMetaFilePict pict(rec.Close(), TSize(w, h), MM_TEXT);
        const METAFILEPICT mfp = pict.Pict();
        if (HGLOBAL block = blockOf(&mfp, sizeof mfp)) {
            pict.Release();
            if (!clip.SetClipboardData(CF_METAFILEPICT, block)) {
                DeleteMetaFile(mfp.hMF);
                GlobalFree(block);
            }
        }
    }
    if (palette)
        if (HPALETTE copy = paletteCopy(*palette); copy && !clip.SetClipboardData(CF_PALETTE, copy))
            DeleteObject(copy);
    if (HGLOBAL block = blockOf(dib.Data(), dib.BlockSize()); block && !clip.SetClipboardData(CF_DIB, block))
        GlobalFree(block);
}

// --- printing

void TMyScreen::print() {
    // The queue runs during the print dialog and the job: a print command
    // arriving meanwhile must not replace the printer of the job in hand.
    if (printing || (!printable && !helpWindow))
        return;
    auto* app = dynamic_cast<TMainApplication*>(GetApplicationObject());
    if (!app)
        return;
    getPrnDib();
    delete app->Printer;
    app->Printer = new TPrinter(app);
    TMyWindow* printed = helpWindow ? static_cast<TMyWindow*>(helpWindow) : this;
    // Neither the page (the stage waits) nor its help window (the toggle
    // waits) goes while the job runs.
    printing = printed->printing = 1;
    {
        TMyPrintOut job(app->Printer, " ", printed, 0);
        app->Printer->Print(Parent, job, true);
    }
    printing = printed->printing = 0;
    delete app->Printer;
    app->Printer = nullptr;
    {
        TScreenDC screen;
        printed->reFormat(screen, 0);
    }
    if (helpWindow)
        helpWindow->Invalidate(true);
    else
        InvalidateText();
    delPrnDib();
    if (auto* stage = dynamic_cast<TMyMainWindow*>(Parent))
        stage->resumePageChange();
}

// --- stream and text form

void TMyScreen::Read(ipstream& is, std::uint32_t) {
    clearScreen();
    readMyWindowBase(is);
    if (!is.good())
        return;
    menuName = readNameText(is);
    startPopup = readNameText(is);
}

void TMyScreen::readScreenBase(ipstream& is) {
    if (is.getVersion() != 0)
        is.readWord32();
    TMyScreen::Read(is, 1);
}

void TMyScreen::writeScreenBase(opstream& os) const {
    os.writeWord32(1);
    TMyScreen::Write(os);
}

void TMyScreen::Write(opstream& os) const {
    writeMyWindowBase(os);
    writeNameText(os, menuName);
    writeNameText(os, startPopup);
}

int TMyScreen::getParam(TMyScreen* s, const char* name, const char* text, int& pos, TWindow* parent) {
    if (int bad = TMyWindow::getParam(s, name, text, pos, parent))
        return bad;
    int error = 0;
    s->menuName = textOf(getParStr(text, pos, error));
    if (error)
        return error;
    s->startPopup = textOf(getParStr(text, pos, error));
    return error;
}

TMyScreen* TMyScreen::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto s = std::make_unique<TMyScreen>(nullptr);
    if (getParam(s.get(), name, text, pos, parent))
        return nullptr;
    return s.release();
}

#include "screenlib/screens/mainframe.h"

#include "platform/gdi/wingdi.h"
#include "platform/owl/dib.h"
#include "platform/owl/gdiobject.h"
#include "platform/owl/windowdc.h"
#include "platform/rtl/drive.h"
#include "platform/rtl/file.h"
#include "platform/win/cursor.h"
#include "screenlib/base/alphabet.h"
#include "screenlib/base/base.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/mainframe_files.h"

#include <algorithm>
#include <vector>

namespace {

using App = TMainApplication;

constexpr int kMinWidth = 800;
constexpr int kMinHeight = 600;
// The settings file holds one short line; more is never looked at.
constexpr std::size_t kSettingsReadLimit = 4096;
constexpr std::size_t kMessageBlock = 32766;
constexpr std::size_t kMessageLineLimit = 250;

bool postCommand(HWND hwnd, unsigned command) {
    return PostMessage(hwnd, WM_COMMAND, command, 0) != 0;
}

} // namespace

TMainFrameWindow::TMainFrameWindow(const char* title) : TFrameWindow(nullptr, title) {
    {
        TScreenDC dc;
        programState().screen.ScreenWhidth = static_cast<std::int16_t>(dc.GetDeviceCaps(HORZRES));
        programState().screen.ScreenHight = static_cast<std::int16_t>(dc.GetDeviceCaps(VERTRES));
        programState().screen.ScreenBitPalette = static_cast<std::int16_t>(dc.GetDeviceCaps(BITSPIXEL));
    }
    Attr.Style = WS_POPUP | WS_VISIBLE;
    Attr.X = 0;
    Attr.Y = 0;
    Attr.W = programState().screen.ScreenWhidth;
    Attr.H = programState().screen.ScreenHight;
    // The screen under the frame stays as it is until something is drawn.
    SetBkgndColor(kBkgndNone);
}

TMainFrameWindow::~TMainFrameWindow() {
    Destroy();
    stage = nullptr;
    // The frame ends the alphabet, the balloon look and the object base that
    // start-up made; the application owns the rest of the state.
    ProgramState& st = programState();
    st.releaseAlphabet();
    st.releaseBallonParam();
    st.releaseBase();
    firstVideo = nullptr;
    introWindow = nullptr;
    delete secondVideo;
    secondVideo = nullptr;
}

void TMainFrameWindow::SetupWindow() {
    TFrameWindow::SetupWindow();
    postCommand(HWindow, CM_STARTUP);
}

bool TMainFrameWindow::PreProcessMsg(MSG& msg) {
    if (TFrameWindow::PreProcessMsg(msg))
        return true;
    if (msg.message != WM_COMMAND)
        return false;
    switch (msg.wParam) {
    case CM_STARTUP:
        Startup();
        return true;
    case CM_QUIT:
        Quit();
        return true;
    case CM_VIDEO_END:
    case CM_INTRO_DONE:
    case CM_INTRO_PLAY:
    case CM_INTRO_SKIP:
    case CM_START_INTRO:
        // The video chain, the intro page and the stage come with the
        // object base; until then these commands have nothing to do.
        return true;
    default:
        return false;
    }
}

void TMainFrameWindow::Fail(int n) {
    programState().error.FlagError = 1;
    programState().error.TitleError = 0;
    programState().error.MessError = static_cast<std::int16_t>(n);
    programState().error.ButError = 1;
    // One failure ends the program: a second quit would show a second box.
    if (!quitPosted_)
        quitPosted_ = postCommand(HWindow, CM_QUIT);
}

void TMainFrameWindow::Startup() {
    platform::win::WaitCursor hourglass;
    if (programState().screen.ScreenWhidth < kMinWidth || programState().screen.ScreenHight < kMinHeight) {
        Fail(2);
        return;
    }
    programState().folders.baseDir = programState().folders.prgDir;
    programState().folders.cdDir = programState().folders.prgDir;
    ReadSettings();
    if (programState().folders.cdDir.empty() || programState().folders.cdDir.back() != '\\')
        programState().folders.cdDir += '\\';

    // The data folder must start with an upper-case letter of a mapped drive.
    const int remembered = platform::rtl::getDisk();
    const int wanted = static_cast<unsigned char>(programState().folders.cdDir[0]) - 'A';
    platform::rtl::setDisk(wanted);
    const bool driveFound = platform::rtl::getDisk() == wanted;
    platform::rtl::setDisk(remembered);
    if (!driveFound) {
        Fail(4);
        return;
    }
    if (!platform::rtl::fileStatus(programState().folders.cdDir + "data\\test")) {
        Fail(3);
        return;
    }
    if (programState().screen.ScreenBitPalette == 8) {
        CreatePalette(programState().palettes.personPalette,
                      (programState().folders.cdDir + "data\\img\\palpers.bmp").c_str());
        CreatePalette(programState().palettes.infoPalette,
                      (programState().folders.cdDir + "data\\img\\palinfo.bmp").c_str());
        CreatePalette(programState().palettes.interPalette,
                      (programState().folders.cdDir + "data\\img\\palintr.bmp").c_str());
    }
    // FIXME: the collation alphabet ("data\alpha") is read here, before the
    // message file, once the object base loading is built.
    LoadMessage((programState().folders.cdDir + "data\\korvelan.msg").c_str());
    if (programState().error.FlagError)
        return;
    // FIXME: the object base, its numbered texts, the balloon look, the stage
    // and the first start-up video follow here; until they exist start-up
    // ends with the message file.
}

void TMainFrameWindow::ReadSettings() {
    auto file = platform::rtl::File::open(programState().folders.prgDir + "korvelan.ini",
                                          platform::rtl::OpenMode::Read);
    if (!file)
        return;
    std::string text(kSettingsReadLimit, '\0');
    auto got = file->read(text.data(), text.size());
    if (!got || *got == 0)
        return;
    text.resize(*got);
    std::string folder = settingsDataFolder(text);
    // A key without a usable value keeps the program folder.
    programState().folders.cdDir = folder.empty() ? programState().folders.baseDir : folder;
}

void TMainFrameWindow::CreatePalette(std::unique_ptr<TPalette>& palette, const char* fileName) {
    if (!fileName || !*fileName)
        return;
    std::vector<unsigned char> block(sizeof(LOGPALETTE) + 255 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    PALETTEENTRY* e = lp->palPalEntry;
    std::fill(e, e + 256, PALETTEENTRY{0, 0, 0, 0});

    PALETTEENTRY stock[20] = {};
    GetPaletteEntries(static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), 0, 20, stock);
    std::copy(stock, stock + 10, e);
    std::copy(stock + 10, stock + 20, e + 246);

    TDib dib(fileName);
    if (dib.IsOK() && dib.NumColors() > 0 && dib.NumColors() <= 256) {
        const RGBQUAD* colors = dib.GetColors();
        const int n = std::min(dib.NumColors(), 236);
        for (int i = 0; i < n; ++i)
            e[10 + i] = PALETTEENTRY{colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue, 0};
    }
    for (int i = 0; i < 256; ++i)
        e[i].peFlags = 0;

    auto made = std::make_unique<TPalette>(lp);
    if (programState().palettes.sysPalette == palette.get())
        programState().palettes.sysPalette = nullptr;
    palette = std::move(made);
}

void TMainFrameWindow::LoadMessage(const char* fileName) {
    auto file = platform::rtl::File::open(fileName ? fileName : "", platform::rtl::OpenMode::Read);
    if (!file) {
        Fail(4);
        return;
    }
    int count = -1; // until the count line is read
    int next = 0;
    int end = 0;
    MessageLineSplitter lines(kMessageLineLimit, [&](const std::string& line) {
        if (count < 0) {
            count = messageCount(line);
            if (count <= 0)
                return false;
            // The list stays within 16 bits: a larger count is cut to the room left.
            count = std::min(count, 32767 - static_cast<int>(programState().messages.numbMess()));
            next = programState().messages.numbMess();
            if (count <= 0 || !programState().messages.GrowMessages(count))
                return false;
            end = next + count;
            return true;
        }
        programState().messages.SetMessage(next++, line.c_str());
        return next < end;
    });
    std::string buffer(kMessageBlock, '\0');
    for (;;) {
        auto got = file->read(buffer.data(), buffer.size());
        if (!got || *got == 0)
            break;
        if (!lines.feed(std::string_view(buffer.data(), *got)))
            return;
    }
    lines.finish();
}

void TMainFrameWindow::Quit() {
    if (stage && stage->HWindow)
        ::PostMessage(stage->HWindow, WM_COMMAND, CM_GOTO_SCREEN, 0);
    ::PostMessage(HWindow, WM_QUIT, 0, 0);
}

void TMainFrameWindow::EvSize(uint sizeType, TSize& size) {
    TFrameWindow::EvSize(sizeType, size);
    if (size.cx < kMinWidth || size.cy < kMinHeight) {
        Fail(2);
        return;
    }
    MoveWindow(0, 0, size.cx, size.cy, true);
    if (stage && stage->HWindow) {
        TRect r = stage->GetWindowRect();
        const int w = r.Width(), h = r.Height();
        stage->MoveWindow((size.cx - w) / 2, (size.cy - h) / 2, w, h, true);
    }
}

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
#include "screenlib/base/mcisound.h"
#include "screenlib/screens/balloon.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/mainframe_files.h"
#include "screenlib/screens/myaviwindow.h"
#include "screenlib/screens/myintro.h"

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
// A shorter object base file holds no base.
constexpr std::uint64_t kMinBaseFile = 50;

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
    // Once shown the stage is a child and goes with the children; a stage
    // that was read but never shown (the program ended first) is ours.
    if (stage && stage->GetParentO() != this)
        delete stage;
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
        VideoEnded();
        return true;
    case CM_INTRO_DONE:
        ShowStage();
        return true;
    case CM_INTRO_PLAY:
        postCommand(HWindow, CM_START_INTRO);
        return true;
    case CM_INTRO_SKIP:
        postCommand(HWindow, CM_INTRO_DONE);
        return true;
    case CM_START_INTRO:
        StartIntro();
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
    const std::string alpha = programState().folders.cdDir + "data\\alpha";
    if (!platform::rtl::fileStatus(alpha)) {
        Fail(3);
        return;
    }
    programState().ATable = std::make_unique<TAlphabetical>(alpha.c_str());
    LoadMessage((programState().folders.cdDir + "data\\korvelan.msg").c_str());
    if (programState().error.FlagError)
        return;
    if (LoadBase())
        StartFirstVideo();
}

bool TMainFrameWindow::LoadBase() {
    ProgramState& st = programState();
    const std::string file = st.folders.baseDir + "data\\base\\korvelan.db";
    if (auto status = platform::rtl::fileStatus(file);
        status && status->isFile && status->size >= kMinBaseFile)
        st.BASE = TBase::readBase(file.c_str(), st.folders.baseDir.c_str());
    if (!st.BASE) {
        Fail(3);
        return false;
    }
    st.BASE->loadCmt();
    // Objects of another class count as missing; getObjectAs deletes them.
    st.BALLONP = st.BASE->getObjectAs<TMyBallonParam>("ABALLP");
    stage = st.BASE->getObjectAs<TMyWindow>("MAINW").release();
    if (!stage) {
        Fail(3);
        return false;
    }
    return true;
}

namespace {

// Places the window centred in the frame's client area.
void centre(TWindow& w, const TRect& client) {
    w.Attr.X = (client.Width() - w.Attr.W) / 2;
    w.Attr.Y = (client.Height() - w.Attr.H) / 2;
}

} // namespace

void TMainFrameWindow::StartFirstVideo() {
    Sound& sound = programState().sound;
    firstVideo = programState().BASE->getObjectAs<TMyAviWindow>("AVITRELB").release();
    if (!firstVideo) {
        postCommand(HWindow, CM_VIDEO_END);
        return;
    }
    SetBkgndColor(RGB(0, 0, 0));
    centre(*firstVideo, GetClientRect());
    firstVideo->SetParent(this);
    firstVideo->Create();
    if (firstVideo->zoomPlay()) {
        sound.fPresentVideo = 1;
    } else {
        postCommand(HWindow, CM_VIDEO_END);
        sound.fPresentVideo = 0;
    }
}

void TMainFrameWindow::VideoEnded() {
    platform::win::WaitCursor hourglass;
    ProgramState& st = programState();
    if (firstVideo) {
        delete firstVideo;
        firstVideo = nullptr;
        if (!st.sound.fPresentVideo) {
            postCommand(HWindow, CM_INTRO_DONE);
            return;
        }
        secondVideo = st.BASE ? st.BASE->getObjectAs<TMyAviWindow>("AVIGLENS").release() : nullptr;
        if (!secondVideo) {
            postCommand(HWindow, CM_START_INTRO);
            return;
        }
        secondVideo->clickEnds = 1;
        centre(*secondVideo, GetClientRect());
        secondVideo->SetParent(this);
        secondVideo->Create();
        if (!secondVideo->play())
            postCommand(HWindow, CM_START_INTRO);
        return;
    }
    if (secondVideo) {
        // A click on the second clip skips the intro page too.
        postCommand(HWindow, secondVideo->endedByClick ? CM_INTRO_DONE : CM_START_INTRO);
        delete secondVideo;
        secondVideo = nullptr;
        return;
    }
    postCommand(HWindow, CM_INTRO_DONE);
}

void TMainFrameWindow::StartIntro() {
    platform::win::WaitCursor hourglass;
    ProgramState& st = programState();
    if (!introWindow && st.sound.fPresentVideo && st.BASE) {
        introWindow = st.BASE->getObjectAs<TMyIntroWindow>("INTRO").release();
        if (introWindow) {
            // It plays its clip and posts 24182 when done.
            introWindow->SetParent(this);
            introWindow->Create();
            return;
        }
    }
    postCommand(HWindow, CM_INTRO_DONE);
}

void TMainFrameWindow::ShowStage() {
    if (introWindow) {
        delete introWindow;
        introWindow = nullptr;
    }
    if (!stage)
        return;
    // A later 24182 (the intro page played again, a skip button) finds the
    // stage shown with its page: it is only raised again.
    if (!stage->HWindow) {
        const TRect client = GetClientRect();
        if (stage->Attr.W < client.Width())
            stage->Attr.X = (client.Width() - stage->Attr.W) / 2;
        if (stage->Attr.H < client.Height())
            stage->Attr.Y = (client.Height() - stage->Attr.H) / 2;
        stage->SetParent(this);
        SetBkgndColor(RGB(0, 0, 0));
        stage->Create();
    }
    stage->BringWindowToTop();
    stage->SetFocus();
    stage->Invalidate(true);
    Invalidate(true);

    Sound& sound = programState().sound;
    if (sound.mainFoneMusic)
        return;
    const std::string path = programState().folders.cdDir + "data\\sound\\fone.wav";
    sound.mainFoneMusic = std::make_unique<TMyMCISound>(stage, path.c_str());
    sound.mainFoneMusic->flagResume = 1;
    sound.fPresentSound = 1;
    if (sound.mainFoneMusic->play()) {
        sound.fPresentSound = 1;
        sound.flagSound = 1;
        sound.FMLastPos = 0;
    } else {
        // No sound for the rest of the run.
        sound.fPresentSound = 0;
        sound.flagSound = 0;
    }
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

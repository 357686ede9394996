/*
 * Defines the program-wide static state and the code that sets it up, changes it and releases it
 * with the application object. Messages live in an array that GrowMessages extends with empty
 * slots, SetMessage fills and Message reads, so a slot must exist before a text can be stored in
 * it. SetSysPalette puts the borrowed sysPalette on the screen, going through ClearSysPalette
 * first. The destructor frees the owned texts, music and palettes while the frame still exists.
 */
#include "screenlib/base/mainapp.h"

#include "platform/gdi/wingdi.h"
#include "platform/owl/gdiobject.h"
#include "platform/owl/printer.h"
#include "platform/win/paint.h"
#include "screenlib/base/mcisound.h"
#include "screenlib/screens/mainframe.h"

#include <cstring>
#include <limits>
#include <vector>

std::int16_t TMainApplication::FlagError = 0;
std::int16_t TMainApplication::TitleError = 0;
std::int16_t TMainApplication::MessError = 0;
std::int16_t TMainApplication::ButError = 0;
std::int16_t TMainApplication::ScreenWhidth = 0;
std::int16_t TMainApplication::ScreenHight = 0;
std::int16_t TMainApplication::ScreenBitPalette = 0;
std::int16_t TMainApplication::numbMess = 0;
char** TMainApplication::MessList = nullptr;
std::string TMainApplication::prgDir;
std::string TMainApplication::baseDir;
std::string TMainApplication::cdDir;
std::uint16_t TMainApplication::MousCursor = 0;
std::int16_t TMainApplication::LastNumbTimer = 100;
std::int16_t TMainApplication::LmouseDown = 0;
std::int16_t TMainApplication::RmouseDown = 0;
char* TMainApplication::NameInfObj = nullptr;
char* TMainApplication::NameHTopic = nullptr;
TAlphabetical* TMainApplication::ATable = nullptr;
TBase* TMainApplication::BASE = nullptr;
TMyButton* TMainApplication::selButton = nullptr;
TMyBallonWindow* TMainApplication::mBallon = nullptr;
TMyBallonParam* TMainApplication::BALLONP = nullptr;
std::int16_t TMainApplication::flagDelScreen = 1;
std::int16_t TMainApplication::fPresentVideo = 0;
std::int16_t TMainApplication::fPresentSound = 0;
std::int16_t TMainApplication::flagSound = 1;
std::uint32_t TMainApplication::FMLastPos = 0;
TMyMCISound* TMainApplication::mainFoneMusic = nullptr;
TMyMapWindow* TMainApplication::MapWindow = nullptr;
TPalette* TMainApplication::sysPalette = nullptr;
TPalette* TMainApplication::interPalette = nullptr;
TPalette* TMainApplication::infoPalette = nullptr;
TPalette* TMainApplication::personPalette = nullptr;
char* TMainApplication::lastNameButtonObject = nullptr;

namespace {

template <typename T> void deleteAndClear(T*& p) {
    delete p;
    p = nullptr;
}

void freeText(char*& p) {
    delete[] p;
    p = nullptr;
}

} // namespace

// The fields are static, so building the object resets shared state. Only the values listed here
// are reset; the others, such as flagSound at 1, keep what they held.
TMainApplication::TMainApplication() : TApplication("") {
    numbMess = 0;
    ScreenWhidth = 0;
    ScreenHight = 0;
    ScreenBitPalette = 0;
    FlagError = 0;
    MessList = nullptr;
    baseDir.clear();
    cdDir.clear();
    prgDir.clear();
}

TMainApplication::~TMainApplication() {
    deleteAndClear(Printer);
    if (MessList) {
        // The texts and the array holding them are separate new[] blocks, so both levels are
        // released. A null entry passes through delete[] without effect.
        for (int i = 0; i < numbMess; ++i)
            freeText(MessList[i]);
        delete[] MessList;
        MessList = nullptr;
    }
    numbMess = 0;
    baseDir.clear();
    cdDir.clear();
    prgDir.clear();
    freeText(NameHTopic);
    freeText(NameInfObj);
    deleteAndClear(mainFoneMusic);
    // This pointer only borrows one of the palettes deleted below, so it is nulled and not
    // deleted; deleting it too would free the same object twice.
    sysPalette = nullptr;
    deleteAndClear(interPalette);
    deleteAndClear(infoPalette);
    deleteAndClear(personPalette);
    freeText(lastNameButtonObject);
    // The base class then deletes the main window (the frame).
}

void TMainApplication::InitMainWindow() {
    auto* frame = new TMainFrameWindow(" ");
    frame->EnableKBHandler();
    SetMainWindow(frame);
}

void TMainApplication::ClearSysPalette() {
    // LOGPALETTE already contains one PALETTEENTRY, so 255 more make room for 256.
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
    // The black palette must be out of the DC before it is deleted.
    SelectPalette(dc, old, FALSE);
    DeleteObject(black);
    ReleaseDC(nullptr, dc);
}

void TMainApplication::SetSysPalette() {
    // Leaving before ClearSysPalette matters: with no palette to realise afterwards, the screen
    // would be left with the black entries.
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

const char* TMainApplication::Message(int n) {
    if (!MessList || n < 0 || n >= numbMess)
        return nullptr;
    return MessList[n];
}

bool TMainApplication::GrowMessages(int count) {
    if (count <= 0)
        return true;
    // Keeps the total within the 16-bit numbMess: with 6 entries, a count of 32761 is accepted and
    // 32762 refused, leaving the list untouched.
    if (count > std::numeric_limits<std::int16_t>::max() - numbMess)
        return false;
    const int total = numbMess + count;
    // The trailing parentheses null every slot, so new entries read as missing and can be passed
    // to freeText.
    char** list = new char*[total]();
    for (int i = 0; i < numbMess; ++i)
        list[i] = MessList[i];
    // Only the old pointer array goes. The texts move over by address, so pointers obtained from
    // Message stay valid.
    delete[] MessList;
    MessList = list;
    numbMess = static_cast<std::int16_t>(total);
    return true;
}

void TMainApplication::SetMessage(int n, const char* text) {
    if (!MessList || n < 0 || n >= numbMess)
        return;
    // The old text is freed before the new one is copied, so text must not point into entry n
    // itself.
    freeText(MessList[n]);
    if (text) {
        const std::size_t len = std::strlen(text);
        MessList[n] = new char[len + 1];
        std::memcpy(MessList[n], text, len + 1);
    }
}

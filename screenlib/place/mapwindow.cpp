#include "screenlib/place/mapwindow.h"

#include "platform/win/cursor.h"
#include "platform/win/msg.h"
#include "screenlib/base/atlas.h"
#include "screenlib/base/base.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/parser.h"
#include "screenlib/base/programstate.h"
#include "screenlib/place/choicedialog.h"

#include <cmath>
#include <cstdio>

namespace {

// Cursor resources of the program: the arrow and the pointing hand.
constexpr std::uint16_t kArrowCursor = 1;
constexpr std::uint16_t kHandCursor = 2;

constexpr int kLongitudeLimit = 10799;
constexpr int kLatitudeLimit = 90 * 60;

int truncated(double v) {
    return static_cast<int>(std::trunc(v));
}

std::int16_t limited(int v, int limit) {
    return static_cast<std::int16_t>(v > limit ? limit : v < -limit ? -limit : v);
}

// "%d° %d` X" with the magnitudes of degrees and minutes; the degree sign
// is the Windows-1252 byte 0xB0.
std::string angleText(int v, char positive, char negative) {
    const int d = v / 60, m = v % 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d\xB0 %d` %c", std::abs(d), std::abs(m), v < 0 ? negative : positive);
    return buf;
}

} // namespace

TMapPosition mapPosition(int mapNumber, const TPoint& p) {
    int longit, latit;
    if (mapNumber == 1) {
        longit = 10284 - truncated(p.x * 27.4525);
        latit = 5216 - truncated((p.y + 4) * 19.4644444444444);
    } else {
        longit = 1513 - truncated((p.x - 36) * 5.51625);
        latit = 4532 - truncated((p.y + 50) * 4.6633333333333);
    }
    return {limited(latit, kLatitudeLimit), limited(longit, kLongitudeLimit)};
}

std::string latitudeText(int v) {
    return angleText(v, 'N', 'S');
}

std::string longitudeText(int v) {
    return angleText(v, 'W', 'E');
}

TMyMapWindow::TMyMapWindow(TWindow* parent, const char* title, TModule* module)
    : TMyWindow(parent, title, module) {}

TMyMapWindow::~TMyMapWindow() {
    if (programState().hot.MapWindow == this)
        programState().hot.MapWindow = nullptr;
    Destroy();
}

const char* TMyMapWindow::pickedName() const {
    return cityListWindow && pickedRow >= 1 ? cityListWindow->nameAt(pickedRow - 1) : nullptr;
}

void TMyMapWindow::SetupWindow() {
    TMyWindow::SetupWindow();
    if (const TBase* base = programState().BASE.get()) {
        lands = base->landList();
        cities = base->cityList();
    }
    pickedZone = 0;
}

void TMyMapWindow::SetChildData() {
    TBase* base = programState().BASE.get();
    if (!base)
        return;
    auto take = [this](auto object, auto*& field) {
        if (!object)
            return;
        delete field;
        field = object.release();
        field->SetParent(this);
        field->Create();
    };
    take(base->getObjectAs<TMyMapListWindow>(cityListName.c_str()), cityListWindow);
    take(base->getObjectAs<TMyMapTableWindow>(readOutName.c_str()), readOut);
    focusList();
}

void TMyMapWindow::focusList() {
    if (cityListWindow && cityListWindow->HWindow)
        cityListWindow->SetFocus();
}

void TMyMapWindow::EvMouseMove(uint keys, TPoint& p) {
    TMyWindow::EvMouseMove(keys, p);
    if (okDialog)
        return;
    if (landUnder == kDetailMapLand) {
        mapCursor = 2;
        setCursorId(kHandCursor);
    } else if (mapCursor != 1) {
        mapCursor = 1;
        setCursorId(kArrowCursor);
    }
    readPoint(p);
}

void TMyMapWindow::readPoint(const TPoint& p) {
    if (!readOut)
        return;
    const TMapPosition at = mapPosition(mapNumber, p);
    latit = at.latit;
    longit = at.longit;
    readOut->setLatit(latit);
    readOut->setLongit(longit);
    if (!lands)
        return;
    int zone = zoneUnder;
    const int r = lands->getLandFromPos(p, mapNumber, zone);
    zoneUnder = static_cast<std::int16_t>(zone);
    landUnder = static_cast<std::int16_t>(r > 0 ? r - 1 : 0);
    readOut->setLand(landUnder);
}

void TMyMapWindow::EvLButtonUp(uint keys, TPoint& p) {
    TMyWindow::EvLButtonUp(keys, p);
    if (okDialog)
        return;
    // The point released on: a map made under a still mouse (the second
    // click of a double click that opened it) has seen no move.
    readPoint(p);
    pickedZone = zoneUnder;
    // A point pick names no city of the list.
    pickedRow = 0;
    if (landUnder == kDetailMapLand)
        PostMessage(WM_COMMAND, CM_DETAIL_MAP, 0);
    else if (Parent)
        Parent->PostMessage(WM_COMMAND, CM_MAP_DONE, 0);
}

void TMyMapWindow::EvRButtonDown(uint keys, TPoint& p) {
    platform::win::WaitCursor wait;
    TMyWindow::EvRButtonDown(keys, p);
    if (okDialog)
        return;
    // The zone goes with the cities listed: a right click that lists none
    // (the sea, a land without cities) leaves both as they were.
    if (cityListWindow && cities && landUnder && programState().BASE) {
        const int first = cities->getNumObject(landUnder);
        int n = 0;
        if (first != -1)
            for (const TCity* c = cities->getObject(first); c && c->land == landUnder && n < 0x7FFF;
                 c = cities->getObject(first + n))
                ++n;
        if (n > 0 && cityListWindow->ClearData(static_cast<std::int16_t>(n))) {
            pickedZone = zoneUnder;
            cityListWindow->SetLand(landUnder);
            for (int i = 0; i < n; ++i) {
                const TCity* c = cities->getObject(first + i);
                cityListWindow->latits[i] = c->latit;
                cityListWindow->longits[i] = c->longit;
                cityListWindow->names[i] = atlasName(c->nameCmt);
            }
            cityListWindow->EnableMenu();
            cityListWindow->testMenuButton();
            cityListWindow->Invalidate(false);
        }
    }
    focusList();
}

bool TMyMapWindow::PreProcessMsg(MSG& msg) {
    if (TMyWindow::PreProcessMsg(msg))
        return true;
    if (msg.message != WM_COMMAND)
        return false;
    switch (msg.wParam) {
    case CM_MAP_DONE:
        return true;
    case CM_DETAIL_MAP:
        if (!okDialog) {
            if (Parent)
                Parent->PostMessage(WM_COMMAND, CM_DETAIL_MAP, 0);
            focusList();
        }
        return true;
    case CM_MAP_CITY_OK:
        if (Parent)
            Parent->PostMessage(WM_COMMAND, CM_MAP_DONE, 0);
        return true;
    case CM_MAP_CITY_CANCEL:
        closeConfirmation();
        return true;
    case CM_MAP_CITY_PICKED:
        openConfirmation();
        return true;
    default:
        return false;
    }
}

void TMyMapWindow::openConfirmation() {
    TBase* base = programState().BASE.get();
    if (okDialog || !base)
        return;
    okDialog = base->getObjectAs<TMyMapOkDialog>(kConfirmPanelName).release();
    if (!okDialog)
        return;
    const ScreenMetrics& screen = programState().screen;
    okDialog->Attr.X = (screen.ScreenWhidth - okDialog->Attr.W) / 2;
    okDialog->Attr.Y = (screen.ScreenHight - okDialog->Attr.H) / 2;
    okDialog->SetParent(this);
    okDialog->Create();
    okDialog->SetFocus();
    okDialog->SetActiveWindow();
    okDialog->setLatit(latit);
    okDialog->setLongit(longit);
    if (cityListWindow) {
        cityListWindow->confirmOpen = 1;
        if (pickedRow >= 1 && pickedRow <= cityListWindow->count)
            okDialog->setCity(cityListWindow->nameAt(pickedRow - 1));
    }
}

void TMyMapWindow::closeConfirmation() {
    delete okDialog;
    okDialog = nullptr;
    // The city was not taken: a later point pick must not carry its name.
    pickedRow = 0;
    if (cityListWindow)
        cityListWindow->confirmOpen = 0;
    focusList();
}

void TMyMapWindow::Read(ipstream& is, std::uint32_t) {
    cityListWindow = nullptr;
    readOut = nullptr;
    okDialog = nullptr;
    lands = nullptr;
    cities = nullptr;
    latit = longit = landUnder = zoneUnder = pickedZone = pickedRow = mapCursor = 0;
    readMyWindowBase(is);
    mapNumber = readShort32(is);
    cityListName = readNameText(is);
    readOutName = readNameText(is);
}

void TMyMapWindow::Write(opstream& os) const {
    writeMyWindowBase(os);
    writeShort32(os, mapNumber);
    writeNameText(os, cityListName);
    writeNameText(os, readOutName);
}

TMyMapWindow* TMyMapWindow::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto w = std::make_unique<TMyMapWindow>(nullptr);
    if (getParam(w.get(), name, text, pos, parent))
        return nullptr;
    int error = 0;
    w->mapNumber = getParInt(text, pos, error);
    if (error)
        return nullptr;
    w->cityListName = textOf(getParStr(text, pos, error));
    if (error)
        return nullptr;
    w->readOutName = textOf(getParStr(text, pos, error));
    return error ? nullptr : w.release();
}

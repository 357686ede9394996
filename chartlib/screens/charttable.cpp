#include "chartlib/screens/charttable.h"

#include "chartlib/engine/chart.h"
#include "chartlib/screens/glyphmenu.h"
#include "platform/win/msg.h"
#include "screenlib/base/base.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/parser.h"
#include "screenlib/base/programstate.h"
#include "screenlib/screens/mybutton.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/textlabel.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr int kAscendantRow = 10; // then the Midheaven and the node
constexpr int kNodeObject = 16;
constexpr int kCuspsPerMenu = 6;
constexpr int kLastHour = 24;

bool inRange(int v, int size) {
    return v >= 0 && v < size;
}

// The numbered text n of the base, or null.
const char* comment(int n) {
    return programState().BASE ? programState().BASE->getComment(static_cast<std::uint16_t>(n)) : nullptr;
}

// Hour 0 shows as 0 h 1 min, hour 24 as 23 h 59 min, any other as h 0 min.
std::pair<int, int> shownTime(int hour) {
    if (hour == 0)
        return {0, 1};
    if (hour == kLastHour)
        return {23, 59};
    return {hour, 0};
}

} // namespace

// --- shared

TMyChartTable::~TMyChartTable() {
    Destroy();
}

void TMyChartTable::Read(ipstream& is, std::uint32_t) {
    const auto slots = menuSlots();
    for (auto& [name, menu] : slots) {
        name->clear();
        *menu = nullptr;
    }
    readGetBgBase(is);
    for (auto& [name, menu] : slots)
        if (is.good())
            *name = readNameText(is);
}

void TMyChartTable::Write(opstream& os) const {
    writeGetBgBase(os);
    for (const auto& [name, menu] : const_cast<TMyChartTable*>(this)->menuSlots())
        writeNameText(os, *name);
}

int TMyChartTable::importTable(TMyChartTable* t, const char* name, const char* text, int& pos,
                               TWindow* parent) {
    if (int e = getParam(t, name, text, pos, parent))
        return e;
    int error = 0;
    for (auto& [menuName, menu] : t->menuSlots()) {
        *menuName = textOf(getParStr(text, pos, error));
        if (error)
            return error;
    }
    return 0;
}

void TMyChartTable::SetChildData() {
    for (auto& [name, menu] : menuSlots())
        *menu = loadGlyphMenu(this, *name);
}

void TMyChartTable::EvLButtonDown(uint, TPoint&) {
    if (Parent)
        Parent->PostMessage(WM_COMMAND, CM_DISMISS_POPUP_HELP, 0);
}

void TMyChartTable::setChildText(std::int16_t id, const char* text) {
    for (TWindow* c : Children())
        if (auto* label = dynamic_cast<TMyStaticTextWindow*>(c); label && label->textId == id) {
            label->setText(text);
            return;
        }
}

void TMyChartTable::addGlyphAt(TMyMenu* menu, const char* name, int y, int x) {
    TMyButton* b = buildGlyph(name);
    if (!b)
        return;
    if (x >= 0)
        b->Attr.X = x;
    b->Attr.Y = y;
    addGlyph(menu, b);
}

void TMyChartTable::showPosition(TMyMenu* menu, std::int16_t sign, std::int16_t degree, std::int16_t minute,
                                 std::int16_t degreeSlot, std::int16_t minuteSlot, int row) {
    if (sign == 0)
        return;
    setChildText(degreeSlot, std::to_string(degree).c_str());
    setChildText(minuteSlot, std::to_string(minute).c_str());
    if (inRange(sign, SignTableSize))
        addGlyphAt(menu, TableSignGlyphNames[static_cast<std::size_t>(sign)],
                   TableRowY[static_cast<std::size_t>(row)]);
}

void TMyChartTable::showPlanets(TMyMenu* menu) {
    menu->removeButtons();
    for (int p = 0; p < PlanetCount; ++p) {
        short s, d, m;
        getObjectSignPos(static_cast<short>(p + 1), &s, &d, &m);
        showPosition(menu, s, d, m, static_cast<std::int16_t>(ID_PLANET_DEG + p),
                     static_cast<std::int16_t>(ID_PLANET_MIN + p), p);
    }
}

// --- the personal table

TMyPersTableWindow::TMyPersTableWindow(TWindow* parent, const char* title, TModule* module)
    : TMyChartTable(parent, title, module) {}

TMyPersTableWindow::~TMyPersTableWindow() {
    Destroy();
}

std::vector<std::pair<std::string*, TMyMenu**>> TMyPersTableWindow::menuSlots() {
    return {{&planetMenuName, &planetMenu},
            {&aspectMenuName, &aspectMenu},
            {&cuspMenuName, &cuspMenu},
            {&cusp2MenuName, &cusp2Menu},
            {&angleAspectMenuName, &angleAspectMenu}};
}

void TMyPersTableWindow::clearPointers() {
    aspectKind = aspectFirst = aspectSecond = nullptr;
    angleAspectKind = angleAspectAngle = angleAspectPlanet = nullptr;
    angleAspectCount = 0;
}

void TMyPersTableWindow::Read(ipstream& is, std::uint32_t version) {
    clearPointers();
    TMyChartTable::Read(is, version);
}

TMyPersTableWindow* TMyPersTableWindow::import(const char* name, const char* text, int& pos,
                                               TWindow* parent) {
    auto t = std::make_unique<TMyPersTableWindow>(nullptr);
    if (importTable(t.get(), name, text, pos, parent))
        return nullptr;
    return t.release();
}

void TMyPersTableWindow::showCusps(TMyMenu* menu, int firstCusp, std::int16_t degreeSlot,
                                   std::int16_t minuteSlot) {
    menu->removeButtons();
    for (int c = 0; c < kCuspsPerMenu; ++c) {
        short s, d, m;
        getCuspSignPos(static_cast<short>(firstCusp + c), &s, &d, &m);
        showPosition(menu, s, d, m, static_cast<std::int16_t>(degreeSlot + c),
                     static_cast<std::int16_t>(minuteSlot + c), c);
    }
}

void TMyPersTableWindow::Calculate(std::int16_t count) {
    if (!programState().BASE)
        return;
    if (planetMenu) {
        showPlanets(planetMenu);
        short s, d, m;
        getCuspSignPos(1, &s, &d, &m);
        showPosition(planetMenu, s, d, m, ID_ANGLE_DEG, ID_ANGLE_MIN, kAscendantRow);
        getCuspSignPos(10, &s, &d, &m);
        showPosition(planetMenu, s, d, m, ID_ANGLE_DEG + 1, ID_ANGLE_MIN + 1, kAscendantRow + 1);
        getObjectSignPos(kNodeObject, &s, &d, &m);
        showPosition(planetMenu, s, d, m, ID_ANGLE_DEG + 2, ID_ANGLE_MIN + 2, kAscendantRow + 2);
    }
    if (aspectMenu) {
        aspectMenu->removeButtons();
        // The grid has a row per first planet and a column per second
        // planet, shifted by one: the triangle of pairs fits in 9 columns.
        for (int i = 0; aspectKind && aspectFirst && aspectSecond && i < count; ++i)
            if (inRange(aspectKind[i], AspectCount) && inRange(aspectFirst[i], PlanetCount) &&
                inRange(aspectSecond[i] - 1, PlanetCount))
                addGlyphAt(aspectMenu, AspectGlyphNames[static_cast<std::size_t>(aspectKind[i])],
                           TableRowY[static_cast<std::size_t>(aspectFirst[i])],
                           TableColumnX[static_cast<std::size_t>(aspectSecond[i] - 1)]);
    }
    if (angleAspectMenu) {
        angleAspectMenu->removeButtons();
        for (int i = 0; angleAspectKind && angleAspectAngle && angleAspectPlanet && i < angleAspectCount;
             ++i) {
            if (!inRange(angleAspectKind[i], AspectCount) || !inRange(angleAspectPlanet[i], PlanetCount))
                continue;
            const int row = angleAspectAngle[i] == 0 ? 0 : angleAspectAngle[i] == 1 ? 1 : 2;
            addGlyphAt(angleAspectMenu, AspectGlyphNames[static_cast<std::size_t>(angleAspectKind[i])],
                       TableRowY[static_cast<std::size_t>(row)],
                       TableColumnX[static_cast<std::size_t>(angleAspectPlanet[i])]);
        }
    }
    if (cuspMenu)
        showCusps(cuspMenu, 1, ID_CUSP_DEG, ID_CUSP_MIN);
    if (cusp2Menu)
        showCusps(cusp2Menu, 1 + kCuspsPerMenu, ID_CUSP_DEG + kCuspsPerMenu, ID_CUSP_MIN + kCuspsPerMenu);
}

// --- the compatibility table

TMyCompatTableWindow::TMyCompatTableWindow(TWindow* parent, const char* title, TModule* module)
    : TMyChartTable(parent, title, module) {}

TMyCompatTableWindow::~TMyCompatTableWindow() {
    Destroy();
}

std::vector<std::pair<std::string*, TMyMenu**>> TMyCompatTableWindow::menuSlots() {
    return {{&planetMenuName, &planetMenu}, {&aspectMenuName, &aspectMenu}};
}

void TMyCompatTableWindow::Read(ipstream& is, std::uint32_t version) {
    aspectCount = 0;
    aspectKind = aspectFirst = aspectSecond = nullptr;
    TMyChartTable::Read(is, version);
}

TMyCompatTableWindow* TMyCompatTableWindow::import(const char* name, const char* text, int& pos,
                                                   TWindow* parent) {
    auto t = std::make_unique<TMyCompatTableWindow>(nullptr);
    if (importTable(t.get(), name, text, pos, parent))
        return nullptr;
    return t.release();
}

void TMyCompatTableWindow::Calculate() {
    if (!programState().BASE)
        return;
    if (planetMenu)
        showPlanets(planetMenu);
    if (aspectMenu) {
        aspectMenu->removeButtons();
        // Every pair of the two persons' planets: all ten columns.
        for (int i = 0; aspectKind && aspectFirst && aspectSecond && i < aspectCount; ++i)
            if (inRange(aspectKind[i], AspectCount) && inRange(aspectFirst[i], PlanetCount) &&
                inRange(aspectSecond[i], PlanetCount))
                addGlyphAt(aspectMenu, AspectGlyphNames[static_cast<std::size_t>(aspectKind[i])],
                           TableRowY[static_cast<std::size_t>(aspectFirst[i])],
                           TableColumnX[static_cast<std::size_t>(aspectSecond[i])]);
    }
}

// --- the prediction table

TMyPredictTableWindow::TMyPredictTableWindow(TWindow* parent, const char* title, TModule* module)
    : TMyChartTable(parent, title, module) {}

TMyPredictTableWindow::~TMyPredictTableWindow() {
    Destroy();
}

std::vector<std::pair<std::string*, TMyMenu**>> TMyPredictTableWindow::menuSlots() {
    return {{&menuName, &menu}};
}

void TMyPredictTableWindow::Read(ipstream& is, std::uint32_t version) {
    rowCount = 0;
    aspList = transitList = natalList = hourFirst = nullptr;
    hourEnd = nullptr;
    rowTexts = {};
    TMyChartTable::Read(is, version);
}

TMyPredictTableWindow* TMyPredictTableWindow::import(const char* name, const char* text, int& pos,
                                                     TWindow* parent) {
    auto t = std::make_unique<TMyPredictTableWindow>(nullptr);
    if (importTable(t.get(), name, text, pos, parent))
        return nullptr;
    return t.release();
}

void TMyPredictTableWindow::Calculate() {
    if (!programState().BASE || !menu)
        return;
    for (int r = 0; r < kRows; ++r) {
        rowTexts[static_cast<std::size_t>(r)] = " ";
        for (int slot : {ID_TRANSIT_NAME, ID_NATAL_NAME, ID_ASPECT_TIME})
            setChildText(static_cast<std::int16_t>(slot + r), " ");
    }
    menu->removeButtons();
    if (!aspList || !transitList || !natalList || !hourFirst || !hourEnd)
        return;
    const int n = std::min<int>(rowCount, kRows);
    for (int r = 0; r < n; ++r) {
        const auto row = static_cast<std::size_t>(r);
        if (inRange(transitList[r], PlanetCount))
            setChildText(static_cast<std::int16_t>(ID_TRANSIT_NAME + r),
                         comment(PredictPlanetComment[static_cast<std::size_t>(transitList[r])]));
        if (inRange(aspList[r], AspectCount))
            addGlyphAt(menu, AspectGlyphNames[static_cast<std::size_t>(aspList[r])], PredictRowY[row], 0);
        if (inRange(natalList[r], static_cast<int>(PredictNatalComment.size())))
            setChildText(static_cast<std::int16_t>(ID_NATAL_NAME + r),
                         comment(PredictNatalComment[static_cast<std::size_t>(natalList[r])]));
        // An aspect that holds within one hour is shown as lasting that hour.
        if (hourEnd[r] == hourFirst[r])
            hourEnd[r] = static_cast<std::int16_t>(std::min(hourEnd[r] + 1, kLastHour));
        const auto [h1, m1] = shownTime(hourFirst[r]);
        const auto [h2, m2] = shownTime(hourEnd[r]);
        char text[256];
        std::snprintf(text, sizeof text, AspectTimeFormat, h1, m1, h2, m2);
        rowTexts[row] = text;
        setChildText(static_cast<std::int16_t>(ID_ASPECT_TIME + r), rowTexts[row].c_str());
    }
}

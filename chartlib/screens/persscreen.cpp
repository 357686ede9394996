#include "chartlib/screens/persscreen.h"

#include "chartlib/engine/chart.h"
#include "chartlib/screens/aspectsearch.h"
#include "chartlib/screens/charttable.h"
#include "chartlib/screens/chartwheel.h"
#include "chartlib/screens/personpanel.h"
#include "chartlib/screens/perstxtwindow.h"
#include "chartlib/screens/prediction.h"
#include "platform/owl/dc.h"
#include "platform/win/msg.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/parser.h"
#include "screenlib/base/userinfo.h"
#include "screenlib/screens/hourglass.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/textlabel.h"
#include "screenlib/screens/textwindow.h"

#include <array>
#include <string>

namespace {

// Numbered texts of the printed header.
enum : int {
    TXT_PRINT_TITLE = 153,
    TXT_NAME = 44,
};

constexpr short kNodeObject = 16;

} // namespace

TMyPersonScreen::TMyPersonScreen(TWindow* parent, const char* title, TModule* module)
    : TMyChartScreen(parent, title, module) {}

TMyPersonScreen::TMyPersonScreen(StreamingCtor s) : TMyChartScreen(s) {}

TMyPersonScreen::~TMyPersonScreen() {
    Destroy();
    nameStatic = nullptr;
    table = nullptr;
    wheel = nullptr;
    freeAspectGrid();
}

void TMyPersonScreen::SetupWindow() {
    printable = 0;
    TMyScreen::SetupWindow();
    programState().names.NameHTopic = kHelpTopic;
    TMainApplication::SetSysPalette();
}

void TMyPersonScreen::SetChildData() {
    if (programState().BASE) {
        nameStatic = loadChild<TMyStaticTextWindow>(nameStaticName);
        table = loadChild<TMyPersTableWindow>(tableName);
        loadTextMenu(textMenuName);
        wheel = loadChild<TMyPersGorWindow>(wheelName);
        wheelWindow = wheel;
        loadTextPane(textPaneName);
    }
    programState().hot.flagDelScreen = 0;
}

// --- commands

bool TMyPersonScreen::PreProcessMsg(MSG& msg) {
    const bool handled = TMyScreen::PreProcessMsg(msg);
    if (msg.message != WM_COMMAND)
        return handled;
    if (panelCommand(msg.wParam, true)) {
        if (msg.wParam == CM_OPEN_PERSON_DIALOG || msg.wParam == CM_PERSON_OK)
            followPopup();
        return true;
    }
    if (!chartCommand(msg))
        return handled;
    followPopup();
    return true;
}

void TMyPersonScreen::followPopup() {
    if (menu && menu->popup && !helpWindow)
        setPopupButton();
}

void TMyPersonScreen::openPanel() {
    openPanelOf<TMyPersonDialog>(panelName, {nameStatic}, table);
}

void TMyPersonScreen::panelConfirmed() {
    if (panel && panel->userList) {
        // A list without a last-used person leaves the person as it was.
        if (std::unique_ptr<TMyUserInfo> chosen = panel->userList->getNewLastInfo(0)) {
            person = std::move(chosen);
            showName(nameStatic, person.get());
        }
    }
    closePanel(table);
    Invalidate(false);
    PostMessage(WM_COMMAND, CM_CALCULATE, 0);
}

void TMyPersonScreen::showMapParts(bool show) {
    showWindows(show, {panel, nameStatic, wheel});
}

void TMyPersonScreen::DisableButGetDial() {
    showPanelButtons(false, kHiddenMenu);
}

void TMyPersonScreen::EnableButGetDial() {
    showPanelButtons(true, kHiddenMenu);
}

// --- the calculation

void TMyPersonScreen::Calculate() {
    if (!person)
        return;
    Hourglass wait;
    const std::array<SignPosition, NatalPointCount> natal = castNatal(*person);
    std::array<SignPosition, PlanetCount> planets;
    std::copy_n(natal.begin(), PlanetCount, planets.begin());
    SignPosition node;
    getObjectSignPos(kNodeObject, &node.sign, &node.degree, &node.minute);
    const std::array<SignPosition, 3> angles = {natal[NatalAscendant], natal[NatalMidheaven], node};

    TMyTextWindow* text = textPane ? textPane->textWindow : nullptr;
    if (text)
        for (int w = 0; w < PlanetCount; ++w) {
            const std::string key = personSignKey(w, planets[w].sign);
            if (w == 0)
                text->getNewTopic(key.c_str(), 0);
            else
                text->addTopic(key.c_str(), 0);
        }

    aspList.clear();
    planetList.clear();
    planetList2.clear();
    for (const AspectHit& h : findPlanetAspects(planets)) {
        aspList.push_back(h.aspect);
        planetList.push_back(h.first);
        planetList2.push_back(h.second);
        if (text)
            text->addTopic(personAspectKey(h.first, h.aspect, h.second).c_str(), 0);
    }
    numbAsp = static_cast<std::int16_t>(aspList.size());
    angleAspList.clear();
    angleList.clear();
    anglePlanetList.clear();
    for (const AspectHit& h : findAngleAspects(angles, planets)) {
        angleAspList.push_back(h.aspect);
        angleList.push_back(h.first);
        anglePlanetList.push_back(h.second);
    }
    numbAngleAsp = static_cast<std::int16_t>(angleAspList.size());

    // Null for none, as the table and the wheel take them.
    auto data = [](const std::vector<std::int16_t>& v) { return v.empty() ? nullptr : v.data(); };
    if (table) {
        table->aspectKind = data(aspList);
        table->aspectFirst = data(planetList);
        table->aspectSecond = data(planetList2);
        table->angleAspectCount = numbAngleAsp;
        table->angleAspectKind = data(angleAspList);
        table->angleAspectAngle = data(angleList);
        table->angleAspectPlanet = data(anglePlanetList);
        table->Calculate(numbAsp);
        table->Invalidate(false);
    }
    if (wheel) {
        wheel->aspectKind = data(aspList);
        wheel->aspectFirst = data(planetList);
        wheel->aspectSecond = data(planetList2);
        wheel->Calculate(numbAsp);
        Invalidate(false);
        wheel->Invalidate(false);
    }
    if (text) {
        for (int w = 0; w < PlanetCount; ++w)
            text->addTopic(personHouseKey(w, getObjectHouse(static_cast<short>(w + 1))).c_str(), 0);
        text->setButton();
    }
    enableTextButton(CM_OPEN_TEXT, true);
    printable = 1;
    enablePrint(true);
    Invalidate(false);
}

// --- printing

int TMyPersonScreen::Height1Page(TDC& dc) {
    if (!person)
        return 0;
    const HeaderFonts f(dc);
    return f.h14 + 3 * f.h12 + 40;
}

int TMyPersonScreen::Print1Page(TDC& dc, int y, TRect& rect) {
    if (!person || !programState().BASE)
        return y;
    const HeaderFonts f(dc);
    dc.SetBkMode(TRANSPARENT);
    if (dc.GetAttributeHDC() != dc.GetHDC())
        ::SetBkMode(dc.GetAttributeHDC(), TRANSPARENT);
    if (printTitle(dc, f, y, TXT_PRINT_TITLE, rect))
        y += f.h14 + 10;
    if (person->name && !person->name->empty()) {
        printField(dc, f, y, TXT_NAME, {*person->name}, 0);
        y += f.h12 + 10;
    }
    printBirthDate(dc, f, y, *person);
    y += f.h12;
    printBirthTime(dc, f, y, *person);
    return y + f.h12 + 20;
}

// --- stream and text form

void TMyPersonScreen::Read(ipstream& is, std::uint32_t) {
    for (std::string* n : {&nameStaticName, &tableName, &wheelName, &textPaneName, &panelName, &textMenuName})
        n->clear();
    Palettes& palettes = programState().palettes;
    palettes.sysPalette = palettes.personPalette.get();
    readScreenBase(is);
    for (std::string* n : {&nameStaticName, &tableName, &wheelName, &textPaneName, &panelName, &textMenuName})
        if (is.good())
            *n = readNameText(is);
}

void TMyPersonScreen::Write(opstream& os) const {
    writeScreenBase(os);
    for (const std::string* n :
         {&nameStaticName, &tableName, &wheelName, &textPaneName, &panelName, &textMenuName})
        writeNameText(os, *n);
}

TMyPersonScreen* TMyPersonScreen::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto s = std::make_unique<TMyPersonScreen>(nullptr);
    if (getParam(s.get(), name, text, pos, parent))
        return nullptr;
    for (std::string* n : {&s->nameStaticName, &s->tableName, &s->wheelName, &s->textPaneName, &s->panelName,
                           &s->textMenuName}) {
        int error = 0;
        *n = textOf(getParStr(text, pos, error));
        if (error)
            return nullptr;
    }
    return s.release();
}

#include "chartlib/screens/compatscreen.h"

#include "chartlib/engine/chart.h"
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

#include <algorithm>

// --- the calculation

std::vector<std::string> compatTopicKeys(const CompatResult& r) {
    std::vector<std::string> keys;
    keys.reserve(r.aspects.size() + 1);
    keys.push_back(sunSignsKey(r.sunSign1, r.sunSign2));
    for (const AspectHit& h : r.aspects)
        keys.push_back(compatAspectKey(h.first, h.aspect, h.second));
    return keys;
}

namespace {

// The planets Sun..Pluto of the person's birth chart, now the engine's.
std::array<SignPosition, PlanetCount> castPlanets(const TMyUserInfo& p) {
    const std::array<SignPosition, NatalPointCount> natal = castNatal(p);
    std::array<SignPosition, PlanetCount> planets{};
    std::copy_n(natal.begin(), PlanetCount, planets.begin());
    return planets;
}

} // namespace

CompatResult compareCharts(const TMyUserInfo& first, const TMyUserInfo& partner) {
    CompatResult r;
    r.second = castPlanets(partner);
    r.sunSign2 = r.second[0].sign;
    r.first = castPlanets(first);
    r.sunSign1 = r.first[0].sign;
    r.aspects = findChartAspects(r.first, r.second);
    return r;
}

// --- the page

TMyCompatScreen::TMyCompatScreen(TWindow* parent, const char* title, TModule* module)
    : TMyChartScreen(parent, title, module) {}

TMyCompatScreen::TMyCompatScreen(StreamingCtor s) : TMyChartScreen(s) {}

TMyCompatScreen::~TMyCompatScreen() {
    Destroy();
    nameStatic = nameStatic2 = nullptr;
    table = nullptr;
    wheel = nullptr;
    freeAspectGrid();
}

void TMyCompatScreen::clearPage() {
    nameStaticName.clear();
    nameStaticName2.clear();
    tableName.clear();
    wheelName.clear();
    textPaneName.clear();
    panelName.clear();
    textMenuName.clear();
    numbAsp = 0;
    aspList.clear();
    planetList.clear();
    planetList2.clear();
    person.reset();
    person2.reset();
}

void TMyCompatScreen::SetupWindow() {
    printable = 0;
    TMyScreen::SetupWindow();
    programState().names.NameHTopic = HelpTopicName;
    TMainApplication::SetSysPalette();
}

void TMyCompatScreen::SetChildData() {
    if (programState().BASE) {
        nameStatic = loadChild<TMyStaticTextWindow>(nameStaticName);
        nameStatic2 = loadChild<TMyStaticTextWindow>(nameStaticName2);
        table = loadChild<TMyCompatTableWindow>(tableName);
        loadTextMenu(textMenuName);
        wheel = loadChild<TMyCompatGorWindow>(wheelName);
        wheelWindow = wheel;
        loadTextPane(textPaneName);
    }
    programState().hot.flagDelScreen = 0;
}

void TMyCompatScreen::DisableButGetDial() {
    showPanelButtons(false, PanelMenuName);
}

void TMyCompatScreen::EnableButGetDial() {
    showPanelButtons(true, PanelMenuName);
}

// --- commands

bool TMyCompatScreen::PreProcessMsg(MSG& msg) {
    const bool handled = TMyScreen::PreProcessMsg(msg);
    if (msg.message != WM_COMMAND)
        return handled;
    return panelCommand(msg.wParam, true) || chartCommand(msg) || handled;
}

void TMyCompatScreen::openPanel() {
    openPanelOf<TMyCompatDialog>(panelName, {nameStatic, nameStatic2}, table);
}

void TMyCompatScreen::panelConfirmed() {
    if (panel && panel->userList) {
        person = panel->userList->getNewLastInfo(0);
        person2 = panel->userList->getNewLastInfo(1);
        showName(nameStatic, person.get());
        showName(nameStatic2, person2.get());
    }
    closePanel(table);
    Invalidate(false);
    PostMessage(WM_COMMAND, CM_CALCULATE, 0);
}

void TMyCompatScreen::showMapParts(bool show) {
    showWindows(show, {panel, wheel, nameStatic, nameStatic2});
}

void TMyCompatScreen::Calculate() {
    if (!person || !person2)
        return;
    Hourglass wait;
    const CompatResult r = compareCharts(*person, *person2);

    numbAsp = static_cast<std::int16_t>(r.aspects.size());
    aspList.clear();
    planetList.clear();
    planetList2.clear();
    for (const AspectHit& h : r.aspects) {
        aspList.push_back(h.aspect);
        planetList.push_back(h.first);
        planetList2.push_back(h.second);
    }
    // Null, not an empty array's pointer, when there is no entry.
    const std::int16_t* kinds = aspList.empty() ? nullptr : aspList.data();
    const std::int16_t* firsts = planetList.empty() ? nullptr : planetList.data();
    const std::int16_t* seconds = planetList2.empty() ? nullptr : planetList2.data();

    if (wheel) {
        wheel->clearDrawLine();
        wheel->first = r.first;
        wheel->second = r.second;
        wheel->aspectKind = kinds;
        wheel->aspectFirst = firsts;
        wheel->aspectSecond = seconds;
        wheel->Calculate(numbAsp);
        wheel->Invalidate(false);
    }
    if (table) {
        table->aspectCount = numbAsp;
        table->aspectKind = kinds;
        table->aspectFirst = firsts;
        table->aspectSecond = seconds;
        table->Calculate();
        table->Invalidate(false);
    }
    if (textPane && textPane->textWindow) {
        const std::vector<std::string> keys = compatTopicKeys(r);
        TMyTextWindow* t = textPane->textWindow;
        t->getNewTopic(keys.front().c_str(), 0);
        for (std::size_t i = 1; i < keys.size(); ++i)
            t->addTopic(keys[i].c_str(), 0);
        t->setButton();
    }
    enableTextButton(CM_OPEN_TEXT, true);
    printable = 1;
    enablePrint(true);
    Invalidate(false);
}

// --- the printed header

int TMyCompatScreen::Height1Page(TDC& dc) {
    if (!person || !person2)
        return 0;
    const HeaderFonts f(dc);
    return f.h14 + 6 * f.h12 + 70;
}

int TMyCompatScreen::Print1Page(TDC& dc, int y, TRect& rect) {
    if (!person || !person2 || !programState().BASE)
        return y;
    const HeaderFonts f(dc);
    if (printTitle(dc, f, y, kTitleText, rect))
        y += f.h14 + 10;
    auto block = [&](const TMyUserInfo& p, int nameText) {
        if (p.name && !p.name->empty()) {
            printField(dc, f, y, nameText, {*p.name}, 0);
            y += f.h12 + 10;
        }
        printBirthDate(dc, f, y, p);
        y += f.h12;
        printBirthTime(dc, f, y, p);
        y += f.h12;
    };
    block(*person, kNameText);
    y += 20;
    block(*person2, kPartnerText);
    return y + 20;
}

// --- stream and text form

void TMyCompatScreen::Read(ipstream& is, std::uint32_t) {
    clearPage();
    programState().palettes.sysPalette = programState().palettes.personPalette.get();
    readScreenBase(is);
    if (!is.good())
        return;
    for (std::string* n : {&nameStaticName, &nameStaticName2, &tableName, &wheelName, &textPaneName,
                           &panelName, &textMenuName})
        *n = readNameText(is);
}

void TMyCompatScreen::Write(opstream& os) const {
    writeScreenBase(os);
    for (const std::string* n : {&nameStaticName, &nameStaticName2, &tableName, &wheelName, &textPaneName,
                                 &panelName, &textMenuName})
        writeNameText(os, *n);
}

TMyCompatScreen* TMyCompatScreen::import(const char* name, const char* text, int& pos, TWindow* parent) {
    auto s = std::unique_ptr<TMyCompatScreen>(new TMyCompatScreen(StreamingCtor{}));
    if (getParam(s.get(), name, text, pos, parent))
        return nullptr;
    int error = 0;
    for (std::string* n : {&s->nameStaticName, &s->nameStaticName2, &s->tableName, &s->wheelName,
                           &s->textPaneName, &s->panelName, &s->textMenuName}) {
        *n = textOf(getParStr(text, pos, error));
        if (error)
            return nullptr;
    }
    return s.release();
}

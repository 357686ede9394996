#include "chartlib/screens/predictscreen.h"

#include "chartlib/engine/chart.h"
#include "chartlib/screens/charttable.h"
#include "chartlib/screens/chartwheel.h"
#include "chartlib/screens/personpanel.h"
#include "chartlib/screens/perstxtwindow.h"
#include "platform/owl/dc.h"
#include "platform/rtl/clock.h"
#include "platform/win/msg.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/parser.h"
#include "screenlib/base/userinfo.h"
#include "screenlib/screens/dialoggetdate.h"
#include "screenlib/screens/hourglass.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/textlabel.h"
#include "screenlib/screens/textwindow.h"

#include <algorithm>

namespace {

// No menu of the page is hidden whole while the panel is open: only the
// 24030 buttons.
constexpr const char* kNoMenu = "";
// The page's static texts hidden while the panel is open.
constexpr int kStaticTexts = 5;
std::string staticTextName(int n) {
    return "PSTAT" + std::to_string(n);
}

} // namespace

TMyPredictingScreen::TMyPredictingScreen(TWindow* parent, const char* title, TModule* module)
    : TMyChartScreen(parent, title, module) {}

TMyPredictingScreen::TMyPredictingScreen(StreamingCtor s) : TMyChartScreen(s) {}

TMyPredictingScreen::~TMyPredictingScreen() {
    Destroy();
    nameStatic = nullptr;
    table = nullptr;
    wheel = nullptr;
    datePanel = nullptr;
    freeAspectGrid();
}

void TMyPredictingScreen::clearPage() {
    for (std::string* n :
         {&nameStaticName, &tableName, &wheelName, &textPaneName, &panelName, &textMenuName, &datePanelName})
        n->clear();
    date = searchDate = {};
    searchDays = 0;
    day.aspects.clear();
    person.reset();
}

void TMyPredictingScreen::SetupWindow() {
    printable = 0;
    TMyScreen::SetupWindow();
    programState().names.NameHTopic = HelpTopicName;
    const platform::rtl::LocalDateTime now = platform::rtl::localNow();
    date = {static_cast<std::int16_t>(now.day), static_cast<std::int16_t>(now.month),
            static_cast<std::int16_t>(now.year)};
    TMainApplication::SetSysPalette();
}

void TMyPredictingScreen::SetChildData() {
    if (programState().BASE) {
        nameStatic = loadChild<TMyStaticTextWindow>(nameStaticName);
        loadTextMenu(textMenuName);
        wheel = loadChild<TMyPredictGorWindow>(wheelName);
        wheelWindow = wheel;
        table = loadChild<TMyPredictTableWindow>(tableName);
        loadTextPane(textPaneName);
        datePanel = loadChild<TMyDialogGetDate>(datePanelName);
    }
    for (TWindow* c : Children())
        if (auto* label = dynamic_cast<TMyStaticTextWindow*>(c); label && label->objectName == "PSTAT5") {
            label->ShowWindow(SW_HIDE);
            label->Invalidat();
            break;
        }
    programState().hot.flagDelScreen = 0;
}

// --- while the panel is open

void TMyPredictingScreen::showStaticTexts(bool show, int first) {
    for (TWindow* c : Children()) {
        auto* label = dynamic_cast<TMyStaticTextWindow*>(c);
        if (!label)
            continue;
        for (int n = first; n <= kStaticTexts; ++n)
            if (label->objectName == staticTextName(n))
                label->ShowWindow(show ? SW_SHOW : SW_HIDE);
    }
}

void TMyPredictingScreen::DisableButGetDial() {
    showPanelButtons(false, kNoMenu);
    showStaticTexts(false);
    for (TWindow* w : {static_cast<TWindow*>(table), static_cast<TWindow*>(datePanel)})
        if (w)
            w->ShowWindow(SW_HIDE);
}

void TMyPredictingScreen::EnableButGetDial() {
    showPanelButtons(true, kNoMenu);
    showStaticTexts(true);
    for (TWindow* w : {static_cast<TWindow*>(table), static_cast<TWindow*>(datePanel)})
        if (w)
            w->ShowWindow(SW_SHOW);
}

// --- commands

bool TMyPredictingScreen::PreProcessMsg(MSG& msg) {
    const bool handled = TMyScreen::PreProcessMsg(msg);
    if (msg.message != WM_COMMAND)
        return handled;
    // The help stays open while the panel's map opens.
    if (panelCommand(msg.wParam, false))
        return true;
    if (msg.wParam == CM_NEXT_ASPECT_DAY) {
        SetNextUnordDay();
        return true;
    }
    return chartCommand(msg) || handled;
}

// DisableButGetDial hides the table with the date panel.
void TMyPredictingScreen::openPanel() {
    openPanelOf<TMyPredictDialog>(panelName, {nameStatic}, nullptr);
}

void TMyPredictingScreen::panelConfirmed() {
    if (panel && panel->userList) {
        person = panel->userList->getNewLastInfo(0);
        showName(nameStatic, person.get());
    }
    closePanel(nullptr);
    Invalidate(true);
    const bool moved = CheckBirthDate() != 0;
    if (datePanel && person) {
        if (moved)
            dateToPanel();
        const CalendarDate first = firstPredictionDay(*person);
        datePanel->minDay = first.day;
        datePanel->minMonth = first.month;
        datePanel->minYear = first.year;
        datePanel->setDate();
    }
    PostMessage(WM_COMMAND, CM_CALCULATE, 0);
}

void TMyPredictingScreen::showMapParts(bool show) {
    showWindows(show, {panel, nameStatic, wheel});
}

// --- the date

void TMyPredictingScreen::dateFromPanel() {
    datePanel->getDate();
    date = {datePanel->day, datePanel->month, datePanel->year};
}

void TMyPredictingScreen::dateToPanel() {
    datePanel->day = date.day;
    datePanel->month = date.month;
    datePanel->year = date.year;
}

int TMyPredictingScreen::CheckBirthDate() {
    if (!person)
        return 0;
    if (datePanel)
        dateFromPanel();
    const CalendarDate first = firstPredictionDay(*person);
    if (!isEarlier(date, first))
        return 0;
    date = first;
    return 1;
}

void TMyPredictingScreen::SetNextUnordDay() {
    if (!datePanel)
        return;
    datePanel->day = searchDate.day;
    datePanel->month = searchDate.month;
    datePanel->year = searchDate.year;
    datePanel->setDate();
    Calculate();
    datePanel->setDate();
}

// --- the calculation

void TMyPredictingScreen::Calculate() {
    if (!person)
        return;
    Hourglass wait;
    if (datePanel) {
        datePanel->getDate();
        datePanel->Checkdate();
        date = {datePanel->day, datePanel->month, datePanel->year};
    }
    const NotableDay next = nextNotableDay(*person, date);
    searchDate = next.date;
    searchDays = next.daysExamined;
    if (searchDays > kLongSearch && programState().sound.flagSound) {
        PostMessage(WM_COMMAND, CM_TOGGLE_MUSIC, 0);
        PostMessage(WM_COMMAND, CM_TOGGLE_MUSIC, 0);
    }
    predictDay(*person, date, day);
    fillChildren();
    enableTextButton(CM_OPEN_TEXT, true);
    printable = 1;
    enablePrint(true);
    if (datePanel)
        datePanel->EnableBut();
    Invalidate(true);
}

void TMyPredictingScreen::fillChildren() {
    TransitAspectList& a = day.aspects;
    if (table) {
        table->rowCount = a.count;
        table->aspList = a.aspList.data();
        table->transitList = a.transitList.data();
        table->natalList = a.natalList.data();
        table->hourFirst = a.hourFirst.data();
        table->hourEnd = a.hourEnd.data();
        table->Calculate();
        table->Invalidat();
    }
    if (wheel) {
        wheel->clearDrawLine();
        std::copy_n(day.natal.begin(), PlanetCount, wheel->natal.begin());
        wheel->transit = day.transit;
        wheel->aspectKind = a.aspList.data();
        wheel->aspectTransit = a.transitList.data();
        wheel->aspectNatal = a.natalList.data();
        wheel->Calculate(a.count);
        wheel->Invalidat();
    }
    if (textPane && textPane->textWindow) {
        const std::vector<std::string> keys = predictionKeys(a);
        TMyTextWindow* t = textPane->textWindow;
        t->getNewTopic(keys.front().c_str(), 0);
        for (std::size_t i = 1; i < keys.size(); ++i)
            t->addTopic(keys[i].c_str(), 0);
        t->setButton();
        textPane->Invalidat();
    }
}

// --- the printed header

int TMyPredictingScreen::Height1Page(TDC& dc) {
    if (!person)
        return 0;
    const HeaderFonts f(dc);
    return f.h14 + 4 * f.h12 + 60;
}

int TMyPredictingScreen::Print1Page(TDC& dc, int y, TRect& rect) {
    if (!person || !programState().BASE)
        return y;
    const HeaderFonts f(dc);
    if (printTitle(dc, f, y, kTitleText, rect))
        y += f.h14 + 10;
    if (person->name && !person->name->empty()) {
        printField(dc, f, y, kNameText, {*person->name}, 0);
        y += f.h12 + 10;
    }
    printBirthDate(dc, f, y, *person);
    y += f.h12;
    printBirthTime(dc, f, y, *person);
    y += f.h12 + 20;
    printField(dc, f, y, kDateText,
               {std::to_string(date.day), "-", std::to_string(date.month), "-", std::to_string(date.year)},
               4);
    return y + f.h12 + 20;
}

// --- stream and text form

void TMyPredictingScreen::Read(ipstream& is, std::uint32_t) {
    clearPage();
    programState().palettes.sysPalette = programState().palettes.personPalette.get();
    readScreenBase(is);
    if (!is.good())
        return;
    for (std::string* n :
         {&nameStaticName, &tableName, &wheelName, &textPaneName, &panelName, &textMenuName, &datePanelName})
        *n = readNameText(is);
}

void TMyPredictingScreen::Write(opstream& os) const {
    writeScreenBase(os);
    for (const std::string* n :
         {&nameStaticName, &tableName, &wheelName, &textPaneName, &panelName, &textMenuName, &datePanelName})
        writeNameText(os, *n);
}

TMyPredictingScreen* TMyPredictingScreen::import(const char* name, const char* text, int& pos,
                                                 TWindow* parent) {
    auto s = std::unique_ptr<TMyPredictingScreen>(new TMyPredictingScreen(StreamingCtor{}));
    if (getParam(s.get(), name, text, pos, parent))
        return nullptr;
    int error = 0;
    for (std::string* n : {&s->nameStaticName, &s->tableName, &s->wheelName, &s->textPaneName, &s->panelName,
                           &s->textMenuName, &s->datePanelName}) {
        *n = textOf(getParStr(text, pos, error));
        if (error)
            return nullptr;
    }
    return s.release();
}

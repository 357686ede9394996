#include "chartlib/screens/persscreen.h"

#include "chartlib/engine/chart.h"
#include "chartlib/screens/charttable.h"
#include "chartlib/screens/chartwheel.h"
#include "chartlib/screens/personpanel.h"
#include "chartlib/screens/perstxtwindow.h"
#include "platform/owl/dc.h"
#include "platform/owl/dib.h"
#include "platform/owl/gdiobject.h"
#include "platform/owl/windowdc.h"
#include "platform/rtl/muldiv.h"
#include "platform/win/msg.h"
#include "platform/win/styles.h"
#include "screenlib/base/base.h"
#include "screenlib/base/helptopic.h"
#include "screenlib/base/mystring.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/parser.h"
#include "screenlib/base/programstate.h"
#include "screenlib/base/userinfo.h"
#include "screenlib/screens/balloon.h"
#include "screenlib/screens/hourglass.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/myhelpwindow.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/textlabel.h"
#include "screenlib/screens/textwindow.h"

#include <array>
#include <cstring>
#include <string>

namespace {

// Numbered texts of the printed header.
enum : std::uint16_t {
    TXT_PRINT_TITLE = 153,
    TXT_NAME = 44,
    TXT_BIRTH_DATE = 45,
    TXT_BIRTH_TIME = 46,
    TXT_HOURS = 57,
    TXT_MINUTES = 58,
};

constexpr const char* kPrintFace = "Times New Roman";
constexpr short kNodeObject = 16;
constexpr short kMidheavenCusp = 10;

// Signed minutes or arc-minutes as h.mm or d.mm, the sign on both parts.
double sexagesimal(int minutes) {
    return minutes / 60 + (minutes % 60) / 100.0;
}

SignPosition objectPosition(short object) {
    SignPosition p;
    getObjectSignPos(object, &p.sign, &p.degree, &p.minute);
    return p;
}

SignPosition cuspPosition(short cusp) {
    SignPosition p;
    getCuspSignPos(cusp, &p.sign, &p.degree, &p.minute);
    return p;
}

// A print font of n points in the face of the header.
TFont printFont(TDC& dc, int points, int weight) {
    return TFont(kPrintFace, -platform::rtl::MulDiv(dc.GetDeviceCaps(LOGPIXELSY), points, 72), 0, 0, 0,
                 weight);
}

int lineHeight(TDC& dc, const TFont& font) {
    dc.SelectObject(font);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(tm);
    dc.RestoreFont();
    return tm.tmHeight;
}

// Draws the text at x in the font selected; returns x after it.
int drawText(TDC& dc, int x, int y, const std::string& text) {
    const int n = static_cast<int>(text.size());
    dc.TextOut(x, y, text.c_str(), n);
    return x + dc.GetTextExtent(text.c_str(), n).cx;
}

// A label and its colon in bold; returns where the values start.
int drawLabel(TDC& dc, const TFont& bold, int y, const char* label) {
    dc.SelectObject(bold);
    const int colon = drawText(dc, TMyPersonScreen::kLabelX, y, label ? label : "") + 2;
    const int values = drawText(dc, colon, y, ":") + 40;
    dc.RestoreFont();
    return values;
}

// Values in regular type from x, `gap` units apart.
void drawValues(TDC& dc, const TFont& regular, int x, int y, int gap,
                std::initializer_list<std::string> values) {
    dc.SelectObject(regular);
    bool first = true;
    for (const std::string& v : values) {
        x = drawText(dc, first ? x : x + gap, y, v);
        first = false;
    }
    dc.RestoreFont();
}

} // namespace

TMyPersonScreen::TMyPersonScreen(TWindow* parent, const char* title, TModule* module)
    : TMyScreen(parent, title, module) {}

TMyPersonScreen::TMyPersonScreen(StreamingCtor s) : TMyScreen(s) {}

TMyPersonScreen::~TMyPersonScreen() {
    Destroy();
    nameStatic = nullptr;
    table = nullptr;
    wheel = nullptr;
    textPane = nullptr;
    panel = nullptr;
    textMenu = nullptr;
    freeAspectGrid();
}

void TMyPersonScreen::SetupWindow() {
    printable = 0;
    TMyScreen::SetupWindow();
    programState().names.NameHTopic = kHelpTopic;
    TMainApplication::SetSysPalette();
}

namespace {

// The object `name` of class T from the base, a child of `page`, created;
// null when the name is empty or the base holds no T of that name.
template <class T> T* loadChild(TWindow* page, const std::string& name) {
    if (name.empty() || !programState().BASE)
        return nullptr;
    T* child = programState().BASE->getObjectAs<T>(name.c_str()).release();
    if (!child)
        return nullptr;
    child->SetParent(page);
    child->Create();
    return child;
}

} // namespace

void TMyPersonScreen::SetChildData() {
    if (programState().BASE) {
        nameStatic = loadChild<TMyStaticTextWindow>(this, nameStaticName);
        table = loadChild<TMyPersTableWindow>(this, tableName);
        textMenu = loadChild<TMyMenu>(this, textMenuName);
        if (textMenu) {
            textMenu->ShowButton(CM_CLOSE_TEXT, false);
            if (TMyButton* open = textMenu->ButtonWithId(CM_OPEN_TEXT))
                open->SetEnabled(0);
        }
        wheel = loadChild<TMyPersGorWindow>(this, wheelName);
        textPane = loadChild<TMyPersTxtWindow>(this, textPaneName);
        if (textPane) {
            if (textPane->textWindow)
                textPane->textWindow->getNewTopic(nullptr, 0);
            textPane->ShowWindow(SW_HIDE);
        }
    }
    programState().hot.flagDelScreen = 0;
}

// --- commands

bool TMyPersonScreen::PreProcessMsg(MSG& msg) {
    if (TMyScreen::PreProcessMsg(msg))
        return true;
    if (msg.message != WM_COMMAND)
        return false;
    switch (msg.wParam) {
    case CM_OPEN_PERSON_DIALOG:
        closeHelpWindow();
        openPanel();
        return true;
    case CM_PERSON_OK:
        closeHelpWindow();
        panelConfirmed();
        return true;
    case CM_OPEN_MAP:
    case CM_MAP_DONE: {
        closeHelpWindow();
        const int show = msg.wParam == CM_MAP_DONE ? SW_SHOW : SW_HIDE;
        for (TWindow* w :
             {static_cast<TWindow*>(panel), static_cast<TWindow*>(nameStatic), static_cast<TWindow*>(wheel)})
            if (w)
                w->ShowWindow(show);
        if (msg.wParam == CM_MAP_DONE && panel)
            panel->PostMessage(WM_COMMAND, CM_MAP_DONE, 0);
        return true;
    }
    case CM_CALCULATE:
        closeHelpWindow();
        Calculate();
        return true;
    case CM_OPEN_TEXT:
        closeHelpWindow();
        closeCopyMenu();
        deletePopupHelp();
        OpenTxtWindow();
        return true;
    case CM_CLOSE_TEXT:
        closeHelpWindow();
        closeCopyMenu();
        CloseTxtWindow();
        return true;
    case CM_DETAIL_MAP:
        closeHelpWindow();
        if (panel)
            panel->PostMessage(WM_COMMAND, CM_DETAIL_MAP, 0);
        return true;
    case CM_CLOSE_POPUP_HELP:
        closeHelpWindow();
        deletePopupHelp();
        return true;
    case CM_POPUP_HELP:
        closeHelpWindow();
        showPopupHelp(msg.text ? msg.text->c_str() : reinterpret_cast<const char*>(msg.lParam));
        return true;
    case CM_DISMISS_POPUP_HELP:
        dismissPopupHelp();
        closeHelpWindow();
        return true;
    default:
        return false;
    }
}

void TMyPersonScreen::enablePrint(int enabled) {
    if (!menu)
        return;
    if (TMyButton* b = menu->ButtonWithId(CM_PRINT)) {
        b->SetEnabled(enabled);
        b->Invalidat();
    }
}

void TMyPersonScreen::openPanel() {
    if (panelName.empty())
        return;
    deletePopupHelp();
    enablePrint(0);
    if (nameStatic) {
        nameStatic->setText(nullptr);
        nameStatic->Invalidat();
    }
    if (textMenu)
        textMenu->ShowWindow(SW_HIDE);
    delete panel;
    panel = nullptr;
    if (programState().BASE)
        panel = programState().BASE->getObjectAs<TMyPersonDialog>(panelName.c_str()).release();
    if (panel) {
        DisableButGetDial();
        if (table)
            table->ShowWindow(SW_HIDE);
        panel->SetParent(this);
        panel->Create();
        panel->BringWindowToTop();
    }
    // Its destructor takes it down and clears its owner's field.
    delete programState().hot.mBallon;
    programState().hot.mBallon = nullptr;
}

void TMyPersonScreen::panelConfirmed() {
    if (panel && panel->userList) {
        // A list without a last-used person leaves the person as it was.
        if (std::unique_ptr<TMyUserInfo> chosen = panel->userList->getNewLastInfo(0)) {
            person = std::move(chosen);
            if (person->name && !person->name->empty() && nameStatic) {
                nameStatic->setText(person->name->c_str());
                nameStatic->Invalidat();
            }
        }
    }
    delete panel;
    panel = nullptr;
    if (table)
        table->ShowWindow(SW_SHOW);
    EnableButGetDial();
    if (textMenu)
        textMenu->ShowWindow(SW_SHOW);
    Invalidat();
    PostMessage(WM_COMMAND, CM_CALCULATE, 0);
}

void TMyPersonScreen::DisableButGetDial() {
    for (TWindow* c : Children()) {
        auto* m = dynamic_cast<TMyMenu*>(c);
        if (!m || m == textMenu)
            continue;
        if (m->ButtonWithId(CM_OPEN_PERSON_DIALOG))
            m->ShowButton(CM_OPEN_PERSON_DIALOG, false);
        else if (m->objectName == kHiddenMenu)
            m->ShowWindow(SW_HIDE);
    }
}

void TMyPersonScreen::EnableButGetDial() {
    for (TWindow* c : Children()) {
        auto* m = dynamic_cast<TMyMenu*>(c);
        if (!m || m == textMenu)
            continue;
        if (m->ButtonWithId(CM_OPEN_PERSON_DIALOG))
            m->ShowButton(CM_OPEN_PERSON_DIALOG, true);
        else if (m->objectName == kHiddenMenu)
            m->ShowWindow(SW_SHOW);
    }
}

// --- pop-up help

void TMyPersonScreen::deletePopupHelp() {
    TMyWindow* gone = popupHelp;
    popupHelp = nullptr;
    delete gone;
}

void TMyPersonScreen::showPopupHelp(const char* topic) {
    auto* help = dynamic_cast<TMyPopupHelpWindow*>(popupHelp);
    if (!help) {
        deletePopupHelp();
        if (!programState().BASE)
            return;
        help = programState().BASE->getObjectAs<TMyPopupHelpWindow>(kPopupHelpName).release();
        if (!help)
            return;
        const ScreenMetrics& screen = programState().screen;
        help->Attr.X = (screen.ScreenWhidth - help->Attr.W) / 2;
        help->Attr.Y = (screen.ScreenHight - help->Attr.H) / 2;
        help->SetParent(this);
        popupHelp = help;
        help->Create();
    }
    help->getNewTopic(topic, 2);
    const TMyString* title =
        help->textWindow && help->textWindow->topic ? help->textWindow->topic->headerLine() : nullptr;
    const std::string caption = title ? title->plainText() : std::string();
    help->SetCaption(caption.empty() ? " " : caption.c_str());
    help->SetFocus();
    help->SetActiveWindow();
    help->Invalidate(false);
}

void TMyPersonScreen::dismissPopupHelp() {
    auto* help = dynamic_cast<TMyPopupHelpWindow*>(popupHelp);
    if (help && !help->history.empty())
        help->getStack();
    else
        deletePopupHelp();
}

// --- the text pane

void TMyPersonScreen::OpenTxtWindow() {
    if (!textPane)
        return;
    if (textMenu) {
        if (TMyButton* open = textMenu->ButtonWithId(CM_OPEN_TEXT)) {
            open->holdRedraw = 1;
            open->ShowWindow(SW_HIDE);
        }
        if (TMyButton* close = textMenu->ButtonWithId(CM_CLOSE_TEXT)) {
            close->holdRedraw = 0;
            close->ShowWindow(SW_SHOW);
            close->SetEnabled(0);
            close->SetEnabled(1);
            close->copyStateFaces();
        }
    }
    textPane->ShowWindow(SW_SHOW);
    textPane->Invalidate(false);
    if (textMenu)
        textMenu->Invalidate(false);
}

void TMyPersonScreen::CloseTxtWindow() {
    if (!textPane)
        return;
    if (textMenu) {
        if (TMyButton* open = textMenu->ButtonWithId(CM_OPEN_TEXT)) {
            open->holdRedraw = 0;
            open->ShowWindow(SW_SHOW);
            open->SetEnabled(1);
            open->copyStateFaces();
        }
        if (TMyButton* close = textMenu->ButtonWithId(CM_CLOSE_TEXT)) {
            close->holdRedraw = 1;
            close->ShowWindow(SW_HIDE);
        }
    }
    textPane->ShowWindow(SW_HIDE);
}

void TMyPersonScreen::InvalidateText() {
    if (textPane && textPane->IsWindowVisible())
        textPane->Invalidate(false);
    Invalidate(false);
}

// --- the calculation

void TMyPersonScreen::Calculate() {
    if (!person)
        return;
    Hourglass wait;
    const TMyUserInfo& p = *person;
    setChartInput(p.year, p.month, p.day, p.hour + p.minute / 100.0, sexagesimal(p.timZon),
                  static_cast<double>(p.summTime), sexagesimal(p.longit), sexagesimal(p.latit));
    calcChart();

    TMyTextWindow* text = textPane ? textPane->textWindow : nullptr;
    std::array<SignPosition, PlanetCount> planets;
    for (int w = 0; w < PlanetCount; ++w) {
        planets[w] = objectPosition(static_cast<short>(w + 1));
        if (!text)
            continue;
        const std::string key = personSignKey(w, planets[w].sign);
        if (w == 0)
            text->getNewTopic(key.c_str(), 0);
        else
            text->addTopic(key.c_str(), 0);
    }
    const std::array<SignPosition, 3> angles = {cuspPosition(1), cuspPosition(kMidheavenCusp),
                                                objectPosition(kNodeObject)};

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
    if (textMenu) {
        if (TMyButton* open = textMenu->ButtonWithId(CM_OPEN_TEXT))
            open->SetEnabled(1);
        textMenu->Invalidate(false);
    }
    printable = 1;
    enablePrint(1);
    Invalidate(false);
}

// --- clipboard

void TMyPersonScreen::copyText() {
    TMyTextWindow* source = nullptr;
    if (helpWindow && helpWindow->textWindow)
        source = helpWindow->textWindow;
    else if (textPane)
        source = textPane->textWindow;
    if (source)
        source->copyToClipboard();
}

void TMyPersonScreen::copyImage() {
    if (!wheel)
        return;
    const TRect area(wheel->Attr.X, wheel->Attr.Y, wheel->Attr.X + wheel->Attr.W,
                     wheel->Attr.Y + wheel->Attr.H);
    if (std::unique_ptr<TDib> dib = capture(area))
        putOnClipboard(*dib);
}

void TMyPersonScreen::setPopupButton() {
    if (!menu)
        return;
    if (TMyButton* image = menu->ButtonWithId(CM_COPY_IMAGE)) {
        const bool paneShown = textPane && textPane->IsWindowVisible();
        image->SetEnabled(!panel && !helpWindow && !paneShown ? 1 : 0);
        image->Invalidat();
    }
    if (TMyButton* copy = menu->ButtonWithId(CM_COPY_TEXT)) {
        const bool helpText = helpWindow && helpWindow->textWindow;
        const bool paneText = textPane && textPane->textWindow && textPane->textWindow->topic;
        copy->SetEnabled(helpText || paneText ? 1 : 0);
        copy->Invalidat();
    }
}

// --- printing

int TMyPersonScreen::getMaxPage(TDC& dc, std::uint32_t& height) {
    height = 0;
    if (!textPane)
        return 0;
    textPane->getMaxPage(dc, height);
    height += static_cast<std::uint32_t>(Height1Page(dc));
    // A device of at most kPrintTop lines still prints, one line a page.
    const int usable = dc.GetDeviceCaps(VERTRES) - kPrintTop;
    const std::uint32_t page = usable > 0 ? static_cast<std::uint32_t>(usable) : 1u;
    if (height < page)
        return 1;
    return static_cast<int>((height + page - 1) / page);
}

void TMyPersonScreen::reFormat(TDC& dc, int printing) {
    if (textPane)
        textPane->reFormat(dc, printing);
}

void TMyPersonScreen::Print(TDC& dc, int page, int, TRect& rect) {
    if (!textPane)
        return;
    int y = kPrintTop;
    if (page == 1 && person)
        y = Print1Page(dc, kPrintTop, rect);
    textPane->Print(dc, page, y, rect);
}

int TMyPersonScreen::Height1Page(TDC& dc) {
    if (!person)
        return 0;
    const int h14 = lineHeight(dc, printFont(dc, 14, 700));
    const int h12 = lineHeight(dc, printFont(dc, 12, 700));
    return h14 + 3 * h12 + 40;
}

int TMyPersonScreen::Print1Page(TDC& dc, int y, TRect& rect) {
    TBase* base = programState().BASE.get();
    if (!person || !base)
        return y;
    const TFont title = printFont(dc, 14, 700);
    const TFont bold = printFont(dc, 12, 700);
    const TFont regular = printFont(dc, 12, 400);
    const int h14 = lineHeight(dc, title);
    const int h12 = lineHeight(dc, bold);
    dc.SetBkMode(TRANSPARENT);
    if (dc.GetAttributeHDC() != dc.GetHDC())
        ::SetBkMode(dc.GetAttributeHDC(), TRANSPARENT);

    if (const char* t = base->getComment(TXT_PRINT_TITLE); t && *t) {
        dc.SelectObject(title);
        const int n = static_cast<int>(std::strlen(t));
        const int width = dc.GetTextExtent(t, n).cx;
        dc.TextOut((rect.Width() - width) / 2, y, t, n);
        dc.RestoreFont();
        y += h14 + 10;
    }
    const TMyUserInfo& p = *person;
    if (p.name && !p.name->empty()) {
        const int x = drawLabel(dc, bold, y, base->getComment(TXT_NAME));
        drawValues(dc, regular, x, y, 0, {*p.name});
        y += h12 + 10;
    }
    int x = drawLabel(dc, bold, y, base->getComment(TXT_BIRTH_DATE));
    drawValues(dc, regular, x, y, 4,
               {std::to_string(p.day), "-", std::to_string(p.month), "-", std::to_string(p.year)});
    y += h12;
    auto text = [base](std::uint16_t n) {
        const char* t = base->getComment(n);
        return std::string(t ? t : "");
    };
    x = drawLabel(dc, bold, y, base->getComment(TXT_BIRTH_TIME));
    drawValues(dc, regular, x, y, 10,
               {std::to_string(p.hour), text(TXT_HOURS), std::to_string(p.minute), text(TXT_MINUTES)});
    return y + h12 + 20;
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

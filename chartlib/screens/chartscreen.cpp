#include "chartlib/screens/chartscreen.h"

#include "chartlib/screens/personpanel.h"
#include "chartlib/screens/perstxtwindow.h"
#include "platform/owl/dc.h"
#include "platform/owl/dib.h"
#include "platform/owl/gdiobject.h"
#include "platform/rtl/muldiv.h"
#include "platform/win/msg.h"
#include "screenlib/base/helptopic.h"
#include "screenlib/base/mystring.h"
#include "screenlib/base/owned_read.h"
#include "screenlib/base/userinfo.h"
#include "screenlib/screens/balloon.h"
#include "screenlib/screens/hourglass.h"
#include "screenlib/screens/mainapp.h"
#include "screenlib/screens/myhelpwindow.h"
#include "screenlib/screens/mymenu.h"
#include "screenlib/screens/textlabel.h"
#include "screenlib/screens/textwindow.h"

#include <algorithm>
#include <vector>

TMyChartScreen::~TMyChartScreen() {
    // The children go with the window in the base's destructor.
    textPane = nullptr;
    textMenu = nullptr;
    panel = nullptr;
    wheelWindow = nullptr;
}

void TMyChartScreen::loadTextMenu(const std::string& name) {
    textMenu = loadChild<TMyMenu>(name);
    if (!textMenu)
        return;
    textMenu->ShowButton(CM_CLOSE_TEXT, false);
    textMenu->ShowButton(CM_OPEN_TEXT, true);
    enableTextButton(CM_OPEN_TEXT, false);
}

void TMyChartScreen::loadTextPane(const std::string& name) {
    textPane = loadChild<TMyPersTxtWindow>(name);
    if (!textPane)
        return;
    if (textPane->textWindow)
        textPane->textWindow->getNewTopic(nullptr, 0);
    textPane->ShowWindow(SW_HIDE);
}

// --- the text pane

void TMyChartScreen::OpenTxtWindow() {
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
    textPane->BringWindowToTop();
    textPane->Invalidate(false);
    if (textMenu)
        textMenu->Invalidate(false);
}

void TMyChartScreen::CloseTxtWindow() {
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

void TMyChartScreen::enableTextButton(int id, bool enable) {
    if (!textMenu)
        return;
    if (TMyButton* b = textMenu->ButtonWithId(id)) {
        b->SetEnabled(enable ? 1 : 0);
        b->Invalidat();
    }
}

void TMyChartScreen::enablePrint(bool enable) {
    if (!menu)
        return;
    if (TMyButton* b = menu->ButtonWithId(CM_PRINT)) {
        b->SetEnabled(enable ? 1 : 0);
        b->Invalidat();
    }
}

void TMyChartScreen::showPanelButtons(bool show, const char* menuName) {
    for (TWindow* c : Children()) {
        auto* m = dynamic_cast<TMyMenu*>(c);
        if (!m || m == textMenu)
            continue;
        if (TMyButton* b = m->ButtonWithId(CM_OPEN_PERSON_DIALOG)) {
            if (show) {
                b->ShowWindow(SW_SHOW);
                b->Invalidat();
            } else {
                m->ShowButton(CM_OPEN_PERSON_DIALOG, false);
            }
        } else if (m->objectName == menuName) {
            m->ShowWindow(show ? SW_SHOW : SW_HIDE);
        }
    }
}

void TMyChartScreen::deletePanel() {
    TMyPersonDialog* gone = panel;
    panel = nullptr;
    delete gone;
}

bool TMyChartScreen::panelCommand(unsigned id, bool closeHelpOnMap) {
    switch (id) {
    case CM_OPEN_PERSON_DIALOG:
        closeHelpWindow();
        openPanel();
        return true;
    case CM_PERSON_OK:
        closeHelpWindow();
        panelConfirmed();
        return true;
    case CM_OPEN_MAP:
        if (closeHelpOnMap)
            closeHelpWindow();
        showMapParts(false);
        return true;
    case CM_MAP_DONE:
        closeHelpWindow();
        showMapParts(true);
        if (panel)
            panel->PostMessage(WM_COMMAND, CM_MAP_DONE, 0);
        return true;
    default:
        return false;
    }
}

void TMyChartScreen::clearForPanel(std::initializer_list<TMyStaticTextWindow*> labels) {
    deletePopupHelp();
    enablePrint(false);
    for (TMyStaticTextWindow* label : labels)
        if (label) {
            label->setText(nullptr);
            label->Invalidat();
        }
    // The pane is a pop-up: left open it would lie over the panel, with the
    // button that closes it hidden until the panel is confirmed.
    if (textPane && textPane->IsWindowVisible())
        CloseTxtWindow();
    if (textMenu)
        textMenu->ShowWindow(SW_HIDE);
    deletePanel();
}

void TMyChartScreen::showPanel(TMyPersonDialog* p, TWindow* hidden) {
    if (p) {
        DisableButGetDial();
        if (hidden)
            hidden->ShowWindow(SW_HIDE);
        panel = p;
        panel->SetParent(this);
        panel->Create();
        panel->BringWindowToTop();
    }
    removeBalloon();
}

void TMyChartScreen::closePanel(TWindow* shown) {
    deletePanel();
    if (shown)
        shown->ShowWindow(SW_SHOW);
    EnableButGetDial();
    if (textMenu)
        textMenu->ShowWindow(SW_SHOW);
}

void TMyChartScreen::showName(TMyStaticTextWindow* label, const TMyUserInfo* p) {
    if (label && p && p->name && !p->name->empty()) {
        label->setText(p->name->c_str());
        label->Invalidat();
    }
}

void TMyChartScreen::showWindows(bool show, std::initializer_list<TWindow*> windows) {
    for (TWindow* w : windows)
        if (w)
            w->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void TMyChartScreen::removeBalloon() {
    TMyBallonWindow* shown = programState().hot.mBallon;
    if (!shown)
        return;
    programState().hot.mBallon = nullptr;
    TMyWindow* owner = shown->balloonOwner;
    if (owner && owner->balloon == shown)
        owner->balloon = nullptr;
    delete shown;
}

// --- pop-up help

void TMyChartScreen::deletePopupHelp() {
    TMyWindow* gone = popupHelp;
    popupHelp = nullptr;
    delete gone;
}

void TMyChartScreen::popupHelpTopic(const char* name) {
    closeHelpWindow();
    if (!popupHelp) {
        if (!programState().BASE)
            return;
        auto w = programState().BASE->getObjectAs<TMyPopupHelpWindow>(PopupHelpName);
        if (!w)
            return;
        const ScreenMetrics& screen = programState().screen;
        w->Attr.X = (screen.ScreenWhidth - w->Attr.W) / 2;
        w->Attr.Y = (screen.ScreenHight - w->Attr.H) / 2;
        popupHelp = w.release();
        popupHelp->SetParent(this);
        popupHelp->Create();
    }
    auto* help = dynamic_cast<TMyPopupHelpWindow*>(popupHelp);
    if (!help)
        return;
    help->getNewTopic(name, 2);
    std::string caption = " ";
    if (help->textWindow && help->textWindow->topic && help->textWindow->topic->headerLine()) {
        const TMyString* title = help->textWindow->topic->headerLine();
        std::vector<char> buffer(title->text.size() + 1, '\0');
        std::size_t pos = 0;
        title->GetTextClip(buffer.data(), buffer.size(), pos);
        caption.assign(buffer.data(), std::min(pos, buffer.size()));
    }
    help->SetCaption(caption.c_str());
    help->SetFocus();
    help->SetActiveWindow();
    help->Invalidate(true);
}

void TMyChartScreen::dismissPopupHelp() {
    if (auto* help = dynamic_cast<TMyPopupHelpWindow*>(popupHelp)) {
        if (!help->history.empty())
            help->getStack();
        else
            deletePopupHelp();
    } else if (popupHelp) {
        deletePopupHelp();
    }
    closeHelpWindow();
}

// --- commands

bool TMyChartScreen::chartCommand(MSG& msg) {
    switch (msg.wParam) {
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
    case CM_POPUP_HELP: {
        // The posted name lives only while this message is handled.
        const std::string name = msg.text ? *msg.text : textOf(reinterpret_cast<const char*>(msg.lParam));
        popupHelpTopic(name.c_str());
        return true;
    }
    case CM_DISMISS_POPUP_HELP:
        dismissPopupHelp();
        return true;
    default:
        return false;
    }
}

// --- clipboard

void TMyChartScreen::copyText() {
    TMyTextWindow* source = nullptr;
    if (helpWindow && helpWindow->textWindow)
        source = helpWindow->textWindow;
    else if (textPane && textPane->textWindow)
        source = textPane->textWindow;
    if (source)
        source->copyToClipboard();
}

void TMyChartScreen::copyImage() {
    if (!wheelWindow)
        return;
    const TWindowAttr& a = wheelWindow->Attr;
    if (std::unique_ptr<TDib> dib = capture(TRect(a.X, a.Y, a.X + a.W, a.Y + a.H)))
        putOnClipboard(*dib);
}

void TMyChartScreen::setPopupButton() {
    if (!menu)
        return;
    // A pop-up's print button opens enabled: it follows the page.
    if (menu->popup)
        if (TMyButton* print = menu->popup->ButtonWithId(CM_PRINT)) {
            print->SetEnabled(printable ? 1 : 0);
            print->Invalidat();
        }
    if (TMyButton* picture = menu->ButtonWithId(CM_COPY_IMAGE)) {
        const bool paneShown = textPane && textPane->IsWindowVisible();
        picture->SetEnabled(!panel && !helpWindow && !paneShown ? 1 : 0);
        picture->Invalidat();
        if (TMyButton* text = menu->ButtonWithId(CM_COPY_TEXT)) {
            const bool helpText = helpWindow && helpWindow->textWindow;
            const bool paneText = textPane && textPane->textWindow && textPane->textWindow->lines;
            text->SetEnabled(helpText || paneText ? 1 : 0);
            text->Invalidat();
        }
    }
}

void TMyChartScreen::InvalidateText() {
    if (textPane && textPane->IsWindowVisible())
        textPane->Invalidate(false);
    Invalidate(false);
}

// --- printing

int TMyChartScreen::getMaxPage(TDC& dc, std::uint32_t& height) {
    height = 0;
    if (!textPane)
        return 0;
    // The header is the first page's lead; the text pane breaks the pages
    // (printpage.h), a body of VERTRES - pageReserve() each.
    const int lead = std::max(Height1Page(dc), 0);
    if (!textPane->textWindow) {
        height = static_cast<std::uint32_t>(lead);
        return 1;
    }
    return textPane->textWindow->getMaxPage(dc, height, lead, pageReserve());
}

void TMyChartScreen::reFormat(TDC& dc, int printing) {
    if (textPane)
        textPane->reFormat(dc, printing);
}

void TMyChartScreen::Print(TDC& dc, int page, int, TRect& rect) {
    if (!textPane)
        return;
    int y = kPrintTop;
    if (page == 1 && hasHeader())
        y = Print1Page(dc, kPrintTop, rect);
    textPane->Print(dc, page, y, rect);
}

TMyChartScreen::HeaderFonts::HeaderFonts(TDC& dc) {
    const int dpi = dc.GetDeviceCaps(LOGPIXELSY);
    title = std::make_unique<TFont>("Times New Roman", -MulDiv(dpi, 14, 72), 0, 0, 0, 700);
    label = std::make_unique<TFont>("Times New Roman", -MulDiv(dpi, 12, 72), 0, 0, 0, 700);
    value = std::make_unique<TFont>("Times New Roman", -MulDiv(dpi, 12, 72), 0, 0, 0, 400);
    TEXTMETRIC tm{};
    dc.SelectObject(*title);
    if (dc.GetTextMetrics(tm))
        h14 = tm.tmHeight;
    dc.SelectObject(*label);
    if (dc.GetTextMetrics(tm))
        h12 = tm.tmHeight;
    dc.RestoreFont();
}

TMyChartScreen::HeaderFonts::~HeaderFonts() = default;

namespace {
int widthOf(TDC& dc, const std::string& s) {
    return dc.GetTextExtent(s.c_str(), static_cast<int>(s.size())).cx;
}
} // namespace

bool TMyChartScreen::printTitle(TDC& dc, const HeaderFonts& f, int y, int text, const TRect& rect) {
    const char* title =
        programState().BASE ? programState().BASE->getComment(static_cast<std::uint16_t>(text)) : nullptr;
    if (!title || !*title)
        return false;
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(*f.title);
    const std::string s(title);
    dc.TextOut((rect.Width() - widthOf(dc, s)) / 2, y, s.c_str());
    dc.RestoreFont();
    return true;
}

void TMyChartScreen::printField(TDC& dc, const HeaderFonts& f, int y, int label,
                                std::initializer_list<std::string> values, int gap) {
    const char* text =
        programState().BASE ? programState().BASE->getComment(static_cast<std::uint16_t>(label)) : nullptr;
    const std::string name = text ? text : "";
    dc.SetBkMode(TRANSPARENT);
    dc.SelectObject(*f.label);
    dc.TextOut(kPrintTop, y, name.c_str());
    const int colonX = widthOf(dc, name) + kPrintTop + 2;
    dc.TextOut(colonX, y, ":");
    int x = colonX + widthOf(dc, ":") + 40;
    dc.SelectObject(*f.value);
    bool first = true;
    for (const std::string& v : values) {
        if (!first)
            x += gap;
        first = false;
        dc.TextOut(x, y, v.c_str());
        x += widthOf(dc, v);
    }
    dc.RestoreFont();
}

void TMyChartScreen::printBirthDate(TDC& dc, const HeaderFonts& f, int y, const TMyUserInfo& p) {
    printField(dc, f, y, 45,
               {std::to_string(p.day), "-", std::to_string(p.month), "-", std::to_string(p.year)}, 4);
}

void TMyChartScreen::printBirthTime(TDC& dc, const HeaderFonts& f, int y, const TMyUserInfo& p) {
    auto text = [](int n) {
        const char* t =
            programState().BASE ? programState().BASE->getComment(static_cast<std::uint16_t>(n)) : nullptr;
        return std::string(t ? t : "");
    };
    printField(dc, f, y, 46, {std::to_string(p.hour), text(57), std::to_string(p.minute), text(58)}, 10);
}

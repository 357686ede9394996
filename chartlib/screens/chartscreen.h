#pragma once
// TMyChartScreen: what the chart pages share on top of TMyScreen. The
// children they build themselves from the object base by name (with a class
// check; a missing or mistyped one stays null and everything that would use
// it is skipped), the text pane and its two buttons (24107 open, 24108
// close) in the text menu, the person panel, the pop-up help of the chart
// pages (24171, 24172, 24187), the copies of the pane's text and of the
// wheel's picture, and printing: the page's header on the first page
// (Height1Page and Print1Page of each page), then the pane's text.
//
// Not a stored class: each page reads and writes its own record. Program
// thread only.

#include "screenlib/base/base.h"
#include "screenlib/base/programstate.h"
#include "screenlib/screens/myscreen.h"
#include "screenlib/screens/printpage.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

class TMyPersTxtWindow;
class TMyPersonDialog;
class TMyStaticTextWindow;
class TMyUserInfo;

class TMyChartScreen : public TMyScreen {
public:
    static constexpr unsigned CM_OPEN_PERSON_DIALOG = 24030;
    static constexpr unsigned CM_MAP_DONE = 24033;
    static constexpr unsigned CM_CALCULATE = 24036;
    static constexpr unsigned CM_OPEN_TEXT = 24107;
    static constexpr unsigned CM_CLOSE_TEXT = 24108;
    static constexpr unsigned CM_DETAIL_MAP = 24111;
    static constexpr unsigned CM_CLOSE_POPUP_HELP = 24171;
    static constexpr unsigned CM_POPUP_HELP = 24172;
    // The pop-up help window of the chart pages.
    static constexpr const char* PopupHelpName = "HPOPWH";

    ~TMyChartScreen() override;

    // The text from the open help window's text pane, else from the page's
    // text pane; nothing when neither has a text.
    void copyText() override;
    // The wheel's pixels on the screen, in the forms of copyScreen.
    void copyImage() override;
    // 24065 (picture) only while no panel, no help and no text pane is
    // shown; 24066 (text) while the help or the pane has a text.
    void setPopupButton() override;
    void InvalidateText() override;
    // The pages of the header and the pane's text as the pane breaks them
    // (screenlib/screens/printpage.h): the header is the first page's lead,
    // each page's body from kPrintTop, VERTRES - pageReserve() tall (at least 1 unit); height :=
    // the header's height and the text's.
    int getMaxPage(TDC& dc, std::uint32_t& height) override;
    void reFormat(TDC& dc, int printing) override;
    // Page 1: the header (when the page has its persons), then the pane's
    // text below it; the other pages: the pane's text from the top.
    void Print(TDC& dc, int page, int y, TRect& rect) override;

    // Shows the pane and swaps the text buttons; CloseTxtWindow the mirror.
    void OpenTxtWindow();
    void CloseTxtWindow();

    // The first-page header: its height, and drawing it from y (the y below
    // it returned). 0 and y unchanged while the page lacks its persons.
    virtual int Height1Page(TDC& dc) = 0;
    virtual int Print1Page(TDC& dc, int y, TRect& rect) = 0;

    // Whether the header is printed (the page has its persons).
    virtual bool hasHeader() const = 0;
    // Header space of the page's printed pages: a page's body is VERTRES
    // less this (kPageMargin unless a page keeps another).
    virtual int pageReserve() const { return kPageMargin; }
    // Casts the chart(s) and fills the children; nothing without the persons.
    virtual void Calculate() = 0;
    // Hide (show again) what must not be used while the panel is open.
    virtual void DisableButGetDial() = 0;
    virtual void EnableButGetDial() = 0;

    TMyPersTxtWindow* textPane = nullptr; // a child, or null
    TMyMenu* textMenu = nullptr;          // a child, or null
    TMyPersonDialog* panel = nullptr;     // the open panel, a child, or null
    TWindow* wheelWindow = nullptr;       // the wheel, a child, or null

protected:
    using TMyScreen::TMyScreen;

    // Header space of a printed page (its body is VERTRES less this), and
    // where the header and the text start.
    static constexpr int kPageMargin = 150;
    static constexpr int kPrintTop = printpage::kPrintTop;

    // Built from the object base as a child and created; null when the
    // name is empty or the object is missing or of another class.
    template <class T> T* loadChild(const std::string& name);
    // The text menu with 24108 hidden and 24107 shown but disabled.
    void loadTextMenu(const std::string& name);
    // The text pane, its text window emptied, hidden.
    void loadTextPane(const std::string& name);

    // The commands every chart page handles alike (24036 excepted, which
    // calls Calculate); true when `msg` was one.
    bool chartCommand(MSG& msg);

    // Print button 24068 of the page menu enabled or not, redrawn.
    void enablePrint(bool enable);
    // Button `id` of the text menu enabled or not, redrawn.
    void enableTextButton(int id, bool enable);
    void deletePopupHelp();
    void removeBalloon();
    // Hides (or shows) the button 24030 of every menu of the page but the
    // text menu, or, without one, the menu named `menuName`.
    void showPanelButtons(bool show, const char* menuName);
    // Deletes the open panel, if any.
    void deletePanel();

    // The page's steps of the panel's round trip: opening it (24030), its
    // confirmation (24031), and hiding or showing what its map covers.
    virtual void openPanel() = 0;
    virtual void panelConfirmed() = 0;
    virtual void showMapParts(bool show) = 0;
    // 24030, 24031, 24032 and 24033 of the panel, each closing the help
    // first (24032 only with `closeHelpOnMap`); 24033 passes on to the
    // panel. False for any other command.
    bool panelCommand(unsigned id, bool closeHelpOnMap);
    // Opens the panel `name` of class T (derived from TMyPersonDialog):
    // the pop-up help gone, printing off, `labels` emptied, an open text
    // pane closed, the text menu hidden and any old panel deleted; once it is built, DisableButGetDial
    // and `hidden` hidden. Nothing when `name` is empty; a missing or
    // mistyped object leaves no panel.
    template <class T>
    void openPanelOf(const std::string& name, std::initializer_list<TMyStaticTextWindow*> labels,
                     TWindow* hidden);
    // After the panel's confirmation: the panel deleted, `shown` shown,
    // EnableButGetDial, the text menu shown.
    void closePanel(TWindow* shown);
    // The label shows the person's name, when both are there and it has one.
    static void showName(TMyStaticTextWindow* label, const TMyUserInfo* p);
    // Each non-null window shown or hidden.
    static void showWindows(bool show, std::initializer_list<TWindow*> windows);

    // The persons' header lines: numbered text `label` in bold at x 100, a
    // bold ":", then the values in regular type from 40 past the colon,
    // each `gap` after the one before; y does not move.
    struct HeaderFonts;
    static void printField(TDC& dc, const HeaderFonts& f, int y, int label,
                           std::initializer_list<std::string> values, int gap);
    // Date "d-m-y" (gap 4) and time "h <57> m <58>" (gap 10) lines.
    static void printBirthDate(TDC& dc, const HeaderFonts& f, int y, const TMyUserInfo& p);
    static void printBirthTime(TDC& dc, const HeaderFonts& f, int y, const TMyUserInfo& p);
    // The title (numbered text), centred in rect; false when there is none.
    static bool printTitle(TDC& dc, const HeaderFonts& f, int y, int text, const TRect& rect);

private:
    void clearForPanel(std::initializer_list<TMyStaticTextWindow*> labels);
    // Takes `p` (or null) as the open panel; the balloon removed either way.
    void showPanel(TMyPersonDialog* p, TWindow* hidden);
    void popupHelpTopic(const char* name);
    void dismissPopupHelp();
};

// The three header fonts of a printed first page ("Times New Roman", 14
// point bold, 12 point bold and 12 point regular, for the device) and the
// line heights of the two bold ones.
struct TMyChartScreen::HeaderFonts {
    explicit HeaderFonts(TDC& dc);
    ~HeaderFonts();
    std::unique_ptr<TFont> title, label, value;
    int h14 = 0, h12 = 0;
};

template <class T> T* TMyChartScreen::loadChild(const std::string& name) {
    if (name.empty() || !programState().BASE)
        return nullptr;
    auto w = programState().BASE->getObjectAs<T>(name.c_str());
    if (!w)
        return nullptr;
    T* child = w.release();
    child->SetParent(this);
    child->Create();
    return child;
}

template <class T>
void TMyChartScreen::openPanelOf(const std::string& name, std::initializer_list<TMyStaticTextWindow*> labels,
                                 TWindow* hidden) {
    if (name.empty())
        return;
    clearForPanel(labels);
    T* p = nullptr;
    if (programState().BASE)
        p = programState().BASE->getObjectAs<T>(name.c_str()).release();
    showPanel(p, hidden);
}

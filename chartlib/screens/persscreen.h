#pragma once
// TMyPersonScreen: the page of the personal horoscope. The person panel
// (built on 24030, deleted on 24031) gives a person; the page casts the
// birth chart, finds the aspects between the planets and between the
// Ascendant, the Midheaven and the node and the planets, hands them to its
// table and wheel, and fills its text pane with the interpretation topics:
// the sign of each planet, each planet-to-planet aspect and the house of
// each planet. It prints a header with the person's data followed by the
// text, copies the text or the wheel's picture, and shows the pop-up help.
//
// The record names the children the page builds itself in SetChildData,
// each checked for its class; a missing one is left out and every step on
// it skipped. The page owns the aspect arrays; the table and the wheel keep
// pointers into them until the next calculation.
//
// Program thread only; Calculate runs to its end inside the command (one
// chart cast) under the wait cursor.

#include "chartlib/screens/aspectsearch.h"
#include "screenlib/screens/myscreen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TMyMenu;
class TMyPersGorWindow;
class TMyPersTableWindow;
class TMyPersTxtWindow;
class TMyPersonDialog;
class TMyStaticTextWindow;
class TMyUserInfo;

class TMyPersonScreen : public TMyScreen {
public:
    static constexpr const char* kClassName = "TMyPersonScreen";
    static TStreamableBase* build() { return new TMyPersonScreen(StreamingCtor{}); }

    static constexpr unsigned CM_OPEN_PERSON_DIALOG = 24030;
    static constexpr unsigned CM_PERSON_OK = 24031;
    static constexpr unsigned CM_OPEN_MAP = 24032;
    static constexpr unsigned CM_MAP_DONE = 24033;
    static constexpr unsigned CM_CALCULATE = 24036;
    static constexpr unsigned CM_OPEN_TEXT = 24107;
    static constexpr unsigned CM_CLOSE_TEXT = 24108;
    static constexpr unsigned CM_DETAIL_MAP = 24111;
    static constexpr unsigned CM_CLOSE_POPUP_HELP = 24171;
    static constexpr unsigned CM_POPUP_HELP = 24172;

    static constexpr const char* kHelpTopic = "HELP03";
    static constexpr const char* kPopupHelpName = "HPOPWH";
    // A menu without a 24030 button that is hidden whole while the panel is open.
    static constexpr const char* kHiddenMenu = "PMPL1";
    // Where the printed text and the header's labels start.
    static constexpr int kPrintTop = 100;
    static constexpr int kLabelX = 100;

    TMyPersonScreen(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    // Destroys the window, then releases the engine's aspect grid; the
    // children go with the page.
    ~TMyPersonScreen() override;

    // Not printable until the first calculation; the page's help topic; the
    // system palette.
    void SetupWindow() override;
    // Builds the named children in record order (see the class comment).
    void SetChildData() override;
    bool PreProcessMsg(MSG& msg) override;

    // The help window's text, else the text pane's, as plain text on the
    // clipboard; nothing when neither has a text.
    void copyText() override;
    // The wheel's pixels on the clipboard as copyScreen puts the page's.
    void copyImage() override;
    // Enables the copy buttons of the open pop-up for what can be copied.
    void setPopupButton() override;
    void InvalidateText() override;

    // Printing: the header of the person on page 1, then the text pane.
    int getMaxPage(TDC& dc, std::uint32_t& height) override;
    void reFormat(TDC& dc, int printing) override;
    void Print(TDC& dc, int page, int y, TRect& rect) override;
    // The header from y: title, name, birth date and time; returns the y
    // below it (y itself without a person or a base).
    int Print1Page(TDC& dc, int y, TRect& rect);
    // The header's height with the name line; 0 without a person.
    int Height1Page(TDC& dc);

    // Casts the person's chart and refills the table, the wheel and the text.
    void Calculate();
    // Hide and show what must not be used while the panel is open.
    void DisableButGetDial();
    void EnableButGetDial();
    void OpenTxtWindow();
    void CloseTxtWindow();

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    // Selects the person palette before the pictures are read.
    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;
    // The screen parameters, then the names of the name label, table,
    // wheel, text pane, person panel and text menu (strings, 0 for none).
    static TMyPersonScreen* import(const char* name, const char* text, int& pos, TWindow* parent);

    // Names from the record; empty for none.
    std::string nameStaticName, tableName, wheelName, textPaneName, panelName, textMenuName;

    // The last calculation's aspects, in search order (first planet, second
    // planet, aspect), as parallel arrays: the AspectAngle index, the first
    // planet and the second (0..9, first < second). The table and the wheel
    // point into them.
    std::int16_t numbAsp = 0;
    std::vector<std::int16_t> aspList, planetList, planetList2;
    // The aspects of the angle points (0 Ascendant, 1 Midheaven, 2 node) to
    // the planets: index, angle point, planet.
    std::int16_t numbAngleAsp = 0;
    std::vector<std::int16_t> angleAspList, angleList, anglePlanetList;

    // Children of the page, or null.
    TMyStaticTextWindow* nameStatic = nullptr;
    TMyPersTableWindow* table = nullptr;
    TMyPersGorWindow* wheel = nullptr;
    TMyPersTxtWindow* textPane = nullptr;
    TMyPersonDialog* panel = nullptr; // while open
    TMyMenu* textMenu = nullptr;

    // The person last confirmed on the panel; null until then.
    std::unique_ptr<TMyUserInfo> person;

protected:
    explicit TMyPersonScreen(StreamingCtor s);

private:
    void openPanel();
    void panelConfirmed();
    void showPopupHelp(const char* topic);
    void dismissPopupHelp();
    void deletePopupHelp();
    // The print button of the page menu enabled or not, redrawn.
    void enablePrint(int enabled);
};

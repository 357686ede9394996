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
// pointers into them until the next calculation. The text pane, the text
// menu, the panel, the pop-up help, the copies and printing are those of
// every chart page (TMyChartScreen).
//
// Program thread only; Calculate runs to its end inside the command (one
// chart cast) under the wait cursor.

#include "chartlib/screens/chartscreen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TMyPersGorWindow;
class TMyPersTableWindow;
class TMyStaticTextWindow;
class TMyUserInfo;

class TMyPersonScreen : public TMyChartScreen {
public:
    static constexpr const char* kClassName = "TMyPersonScreen";
    static TStreamableBase* build() { return new TMyPersonScreen(StreamingCtor{}); }

    static constexpr unsigned CM_PERSON_OK = 24031;
    static constexpr unsigned CM_OPEN_MAP = 24032;

    static constexpr const char* kHelpTopic = "HELP03";
    // A menu without a 24030 button that is hidden whole while the panel is open.
    static constexpr const char* kHiddenMenu = "PMPL1";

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

    // Printing: the header of the person on page 1 (title, name, birth
    // date and time), then the text pane. Print1Page returns the y below
    // the header (y itself without a person or a base); Height1Page the
    // header's height with the name line, 0 without a person.
    int Print1Page(TDC& dc, int y, TRect& rect) override;
    int Height1Page(TDC& dc) override;
    bool hasHeader() const override { return person != nullptr; }
    // The personal page keeps kPrintTop of header space on a printed page.
    int pageReserve() const override { return kPrintTop; }

    // Casts the person's chart and refills the table, the wheel and the text.
    void Calculate() override;
    // Hide and show what must not be used while the panel is open.
    void DisableButGetDial() override;
    void EnableButGetDial() override;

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

    // The person last confirmed on the panel; null until then.
    std::unique_ptr<TMyUserInfo> person;

protected:
    explicit TMyPersonScreen(StreamingCtor s);

private:
    void openPanel() override;
    void panelConfirmed() override;
    void showMapParts(bool show) override;
    // The print and copy buttons of a pop-up left open (the start pop-up)
    // follow the page's state after each of its commands, not only when
    // the pop-up opens.
    void followPopup();
};

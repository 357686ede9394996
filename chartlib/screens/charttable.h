#pragma once
// The chart tables of the chart pages, the companions of the wheels: each
// planet's sign as a glyph with its degree and minute, the house cusps, and
// grids of aspect glyphs. The numbers go into the table's stored label
// children (TMyStaticTextWindow) found by their text-slot id; the glyphs are
// buttons from the object base placed in the glyph menus named in the record.
//
// TMyPersTableWindow and TMyCompatTableWindow read the planets of the
// engine's current chart; TMyPredictTableWindow shows up to 15 rows of
// transit aspects with their hours. The page owns the aspect arrays and sets
// the pointers before it calls Calculate; the tables only read them (the
// prediction table raises a last hour equal to the first) and skip any entry
// whose index lies outside the tables it selects from. One thread (the
// program's message loop); a missing base, menu or glyph leaves its part out.

#include "chartlib/screens/charttables.h"
#include "screenlib/screens/getbgwindow.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class TMyMenu;

// What the three tables share: the record (the TMyGetBgWindow record and the
// names of their glyph menus), the menus, the text slots and the glyphs.
// Not a stored class.
class TMyChartTable : public TMyGetBgWindow {
public:
    static constexpr unsigned CM_DISMISS_POPUP_HELP = 24187;

    ~TMyChartTable() override;

    // Loads each named menu as a child, in record order.
    void SetChildData() override;
    // Posts 24187 (dismiss the pop-up help) to the parent.
    void EvLButtonDown(uint keys, TPoint& p) override;
    // Gives a copy of `text` to the first label child whose text-slot id is
    // `id`; nothing when there is none.
    void setChildText(std::int16_t id, const char* text);

    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

protected:
    using TMyGetBgWindow::TMyGetBgWindow;
    // The menus of the class in record order: name and menu.
    virtual std::vector<std::pair<std::string*, TMyMenu**>> menuSlots() = 0;
    // The common parameters and the menu names; nonzero on error.
    static int importTable(TMyChartTable* t, const char* name, const char* text, int& pos, TWindow* parent);

    // The glyph `name` from the base at Y = y (and X = x when given; its
    // stored X otherwise), appended to `menu`.
    static void addGlyphAt(TMyMenu* menu, const char* name, int y, int x = -1);
    // Degree and minute into their slots, the sign glyph into the row.
    void showPosition(TMyMenu* menu, std::int16_t sign, std::int16_t degree, std::int16_t minute,
                      std::int16_t degreeSlot, std::int16_t minuteSlot, int row);
    // Planets Sun..Pluto of the engine's current chart into `menu`.
    void showPlanets(TMyMenu* menu);
};

// The personal page's table: planets, Ascendant, Midheaven and node, the
// twelve cusps, the planet-to-planet aspects and the aspects to the angles.
class TMyPersTableWindow : public TMyChartTable {
public:
    static constexpr const char* kClassName = "TMyPersTableWindow";
    static TStreamableBase* build() { return new TMyPersTableWindow(StreamingCtor{}); }

    TMyPersTableWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TMyPersTableWindow() override;

    // Refills every part from the engine's current chart, with `count`
    // planet-to-planet aspects and angleAspectCount aspects to the angles.
    void Calculate(std::int16_t count);

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;

    static TMyPersTableWindow* import(const char* name, const char* text, int& pos, TWindow* parent);

    std::string planetMenuName, aspectMenuName, cuspMenuName, cusp2MenuName, angleAspectMenuName;
    TMyMenu* planetMenu = nullptr; // children of the table, or null
    TMyMenu* aspectMenu = nullptr;
    TMyMenu* cuspMenu = nullptr;  // cusps 1 to 6
    TMyMenu* cusp2Menu = nullptr; // cusps 7 to 12
    TMyMenu* angleAspectMenu = nullptr;
    // The page's: aspect index, first planet 0..9, second planet (greater).
    const std::int16_t* aspectKind = nullptr;
    const std::int16_t* aspectFirst = nullptr;
    const std::int16_t* aspectSecond = nullptr;
    std::int16_t angleAspectCount = 0;
    // The page's: aspect index, angle (0 Ascendant, 1 Midheaven, else the
    // node) and planet 0..9.
    const std::int16_t* angleAspectKind = nullptr;
    const std::int16_t* angleAspectAngle = nullptr;
    const std::int16_t* angleAspectPlanet = nullptr;

protected:
    explicit TMyPersTableWindow(StreamingCtor s) : TMyChartTable(s) {}
    std::vector<std::pair<std::string*, TMyMenu**>> menuSlots() override;

private:
    void clearPointers();
    void showCusps(TMyMenu* menu, int firstCusp, std::int16_t degreeSlot, std::int16_t minuteSlot);
};

// The compatibility page's table: the first person's planets (the engine's
// current chart) and the grid of aspects between the two persons.
class TMyCompatTableWindow : public TMyChartTable {
public:
    static constexpr const char* kClassName = "TMyCompatTableWindow";
    static TStreamableBase* build() { return new TMyCompatTableWindow(StreamingCtor{}); }

    TMyCompatTableWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TMyCompatTableWindow() override;

    // Refills the planets and the aspectCount aspects.
    void Calculate();

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;

    static TMyCompatTableWindow* import(const char* name, const char* text, int& pos, TWindow* parent);

    std::string planetMenuName, aspectMenuName;
    TMyMenu* planetMenu = nullptr;
    TMyMenu* aspectMenu = nullptr;
    std::int16_t aspectCount = 0;
    // The page's: aspect index, first person's planet 0..9, partner's planet 0..9.
    const std::int16_t* aspectKind = nullptr;
    const std::int16_t* aspectFirst = nullptr;
    const std::int16_t* aspectSecond = nullptr;

protected:
    explicit TMyCompatTableWindow(StreamingCtor s) : TMyChartTable(s) {}
    std::vector<std::pair<std::string*, TMyMenu**>> menuSlots() override;
};

// The prediction page's table: a row per transit aspect, at most 15, with
// the transit planet's and the natal point's names and the span of hours.
class TMyPredictTableWindow : public TMyChartTable {
public:
    static constexpr const char* kClassName = "TMyPredictTableWindow";
    static TStreamableBase* build() { return new TMyPredictTableWindow(StreamingCtor{}); }
    static constexpr int kRows = 15;

    TMyPredictTableWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TMyPredictTableWindow() override;

    // Blanks every row, then fills the first rowCount (at most 15). A last
    // hour equal to the first is raised by one (at most 24) in the page's array.
    void Calculate();

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;

    static TMyPredictTableWindow* import(const char* name, const char* text, int& pos, TWindow* parent);

    std::string menuName;
    TMyMenu* menu = nullptr;
    std::int16_t rowCount = 0;
    // The page's: aspect index, transit planet 0..9, natal point 0..11
    // (planets, Ascendant, Midheaven), first and last hour 0..24.
    const std::int16_t* aspList = nullptr;
    const std::int16_t* transitList = nullptr;
    const std::int16_t* natalList = nullptr;
    const std::int16_t* hourFirst = nullptr;
    std::int16_t* hourEnd = nullptr;
    // The time span of each row as last shown.
    std::array<std::string, kRows> rowTexts;

protected:
    explicit TMyPredictTableWindow(StreamingCtor s) : TMyChartTable(s) {}
    std::vector<std::pair<std::string*, TMyMenu**>> menuSlots() override;
};

// Text-slot ids of the tables.
enum : std::int16_t {
    ID_PLANET_DEG = 24037, // + planet 0..9
    ID_PLANET_MIN = 24049,
    ID_ANGLE_DEG = 24070, // Ascendant, Midheaven, node
    ID_CUSP_DEG = 24073,  // + cusp 0..11
    ID_ANGLE_MIN = 24085,
    ID_CUSP_MIN = 24088,
    ID_TRANSIT_NAME = 24118, // + row 0..14
    ID_NATAL_NAME = 24134,
    ID_ASPECT_TIME = 24150,
};

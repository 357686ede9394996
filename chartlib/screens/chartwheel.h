#pragma once
// The chart wheels of the chart pages: twelve house cusp lines, the house
// numbers, the four angles, the sign symbols on the rim, a symbol and a tick
// for every planet, and a coloured line for every aspect. The wheel draws
// the lines itself; every symbol is an image button from the object base,
// placed in the wheel's glyph menu (a child window named in its record).
//
// TMyPersGorWindow shows the engine's current chart; TMyPredictGorWindow the
// natal chart with the transit planets of a day, TMyCompatGorWindow a first
// person's chart with a partner's planets: both take the cusps from the
// engine's current chart and the planets from positions their page copies in.
//
// The page owns the aspect arrays and sets the pointers before it calls
// Calculate; the wheel only reads them, and draws no line whose index or end
// point is out of range. One thread (the program's message loop); nothing
// blocks, and a missing base, menu or symbol leaves its part out silently.

#include "chartlib/screens/aspectsearch.h"
#include "chartlib/screens/charttables.h"
#include "screenlib/screens/getbgwindow.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TMyButton;
class TMyMenu;

// One straight line in the wheel's coordinates; width 0 is an empty slot.
struct WheelLine {
    std::int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::int16_t red = 0, green = 0, blue = 0, width = 0;
    bool empty() const { return width == 0; }
    friend bool operator==(const WheelLine&, const WheelLine&) = default;
};

// What the three wheels share: the record (the TMyGetBgWindow record and the
// glyph menu's name), the glyph menu, the cusp, sign and symbol steps of a
// calculation, the overlap avoidance and the painting. Not a stored class.
class TMyChartWheel : public TMyGetBgWindow {
public:
    static constexpr unsigned CM_DISMISS_POPUP_HELP = 24187;

    ~TMyChartWheel() override;

    // Builds the glyph menu named in the record as a child and creates it.
    void SetChildData() override;
    // The background, then the cusp lines, the aspect lines and the ticks.
    void EvPaint() override;
    // Posts 24187 (dismiss the pop-up help) to the parent.
    void EvLButtonDown(uint keys, TPoint& p) override;

    // Recomputes from the engine's current chart (and the copied positions)
    // with `count` aspects from the page's arrays; the page repaints.
    void Calculate(std::int16_t count);
    // Drops every line; the prediction wheel also forgets what its page
    // copied in.
    virtual void clearDrawLine();
    // Places `button` (not in the menu yet) at `angle` (degrees) on the ring
    // (offset, radius), or nearby where it overlaps no symbol of the menu.
    void setButtonPos(TMyButton* button, float angle, std::int16_t offset, float radius);

    void Read(ipstream& is, std::uint32_t version) override;
    void Write(opstream& os) const override;

    std::string menuName;    // empty: no glyph menu
    TMyMenu* menu = nullptr; // a child window of the wheel, or null
    std::int16_t rotation = 0;
    std::int16_t aspectCount = 0;
    const std::int16_t* aspectKind = nullptr; // the page's: AspectAngle index of each aspect
    // Empty until a calculation makes them; an empty record is not drawn.
    std::vector<WheelLine> cuspLines;   // 12
    std::vector<WheelLine> innerTicks;  // one record per symbol slot
    std::vector<WheelLine> aspectLines; // aspectCount

protected:
    TMyChartWheel(TWindow* parent, const char* title, TModule* module);
    explicit TMyChartWheel(StreamingCtor s);
    // The common parameters and the glyph menu's name; nonzero on error.
    static int importWheel(TMyChartWheel* w, const char* name, const char* text, int& pos, TWindow* parent);

    // Wheel angle in degrees (0..360) of a position; sign above 12 counts as 1.
    float wheelAngle(const SignPosition& p) const;
    // The point at `angle` (degrees) on a ring.
    static TPoint ringPoint(float angle, const WheelRing& ring);
    // Centres a symbol on the ring point (no overlap test) and adds it.
    void addSymbolAt(const char* name, float angle, const WheelRing& ring);
    // Places the planet symbol `glyph` at p with its inner tick in
    // innerTicks[record]; false (tick left empty) when the symbol is missing.
    bool placePlanet(const char* glyph, const SignPosition& p, std::size_t record, const LineStyle& style,
                     float* angle = nullptr);
    static WheelLine lineBetween(TPoint from, TPoint to, const LineStyle& style);

    // Called while the cusps are drawn, with the cusp's inner end.
    virtual void cuspDrawn(int cusp, TPoint inner) {}
    // The engine's planets or the copied ones, into innerTicks and the menu.
    virtual void placePlanets() = 0;
    // The two end points of aspect i; false when either has nothing drawn.
    virtual bool aspectEnds(int i, TPoint& from, TPoint& to) const = 0;
    // Drops the lines and the aspect count, not what the page gave.
    virtual void clearLines();
    // A tick record's start when it holds a tick.
    bool tickStart(int record, TPoint& p) const;
    virtual void paintTicks(TDC& dc) const;
    static void drawLine(TDC& dc, const WheelLine& line);

private:
    void drawCusps();
    void placeSigns();
    void drawAspects(std::int16_t count);
};

// The personal page's wheel: one chart, the engine's current one, with an
// inner and an outer tick per planet.
class TMyPersGorWindow : public TMyChartWheel {
public:
    static constexpr const char* kClassName = "TMyPersGorWindow";
    static TStreamableBase* build() { return new TMyPersGorWindow(StreamingCtor{}); }

    TMyPersGorWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TMyPersGorWindow() override;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;

    static TMyPersGorWindow* import(const char* name, const char* text, int& pos, TWindow* parent);

    const std::int16_t* aspectFirst = nullptr;  // the page's: planet 0..9
    const std::int16_t* aspectSecond = nullptr; // the page's: planet 0..9
    std::vector<WheelLine> outerTicks;          // 10

protected:
    explicit TMyPersGorWindow(StreamingCtor s) : TMyChartWheel(s) {}
    void clearLines() override;
    void placePlanets() override;
    bool aspectEnds(int i, TPoint& from, TPoint& to) const override;
    void paintTicks(TDC& dc) const override;
};

// The prediction page's wheel: the natal planets (records 0..9) and the
// transit planets Sun..Neptune without the Moon (records 10..18), with the
// houses of the engine's current chart, which must be the natal one.
class TMyPredictGorWindow : public TMyChartWheel {
public:
    static constexpr const char* kClassName = "TMyPredictGorWindow";
    static TStreamableBase* build() { return new TMyPredictGorWindow(StreamingCtor{}); }
    static constexpr int kTransitCount = 9;
    static constexpr int kAscendantPoint = 10; // natal points after the planets
    static constexpr int kMidheavenPoint = 11;

    TMyPredictGorWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TMyPredictGorWindow() override;

    // Also forgets the copied positions and the page's arrays.
    void clearDrawLine() override;
    // The aspect index of the first entry with transit planet a and natal
    // point b; 0 when none or without the arrays.
    std::int16_t GetMyAspectForPlanets(std::int16_t a, std::int16_t b) const;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;

    static TMyPredictGorWindow* import(const char* name, const char* text, int& pos, TWindow* parent);

    std::array<SignPosition, PlanetCount> natal{};     // copied in; sign 0: not shown
    std::array<SignPosition, kTransitCount> transit{}; // copied in, Sun..Neptune
    const std::int16_t* aspectTransit = nullptr;       // the page's: transit planet 0..8
    const std::int16_t* aspectNatal = nullptr;         // the page's: natal point 0..11

protected:
    explicit TMyPredictGorWindow(StreamingCtor s) : TMyChartWheel(s) {}
    void cuspDrawn(int cusp, TPoint inner) override;
    void placePlanets() override;
    bool aspectEnds(int i, TPoint& from, TPoint& to) const override;

private:
    void forgetPoints();
    TPoint ascPoint, mcPoint;
    bool hasAsc = false, hasMc = false;
};

// The compatibility page's wheel: the first person's planets (records 0..9)
// and the partner's (records 10..19), with the houses of the engine's current
// chart, which must be the first person's.
class TMyCompatGorWindow : public TMyChartWheel {
public:
    static constexpr const char* kClassName = "TMyCompatGorWindow";
    static TStreamableBase* build() { return new TMyCompatGorWindow(StreamingCtor{}); }

    TMyCompatGorWindow(TWindow* parent, const char* title = nullptr, TModule* module = nullptr);
    ~TMyCompatGorWindow() override;

    // The aspect index of the first entry with first person's planet a and
    // partner's planet b; 0 when none or without the arrays.
    std::int16_t GetMyAspectForPlanets(std::int16_t a, std::int16_t b) const;

    const char* streamableName() const override { return kClassName; }
    std::uint32_t classVersion() const override { return 1; }
    void Read(ipstream& is, std::uint32_t version) override;

    static TMyCompatGorWindow* import(const char* name, const char* text, int& pos, TWindow* parent);

    std::array<SignPosition, PlanetCount> first{};  // copied in; sign 0: not shown
    std::array<SignPosition, PlanetCount> second{}; // copied in
    const std::int16_t* aspectFirst = nullptr;      // the page's: first person's planet 0..9
    const std::int16_t* aspectSecond = nullptr;     // the page's: partner's planet 0..9

protected:
    explicit TMyCompatGorWindow(StreamingCtor s) : TMyChartWheel(s) {}
    void placePlanets() override;
    bool aspectEnds(int i, TPoint& from, TPoint& to) const override;
};

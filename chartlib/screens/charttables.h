#pragma once
// Constant tables shared by the chart pages, their wheels and their tables:
// aspects with their orbs and line colours, glyph button names, the sign
// start angles and rings of the wheels, and the row and column positions of
// the tables. Typed in once, in charttables.cpp.
//
// Tables "by sign" and "by house" hold 13 entries and are indexed by the
// number itself (1..12); their entry 0 is never read (a name there is empty,
// so a stray look-up finds no object).

#include <array>
#include <cstdint>

inline constexpr int AspectCount = 9;    // aspect index 0..8
inline constexpr int PlanetCount = 10;   // Sun..Pluto, objects 1..10
inline constexpr int SignTableSize = 13; // entries 1..12 used

// Aspects by index: 0 conjunction, 1 semi-sextile, 2 sextile, 3 square,
// 4 trine, 5 quincunx, 6 opposition, 7 semi-square, 8 sesquiquadrate.
extern const std::array<std::int16_t, AspectCount> AspectAngle; // degrees
extern const std::array<std::int16_t, AspectCount> AspectOrb;   // whole degrees, strict test

// Line colours of the aspects on the wheels; a conjunction gets no line, so
// entry 0 holds -1.
extern const std::array<std::int16_t, AspectCount> AspectLineRed;
extern const std::array<std::int16_t, AspectCount> AspectLineGreen;
extern const std::array<std::int16_t, AspectCount> AspectLineBlue;
inline constexpr std::int16_t AspectLineWidth = 1;

// Orb of the transit test (inclusive) by transit planet Sun..Pluto.
extern const std::array<std::int16_t, PlanetCount> TransitOrb;

// Glyph buttons of the object base's window file.
extern const std::array<const char*, PlanetCount> PlanetGlyphNames;  // planet 0..9
extern const std::array<const char*, PlanetCount> PartnerGlyphNames; // second person's planet 0..9
extern const std::array<const char*, PlanetCount> TransitGlyphNames; // transit planet 0..9
extern const std::array<const char*, SignTableSize> SignGlyphNames;  // by sign 1..12, on a wheel
extern const std::array<const char*, SignTableSize> HouseGlyphNames; // by house 1..12, on a wheel
// The angular cusps 1, 4, 7, 10 in this order: index (cusp - 1) / 3.
extern const std::array<const char*, 4> AngleGlyphNames;
extern const std::array<const char*, SignTableSize> TableSignGlyphNames; // by sign 1..12, in a table row
extern const std::array<const char*, AspectCount> AspectGlyphNames;      // aspect index 0..8

// Wheel angle (screen degrees before rotation, growing clockwise) at which a
// sign begins, by sign 1..12; later signs lie at smaller angles.
extern const std::array<std::int16_t, SignTableSize> SignStartAngle;

// A ring of the wheel: a point at angle a lies at
// (floor(r cos a) + offset + r, floor(r sin a) + offset + r).
struct WheelRing {
    std::int16_t offset;
    float radius;
};

struct WheelRings {
    WheelRing planetGlyphs;
    WheelRing innerTickStart;
    WheelRing innerTickEnd;
    WheelRing outerTickStart; // personal wheel only
    WheelRing outerTickEnd;   // personal wheel only
    WheelRing houseGlyphs;
    WheelRing angleGlyphs;
    WheelRing angularCuspOuter; // cusps 1, 4, 7, 10
    WheelRing cuspOuter;        // the other cusps
    WheelRing cuspInner;        // every cusp
    WheelRing signGlyphs;
};
// The same rings serve all three wheels.
extern const WheelRings WheelLayout;

struct LineStyle {
    std::int16_t red;
    std::int16_t green;
    std::int16_t blue;
    std::int16_t width;
};
extern const LineStyle CuspLineStyle;
extern const LineStyle FirstChartTickStyle;  // natal, personal, first person
extern const LineStyle SecondChartTickStyle; // transits, second person

// Wheel constants.
inline constexpr std::int16_t SignGlyphOffset = 15;    // the middle of a sign
inline constexpr std::int16_t AscendantTurn = 180;     // rotation = sign start - turn
inline constexpr std::int16_t AscendantLateTurn = 210; // when the degree is above the limit
inline constexpr std::int16_t AscendantLateDegree = 15;
inline constexpr std::int16_t GlyphStepInward = 18; // overlap avoidance, units
inline constexpr std::int16_t GlyphStepAngle = 2;   // overlap avoidance, degrees
inline constexpr float DegreesPerRadian = 57.29578f;
inline constexpr float DegreesPerMinute = 1.0f / 60.0f;

// Table positions.
extern const std::array<std::int16_t, 13> TableRowY; // rows 10..12: Ascendant, Midheaven, node
extern const std::array<std::int16_t, PlanetCount> TableColumnX;
extern const std::array<std::int16_t, 15> PredictRowY;

// Numbered texts naming the points of a prediction row: the transit column by
// planet 0..9, the natal column by natal point 0..11 (planets, then the
// Ascendant and the Midheaven).
extern const std::array<std::int16_t, PlanetCount> PredictPlanetComment;
extern const std::array<std::int16_t, 12> PredictNatalComment;

// Time span of a prediction row: start hour, minute, end hour, minute.
inline constexpr const char* AspectTimeFormat = "%2dh%2dm - %2dh%2dm";

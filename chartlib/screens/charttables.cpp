/*
 * Holds the constant tables that the chart wheels, position tables and aspect tests read by index.
 * The aspect data is written one row per aspect and split at compile time into the public arrays,
 * so the angle, orb, glyph and colour of one index stay together. The other arrays are typed in
 * directly, and an entry's position is its key, so entries must not be reordered. In the wheel
 * layout, offset plus radius gives a ring's centre: planetGlyphs (82 + 144) and cuspInner (137 +
 * 89) both turn about 226.
 */
#include "chartlib/screens/charttables.h"

namespace {

// One aspect per row, by index; the public tables are its columns.
struct AspectRow {
    std::int16_t angle;
    std::int16_t orb;
    const char* glyph;
    std::int16_t red;
    std::int16_t green;
    std::int16_t blue;
};

// clang-format off
constexpr AspectRow kAspects[AspectCount] = {
    {0, 10, "BAS01", -1, -1, -1},
    {30, 4, "BAS02", 204, 102, 102},
    {60, 6, "BAS03", 160, 46, 168},
    {90, 6, "BAS04", 22, 75, 178},
    {120, 6, "BAS05", 67, 126, 158},
    {150, 4, "BAS06", 108, 162, 112},
    {180, 8, "BAS07", 0, 102, 11},
    {45, 4, "BAS08", 186, 31, 31},
    {135, 4, "BAS09", 149, 106, 195},
};
// clang-format on

template <typename T> constexpr std::array<T, AspectCount> aspectColumn(T AspectRow::*field) {
    // The member pointer selects both the column and its element type: &AspectRow::orb yields the
    // numbers 10, 4, 6, 6, 6, 4, 8, 4, 4, while &AspectRow::glyph yields an array of names.
    std::array<T, AspectCount> column{};
    for (int k = 0; k < AspectCount; ++k)
        column[k] = kAspects[k].*field;
    return column;
}

} // namespace

// constinit rejects an initialiser that would need run time, so static objects in other files can
// read these arrays during start-up.
constinit const std::array<std::int16_t, AspectCount> AspectAngle = aspectColumn(&AspectRow::angle);
constinit const std::array<std::int16_t, AspectCount> AspectOrb = aspectColumn(&AspectRow::orb);
constinit const std::array<const char*, AspectCount> AspectGlyphNames = aspectColumn(&AspectRow::glyph);
constinit const std::array<std::int16_t, AspectCount> AspectLineRed = aspectColumn(&AspectRow::red);
constinit const std::array<std::int16_t, AspectCount> AspectLineGreen = aspectColumn(&AspectRow::green);
constinit const std::array<std::int16_t, AspectCount> AspectLineBlue = aspectColumn(&AspectRow::blue);

// The limit is inclusive, so 0 asks for the exact whole degree. Planet 5 with orb 1 makes a square
// at 89, 90 or 91.
const std::array<std::int16_t, PlanetCount> TransitOrb = {0, 0, 0, 0, 0, 1, 2, 2, 2, 2};

// clang-format off
const std::array<const char*, PlanetCount> PlanetGlyphNames = {"BPL01", "BPL02", "BPL03", "BPL04", "BPL05", "BPL06", "BPL07", "BPL08", "BPL09", "BPL10"};
const std::array<const char*, PlanetCount> PartnerGlyphNames = {"BPP01", "BPP02", "BPP03", "BPP04", "BPP05", "BPP06", "BPP07", "BPP08", "BPP09", "BPP10"};
const std::array<const char*, PlanetCount> TransitGlyphNames = {"BPT01", "BPT02", "BPT03", "BPT04", "BPT05", "BPT06", "BPT07", "BPT08", "BPT09", "BPT10"};
const std::array<const char*, SignTableSize> SignGlyphNames = {"", "BCS01", "BCS02", "BCS03", "BCS04", "BCS05", "BCS06", "BCS07", "BCS08", "BCS09", "BCS10", "BCS11", "BCS12"};
const std::array<const char*, SignTableSize> HouseGlyphNames = {"", "BHO01", "BHO02", "BHO03", "BHO04", "BHO05", "BHO06", "BHO07", "BHO08", "BHO09", "BHO10", "BHO11", "BHO12"};
// The name numbers do not follow the index: cusp 4 has index (4 - 1) / 3 = 1 and takes BASC04.
const std::array<const char*, 4> AngleGlyphNames = {"BASC01", "BASC04", "BASC02", "BASC03"};
const std::array<const char*, SignTableSize> TableSignGlyphNames = {"", "BSI01", "BSI02", "BSI03", "BSI04", "BSI05", "BSI06", "BSI07", "BSI08", "BSI09", "BSI10", "BSI11", "BSI12"};

// For signs 1 to 12 the value is 360 - 30 x sign: sign 1 gives 330, sign 12 gives 0.
const std::array<std::int16_t, SignTableSize> SignStartAngle = {0, 330, 300, 270, 240, 210, 180, 150, 120, 90, 60, 30, 0};
// clang-format on

const WheelRings WheelLayout = {
    .planetGlyphs = {82, 144.0f},
    .innerTickStart = {137, 89.0f},
    .innerTickEnd = {126, 100.0f},
    .outerTickStart = {67, 159.0f},
    .outerTickEnd = {56, 170.0f},
    .houseGlyphs = {116, 111.0f},
    .angleGlyphs = {9, 217.0f},
    .angularCuspOuter = {12, 214.0f},
    .cuspOuter = {48, 178.0f},
    .cuspInner = {137, 89.0f},
    .signGlyphs = {39, 187.0f},
};

const LineStyle CuspLineStyle = {124, 102, 69, 1};
const LineStyle FirstChartTickStyle = {255, 255, 175, 1};
const LineStyle SecondChartTickStyle = {206, 222, 231, 1};

// Rows are 18 apart, except for a step of 20 from row 9 (164) to row 10 (184), which sets the
// three angle points off from the planets.
const std::array<std::int16_t, 13> TableRowY = {2, 20, 38, 56, 74, 92, 110, 128, 146, 164, 184, 202, 220};
const std::array<std::int16_t, PlanetCount> TableColumnX = {1, 19, 37, 55, 73, 91, 109, 127, 145, 163};
// clang-format off
const std::array<std::int16_t, 15> PredictRowY = {0, 18, 36, 54, 72, 90, 108, 126, 144, 162, 180, 198, 216, 234, 252};
// clang-format on

const std::array<std::int16_t, PlanetCount> PredictPlanetComment = {17, 18, 20, 22, 19, 21, 23, 24, 25, 26};
// The first ten entries equal PredictPlanetComment, so a changed planet text number belongs in
// both arrays.
const std::array<std::int16_t, 12> PredictNatalComment = {17, 18, 20, 22, 19, 21, 23, 24, 25, 26, 100, 102};

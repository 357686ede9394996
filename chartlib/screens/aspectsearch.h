#pragma once
// The aspect search of the chart pages on positions read back from the engine
// (sign, degree, minute), and the topic keys the pages give their text pane.
// Pure functions: no engine, no windows.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "chartlib/screens/charttables.h"

// A position as the engine reads it back: sign 1..12, degree 0..29, minute 0..59.
struct SignPosition {
    std::int16_t sign = 0;
    std::int16_t degree = 0;
    std::int16_t minute = 0;
};

// (sign - 1) x 30 + degree.
std::int16_t wholeDegrees(const SignPosition& p);

// The separation of two positions in whole degrees, 0..180: the difference of
// the whole degrees, one less when the larger position has fewer minutes,
// then folded above 180. Two positions in the same degree are 0 apart
// whatever their minutes. The borrow comes before the fold, so a pair whose
// shorter arc crosses 0 Aries comes out one degree larger than its arc
// rounded down (359 00 and 8 48 are 10 apart); the stored interpretations
// were chosen by this rule.
std::int16_t aspectSeparation(const SignPosition& a, const SignPosition& b);

// Personal and compatibility pages: aspect k (0..8) holds when the separation
// is strictly within AspectOrb[k] of AspectAngle[k]. False for any other k.
bool aspectHolds(std::int16_t separation, int aspect);

// Prediction page: aspect k holds when the separation is within
// TransitOrb[transitPlanet] of AspectAngle[k], limit included. False for an
// aspect or planet out of range.
bool transitAspectHolds(std::int16_t separation, int aspect, int transitPlanet);

// The aspects the prediction page looks for, in the order it tries them.
inline constexpr std::array<std::int16_t, 5> TransitAspects = {0, 2, 3, 4, 6};
inline constexpr int TransitPlanetCount = 9; // Sun..Neptune
inline constexpr int TransitMoon = 1;        // not searched

struct AspectHit {
    std::int16_t aspect; // index into AspectAngle
    std::int16_t first;  // first planet, angle point or transit planet
    std::int16_t second; // second planet or natal point
    friend bool operator==(const AspectHit&, const AspectHit&) = default;
};

// Every hit is listed, in loop order: first, then second, then aspect 0..8.
// Planets of one chart: every pair first < second.
std::vector<AspectHit> findPlanetAspects(std::span<const SignPosition, PlanetCount> planets);
// The angle points (Ascendant, Midheaven, node) against the planets.
std::vector<AspectHit> findAngleAspects(std::span<const SignPosition, 3> angles,
                                        std::span<const SignPosition, PlanetCount> planets);
// First chart's planets against the second chart's: all 10 x 10 pairs.
std::vector<AspectHit> findChartAspects(std::span<const SignPosition, PlanetCount> first,
                                        std::span<const SignPosition, PlanetCount> second);
// One hourly cast of the prediction page: transit planets Sun..Neptune (the
// Moon skipped) against the natal points given (12 with the Ascendant and
// Midheaven, or the 10 planets), aspects in TransitAspects order.
std::vector<AspectHit> findTransitAspects(std::span<const SignPosition, TransitPlanetCount> transits,
                                          std::span<const SignPosition> natal);

// Topic keys: numbers in two-digit fields, a blank there turned into '0'.
// Planets, aspects and natal points are given 0-based and shown from 1;
// signs and houses are given as they are (1..12).
std::string personSignKey(int planet, int sign);                  // "HGP05S03"
std::string personAspectKey(int first, int aspect, int second);   // "HPP01A05P03"
std::string personHouseKey(int planet, int house);                // "HGP10H12"
std::string transitAspectKey(int transit, int aspect, int natal); // "HAP06A05P01"
inline constexpr const char* NoTransitKey = "HAP000";
// The two Sun signs, the smaller first.
std::string sunSignsKey(int sign1, int sign2);                  // "HCS03S07"
std::string compatAspectKey(int first, int aspect, int second); // "HCP04A04P05"

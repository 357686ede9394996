#pragma once
// The engine's constant tables. Each is typed in once, in its own file, in the
// order of the published tables, so it can be compared row by row.

namespace chart {

// Orbital elements: one row per orbit, each quantity c0 + c1 T + c2 T^2
// (T in Julian centuries from 1900). Columns: M (3), e (3), a (1), w (3),
// N (3), i (3); angles in degrees, a in astronomical units.
inline constexpr int kElementRows = 22;
inline constexpr int kElementColumns = 16;
extern const double kElementTable[kElementRows][kElementColumns];

// Column starts within a row.
inline constexpr int kColM = 0;
inline constexpr int kColE = 3;
inline constexpr int kColA = 6;
inline constexpr int kColW = 7;
inline constexpr int kColN = 10;
inline constexpr int kColI = 13;

// Periodic corrections of the outer planets' heliocentric x, y, z (AU):
// per planet up to three series, each a base c0, c1, c2 followed by terms
// A, B, C (A cos(B T + C), argument in degrees).
inline constexpr int kPerturbationDoubles = 249;
extern const double kPerturbationTable[kPerturbationDoubles];

// Per planet Jupiter..Pluto (objects 6..10): term count and start in doubles.
struct PerturbationEntry {
    short count;
    short start;
};
extern const PerturbationEntry kPerturbationIndex[5];

// Aspect angles and orbs by aspect number 1..18 (index 0 unused).
inline constexpr int kAspectTableSize = 19;
extern const double kChartAspectAngle[kAspectTableSize];
extern const double kChartAspectOrb[kAspectTableSize];

// Largest orb and orb addition per object 0..40.
inline constexpr int kObjectCount = 41;
extern const double kObjectMaxOrb[kObjectCount];
extern const double kObjectOrbAdd[kObjectCount];

} // namespace chart

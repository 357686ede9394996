// Aspect angles and orbs of the aspect grid, and the per-object orb limits.
#include "chartlib/engine/tables.h"

namespace chart {

// clang-format off

const double kChartAspectAngle[kAspectTableSize] = {
    0,                    //  0 (unused)
    0,                    //  1 Conjunct
    180,                  //  2 Opposite
    90,                   //  3 Square
    120,                  //  4 Trine
    60,                   //  5 Sextile
    150,                  //  6 Inconjunct
    30,                   //  7 Semisextile
    45,                   //  8 Semisquare
    135,                  //  9 Sesquiquadrate
    72,                   // 10 Quintile
    144,                  // 11 Biquintile
    36,                   // 12 Semiquintile
    360.0 / 7.0,          // 13 Septile (51.42857142857143)
    40,                   // 14 Novile
    80,                   // 15 Binovile
    720.0 / 7.0,          // 16 Biseptile (102.85714285714286)
    1080.0 / 7.0,         // 17 Triseptile (154.28571428571428)
    160,                  // 18 Quatronovile
};

const double kChartAspectOrb[kAspectTableSize] = {
    0,  //  0 (unused)
    7,  //  1 Conjunct
    7,  //  2 Opposite
    7,  //  3 Square
    7,  //  4 Trine
    6,  //  5 Sextile
    3,  //  6 Inconjunct
    3,  //  7 Semisextile
    3,  //  8 Semisquare
    3,  //  9 Sesquiquadrate
    2,  // 10 Quintile
    2,  // 11 Biquintile
    1,  // 12 Semiquintile
    1,  // 13 Septile
    1,  // 14 Novile
    1,  // 15 Binovile
    1,  // 16 Biseptile
    1,  // 17 Triseptile
    1,  // 18 Quatronovile
};

// No limit (360) except the node, its opposite point and the East Point.
const double kObjectMaxOrb[kObjectCount] = {
    360,                                                    //  0
    360, 360, 360, 360, 360, 360, 360, 360, 360, 360,       //  1..10
    360, 360, 360, 360, 360, 2,   2,   360, 360, 2,         // 11..20
    360, 360, 360, 360, 360, 360, 360, 360, 360, 360,       // 21..30
    360, 360, 360, 360, 360, 360, 360, 360, 360, 360,       // 31..40
};

// The Sun and the Moon widen every orb by one degree.
const double kObjectOrbAdd[kObjectCount] = {
    0,                                                      //  0
    1, 1, 0, 0, 0, 0, 0, 0, 0, 0,                           //  1..10
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                           // 11..20
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                           // 21..30
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                           // 31..40
};
// clang-format on

} // namespace chart

#pragma once
// The engine's input, settings and results, and the engine object that casts
// one chart at a time. The screens use the plain functions of chart.h, which
// work on one engine object of the library; tests may make their own.

#include "chartlib/engine/angles.h"
#include "chartlib/engine/aspect_grid.h"
#include "chartlib/engine/tables.h"

#include <cstddef>

namespace chart {

// The input of a cast. Time, zone and summer time are h.mm; longitude and
// latitude deg.mm. The zone is held west-positive, the longitude west-positive,
// the latitude north-positive. A cast converts the block in place while it
// works and restores it afterwards.
struct ChartInput {
    short month = 12;
    short day = 31;
    short year = 1981;
    double time = 11.01;
    double dstOffset = 0;
    double zone = 8;
    double longitude = -35.3;
    double latitude = 48.3;
};

// Options of the engine. Nothing in the program changes them.
struct ChartSettings {
    short houseSystem = 0; // Placidus, Equal beyond the polar circle
    short aspectCount = 5;
    short centreObject = 1; // geocentric
    bool allObjects = false;
    bool ramcFromLongitude = false;
    bool nodeCorrection = false;
    bool aspectRestrict = false;
    double longitudeOffset = 0.0; // 0: tropical
    bool showSeconds = false;
    bool ignoreObject[kObjectCount] = {};
};
inline constexpr ChartSettings kSettings{};

// Results of the last cast. Object numbers index the object arrays (0..40).
struct ChartState {
    double julianDay = 0;
    double centuries = 0;
    double obliquity = 0; // radians
    double ramc = 0;      // radians
    double mc = 0;        // degrees
    double asc = 0;       // degrees
    double cuspLon[13] = {};
    double objectLon[kObjectCount] = {};
    double objectLat[kObjectCount] = {};
    double objectSpeed[kObjectCount] = {}; // radians per day
    unsigned char objectHouse[kObjectCount] = {};
    double rectX[kObjectCount] = {}; // astronomical units
    double rectY[kObjectCount] = {};
    double rectZ[kObjectCount] = {};
};

// Object numbers the engine itself fills.
enum ChartObject : short {
    kEarth = 0,
    kSun = 1,
    kMoon = 2,
    kNode = 16,
    kLilith = 17,
    kFortune = 18,
    kVertex = 19,
    kEastPoint = 20,
    kAscendantObject = 21,
    kNadir = 24,
    kDescendant = 27,
    kMidheavenObject = 30,
};

class ChartEngine {
public:
    // First, so that moving an engine fills a pending grid from the engine it
    // leaves before that one's state and minor bodies are copied.
    AspectGrid grid;
    ChartInput input;
    ChartState state;

    // Stores the arguments; the zone comes east-positive and is held negated.
    void setInput(short year, short month, short day, double time, double zone, double dstOffset,
                  double longitude, double latitude);
    // Casts the chart of the input; the aspect grid is filled when first read.
    void calc();
    // One cast; returns the centuries value. With computeDay 0 the centuries of
    // the previous cast are kept.
    double castChart(short computeDay);

    // Readers of objects 11 to 15 complete the minor bodies first (see
    // completeMinorBodies); the others read the cast as it stands.
    double objectLongitude(short object);
    double cuspLongitude(short cusp) const;
    void objectSignPos(short object, short* sign, short* degree, short* minute);
    void cuspSignPos(short cusp, short* sign, short* degree, short* minute) const;
    short objectHouse(short object);

    // Time and angles.
    void prepareTime(short computeDay);
    void computeSiderealTime(double* vertex);
    double computeMidheaven() const;
    double computeAscendant() const;
    double computeEastPoint() const;
    double computeFortune() const;

    // Houses.
    void computeHouses(short system);
    double placidusCusp(double offsetDegrees, double divisor, short upper) const;
    void placidusHouses();
    void equalHouses();
    void kochHouses();
    void campanusHouses();
    void meridianHouses();
    void regiomontanusHouses();
    void porphyryHouses();
    void morinusHouses();
    void topocentricHouses();
    void equalMcHouses();
    void neoPorphyryHouses();
    void wholeHouses();
    void nullHouses();
    short houseOfLongitude(double longitude) const;
    void placeObjectsInHouses();

    // Planets, Moon and node.
    double elementPolynomial(double c0, double c1, double c2) const;
    void computePlanets();
    // The minor bodies (objects 11 to 15), which no screen reads, are left out of
    // a cast and computed here on first read, from the same time and the Earth's
    // position of that cast, so their figures are those an eager cast gives. A
    // no-op when done or when the cast had none; direct readers of `state` call it.
    void completeMinorBodies();
    // Heliocentric position (into state.rect*) and velocity of object k.
    void heliocentric(int k, double* vx, double* vy, double* vz);
    void outerPlanetCorrection(short object, double* x, double* y, double* z) const;
    void eclipticPosition(short object, double subtractDegrees);
    void computeMoonAndNode(double* moonLon, double* moonLat, double* nodeLon, double* nodeLat) const;

    // Aspect grid.
    short buildAspectGrid(short reversed);
    void findAspect(short row, short column);
    // Aspect number of a pair from the grid, 0 for a = b, numbers above 40 or no grid.
    short gridAspect(short a, short b) const;

    // Working values of one cast, in converted form.
    double universalTime() const { return input.time; }
    double latitudeRadians() const { return input.latitude; }
    double longitudeDegrees() const { return input.longitude; }

private:
    // The obliquity's, the sidereal time's and the latitude's trigonometry,
    // which several steps of a cast ask for: each made once for its value.
    LastSinCos obliquityTrig_, ramcTrig_;
    LastResult<libTan> obliquityTan_, latitudeTan_;
    // Left by computePlanets for completeMinorBodies: whether objects 11 to 15
    // are still to be computed, and the Earth's heliocentric position and velocity.
    bool minorPending_ = false;
    double earthX_ = 0, earthY_ = 0, earthZ_ = 0, earthVx_ = 0, earthVy_ = 0;
};

// Rounds to the nearest arc-minute (arc-second with showSeconds) and splits into
// sign 1..12, degree 0..29 and minute 0..59.
void toSignDegMin(double longitude, short* sign, short* degree, short* minute);
// Julian-calendar day number up to 15 October 1582, Gregorian after.
int dateToDayNumber(short month, short day, short year);
short houseWrap(short n);
void orientOrbit(double w, double n, double i, double* x, double* y, double* z);

// The engine object behind the entry points of chart.h.
ChartEngine& theChartEngine();

} // namespace chart

/*
 * Finds which aspects hold between lists of zodiac positions and formats numbered text keys for
 * planets, signs, houses and aspects. The searches reduce each pair to a separation in whole
 * degrees, test it against the angle and orb tables and collect the matches as hits. Transit
 * searches use their own orb rule and a shorter list of aspects. Hits carry zero-based indices,
 * and the key builders add one to planet and aspect numbers but take signs and houses as they are.
 * Nothing is kept between calls.
 */
#include "chartlib/screens/aspectsearch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "screenlib/base/parser.h"

namespace {

constexpr int kMinutesPerCircle = 360 * 60;

// Signs count from 1, so sign 2 at 15 degrees 30 minutes is 45 * 60 + 30 = 2730.
int arcMinutes(const SignPosition& p) {
    return wholeDegrees(p) * 60 + p.minute;
}

// Wide enough for three fields of any int.
using KeyBuffer = char[48];

// Edits the caller's buffer in place, then copies it into a string, since that buffer ends with
// the calling function.
std::string finishKey(char* key) {
    setPTuNull(key);
    return key;
}

} // namespace

std::int16_t wholeDegrees(const SignPosition& p) {
    return static_cast<std::int16_t>((p.sign - 1) * 30 + p.degree);
}

std::int16_t aspectSeparation(const SignPosition& a, const SignPosition& b) {
    // Positions outside their ranges are first brought onto the circle, so
    // the result stays 0..180.
    const int ma = ((arcMinutes(a) % kMinutesPerCircle) + kMinutesPerCircle) % kMinutesPerCircle;
    // The remainder of a negative number is negative in C++, hence the added circle and second
    // remainder: -60 becomes 21540.
    const int mb = ((arcMinutes(b) % kMinutesPerCircle) + kMinutesPerCircle) % kMinutesPerCircle;
    // Subtracts in whole degrees and borrows one when the minutes fall short: 100°10' against
    // 40°50' gives 60 - 1 = 59.
    const int da = ma / 60, db = mb / 60;
    int d = 0;
    if (da > db)
        d = da - db - (ma % 60 < mb % 60 ? 1 : 0);
    else if (db > da)
        d = db - da - (mb % 60 < ma % 60 ? 1 : 0);
    // Takes the shorter way round, after the borrow: 350°00' and 10°30' give 339, then 21.
    if (d > 180)
        d = 360 - d;
    return static_cast<std::int16_t>(d);
}

// The orb itself is excluded: with an orb of 8, a separation 7 degrees off holds and one 8 degrees
// off does not. An unknown aspect number returns false before the tables are read.
bool aspectHolds(std::int16_t separation, int aspect) {
    if (aspect < 0 || aspect >= AspectCount)
        return false;
    return std::abs(separation - AspectAngle[aspect]) < AspectOrb[aspect];
}

// Here the orb depends on the transiting planet instead of the aspect, and its limit is included.
bool transitAspectHolds(std::int16_t separation, int aspect, int transitPlanet) {
    if (aspect < 0 || aspect >= AspectCount || transitPlanet < 0 || transitPlanet >= PlanetCount)
        return false;
    return std::abs(separation - AspectAngle[aspect]) <= TransitOrb[transitPlanet];
}

namespace {

// Tests every aspect, so one pair can add several hits where orbs overlap. They are appended in
// aspect order.
void addHits(std::vector<AspectHit>& hits, const SignPosition& a, const SignPosition& b, int first,
             int second) {
    const std::int16_t d = aspectSeparation(a, b);
    for (int k = 0; k < AspectCount; ++k)
        if (aspectHolds(d, k))
            hits.push_back({static_cast<std::int16_t>(k), static_cast<std::int16_t>(first),
                            static_cast<std::int16_t>(second)});
}

} // namespace

std::vector<AspectHit> findPlanetAspects(std::span<const SignPosition, PlanetCount> planets) {
    std::vector<AspectHit> hits;
    // Starting p after w visits each pair once and never sets a planet against itself.
    for (int w = 0; w < PlanetCount; ++w)
        for (int p = w + 1; p < PlanetCount; ++p)
            addHits(hits, planets[w], planets[p], w, p);
    return hits;
}

// The first index of a hit is an angle, 0..2, and the second a planet.
std::vector<AspectHit> findAngleAspects(std::span<const SignPosition, 3> angles,
                                        std::span<const SignPosition, PlanetCount> planets) {
    std::vector<AspectHit> hits;
    for (int a = 0; a < 3; ++a)
        for (int p = 0; p < PlanetCount; ++p)
            addHits(hits, angles[a], planets[p], a, p);
    return hits;
}

std::vector<AspectHit> findChartAspects(std::span<const SignPosition, PlanetCount> first,
                                        std::span<const SignPosition, PlanetCount> second) {
    std::vector<AspectHit> hits;
    // The indices belong to different charts, so equal ones are kept and i, j is a different pair
    // from j, i.
    for (int i = 0; i < PlanetCount; ++i)
        for (int j = 0; j < PlanetCount; ++j)
            addHits(hits, first[i], second[j], i, j);
    return hits;
}

// natal may have any length, and an empty one yields no hits. The second index of a hit is the
// position in that list.
std::vector<AspectHit> findTransitAspects(std::span<const SignPosition, TransitPlanetCount> transits,
                                          std::span<const SignPosition> natal) {
    std::vector<AspectHit> hits;
    for (int i = 0; i < TransitPlanetCount; ++i) {
        if (i == TransitMoon)
            continue;
        for (std::size_t j = 0; j < natal.size(); ++j) {
            const std::int16_t d = aspectSeparation(transits[i], natal[j]);
            for (const std::int16_t k : TransitAspects)
                if (transitAspectHolds(d, k, i))
                    hits.push_back({k, static_cast<std::int16_t>(i), static_cast<std::int16_t>(j)});
        }
    }
    return hits;
}

// %2d pads with a blank, which keeps the fields aligned: planet 0 in sign 5 is formatted as "HGP
// 1S 5".
std::string personSignKey(int planet, int sign) {
    KeyBuffer key;
    std::snprintf(key, sizeof key, "HGP%2dS%2d", planet + 1, sign);
    return finishKey(key);
}

// Indices 0, 2 and 9 are formatted as "HPP 1A 3P10".
std::string personAspectKey(int first, int aspect, int second) {
    KeyBuffer key;
    std::snprintf(key, sizeof key, "HPP%2dA%2dP%2d", first + 1, aspect + 1, second + 1);
    return finishKey(key);
}

// Shares its prefix with personSignKey; the letter before the second number tells the two apart.
std::string personHouseKey(int planet, int house) {
    KeyBuffer key;
    std::snprintf(key, sizeof key, "HGP%2dH%2d", planet + 1, house);
    return finishKey(key);
}

std::string transitAspectKey(int transit, int aspect, int natal) {
    KeyBuffer key;
    std::snprintf(key, sizeof key, "HAP%2dA%2dP%2d", transit + 1, aspect + 1, natal + 1);
    return finishKey(key);
}

// The smaller sign goes first, so both orders share one key: 9 and 4 are formatted as "HCS 4S 9".
std::string sunSignsKey(int sign1, int sign2) {
    KeyBuffer key;
    std::snprintf(key, sizeof key, "HCS%2dS%2d", std::min(sign1, sign2), std::max(sign1, sign2));
    return finishKey(key);
}

// Unlike sunSignsKey this keeps the order given, so swapping two different planets yields another
// key.
std::string compatAspectKey(int first, int aspect, int second) {
    KeyBuffer key;
    std::snprintf(key, sizeof key, "HCP%2dA%2dP%2d", first + 1, aspect + 1, second + 1);
    return finishKey(key);
}

// Chart casts through the entry points, a prediction day, and Swiss Ephemeris
// computing the same bodies and Placidus houses for comparison.
#include "bench/ratio_reporter.h"
#include "chartlib/engine/chart.h"
#include "chartlib/engine/chart_engine.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#ifdef KORV_HAVE_SWE
#include <swephexp.h>
#endif

namespace {

// Objects 1 to 10 and the node, 16: eleven in number, like the list given to Swiss Ephemeris
// below, so the two cast rates can be compared.
const short kReadObjects[11] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16};

// What a chart screen reads after a cast.
long readBack() {
    // The values are added up so that the result depends on each call, which keeps the compiler
    // from dropping any of the reads.
    long sum = 0;
    short sign, degree, minute;
    for (short object : kReadObjects) {
        getObjectSignPos(object, &sign, &degree, &minute);
        sum += sign + degree + minute + getObjectHouse(object);
    }
    for (short cusp = 1; cusp <= 12; ++cusp) {
        getCuspSignPos(cusp, &sign, &degree, &minute);
        sum += sign + degree + minute;
    }
    return sum;
}

void BM_Cast(benchmark::State& state) {
    short day = 1;
    for (auto _ : state) {
        // Times and angles are packed: 14.35 is 14:35 and -13.24 is 13 degrees 24 minutes east,
        // since longitude counts west as positive.
        setChartInput(1965, 6, day, 14.35, 1, 0, -13.24, 52.31);
        calcChart();
        benchmark::DoNotOptimize(readBack());
        // Runs through days 1 to 28 and then back to 1, so consecutive casts differ and the date
        // stays valid.
        day = static_cast<short>(day % 28 + 1);
    }
    state.counters["casts/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The grid belongs to the shared engine and would otherwise outlive this benchmark.
    freeAspectGrid();
}
BENCHMARK(BM_Cast);

// The two halves of calcChart: the cast itself and the aspect grid of 40 x 40 cells.
void BM_CastOnly(benchmark::State& state) {
    chart::ChartEngine e;
    // Setting the input once is enough, because castChart puts the input block back before it
    // returns.
    e.setInput(1965, 6, 1, 14.35, 1, 0, -13.24, 52.31);
    for (auto _ : state)
        benchmark::DoNotOptimize(e.castChart(1));
}
BENCHMARK(BM_CastOnly);

void BM_AspectGridOnly(benchmark::State& state) {
    chart::ChartEngine e;
    e.setInput(1965, 6, 1, 14.35, 1, 0, -13.24, 52.31);
    // The grid is built from the object longitudes in the engine's state, so one cast has to come
    // first; it stays outside the timing.
    e.castChart(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(e.buildAspectGrid(0));
}
BENCHMARK(BM_AspectGridOnly);

// One natal chart, then a transit chart for every hour of the day shown.
void BM_PredictionDay(benchmark::State& state) {
    for (auto _ : state) {
        setChartInput(1972, 3, 14, 6.20, -3, 0, 46.38, -23.33);
        calcChart();
        benchmark::DoNotOptimize(readBack());
        for (int hour = 0; hour < 24; ++hour) {
            setChartInput(1999, 12, 31, hour, -3, 0, 46.38, -23.33);
            calcChart();
            benchmark::DoNotOptimize(readBack());
        }
    }
    state.counters["days/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    freeAspectGrid();
}
BENCHMARK(BM_PredictionDay);

#ifdef KORV_HAVE_SWE
// The same bodies and Placidus cusps as a cast, through the ephemeris that
// `ephemeris` selects (SEFLG_SWIEPH: its data files; SEFLG_MOSEPH: Moshier's).
void sweCasts(benchmark::State& state, int ephemeris) {
    const int bodies[11] = {SE_SUN,    SE_MOON,   SE_MERCURY, SE_VENUS, SE_MARS,     SE_JUPITER,
                            SE_SATURN, SE_URANUS, SE_NEPTUNE, SE_PLUTO, SE_MEAN_NODE};
    int day = 1;
    char err[AS_MAXCH];
    for (auto _ : state) {
        double jd = swe_julday(1965, 6, day, 13.0 + 35.0 / 60, SE_GREG_CAL);
        double xx[6], cusps[13], ascmc[10];
        for (int body : bodies) {
            swe_calc_ut(jd, body, ephemeris | SEFLG_NONUT, xx, err);
            benchmark::DoNotOptimize(xx[0]);
        }
        swe_houses_ex(jd, SEFLG_NONUT, 52.0 + 31.0 / 60, 13.0 + 24.0 / 60, 'P', cusps, ascmc);
        benchmark::DoNotOptimize(cusps[1]);
        day = day % 28 + 1;
    }
    state.counters["casts/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// With the data files of swe-basic-data (planets, Moon, main asteroids).
void BM_SwissEphemerisFilesCast(benchmark::State& state) {
    swe_set_ephe_path(const_cast<char*>("/usr/share/libswe/ephe"));
    char err[AS_MAXCH];
    double probe[6];
    // The return flags say which ephemeris answered: Moshier's when a file is missing.
    if ((swe_calc_ut(2438918.0, SE_MOON, SEFLG_SWIEPH, probe, err) & SEFLG_SWIEPH) == 0) {
        state.SkipWithError("no Swiss Ephemeris data files");
        return;
    }
    sweCasts(state, SEFLG_SWIEPH);
}
BENCHMARK(BM_SwissEphemerisFilesCast);

void BM_SwissEphemerisCast(benchmark::State& state) {
    sweCasts(state, SEFLG_MOSEPH);
}
BENCHMARK(BM_SwissEphemerisCast);
#endif

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto ratio = [&](const char* other, const char* label) {
        if (double r = reporter.ratio(other, "BM_Cast"); r > 0)
            std::printf("Swiss Ephemeris (%s) / BM_Cast: %.1f times as long\n", label, r);
    };
    ratio("BM_SwissEphemerisFilesCast", "data files");
    ratio("BM_SwissEphemerisCast", "Moshier");
    return 0;
}

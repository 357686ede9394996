// What the C library's mathematics alone costs a cast: every libm call the
// engine makes in the casts of BM_Cast (28 days of one chart) is recorded with
// its arguments through link-time wrappers (-Wl,--wrap), then replayed, all of
// them and each function alone. The replay is the floor of a cast that keeps
// these calls: the engine's own arithmetic comes on top.
#include "chartlib/engine/chart.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

extern "C" {
double __real_sin(double);
double __real_cos(double);
void __real_sincos(double, double*, double*);
double __real_tan(double);
double __real_atan(double);
double __real_acos(double);
double __real_asin(double);
double __real_pow(double, double);
}

namespace {

enum Fn { kSin, kCos, kSincos, kTan, kAtan, kAcos, kAsin, kPow, kFnCount };
const char* const kFnName[kFnCount] = {"sin", "cos", "sincos", "tan", "atan", "acos", "asin", "pow"};

struct Call {
    Fn fn;
    double a, b;
};

// Filled by the wrappers while `recording`, one list per cast; one thread.
bool recording = false;
std::vector<std::vector<Call>> casts;

void note(Fn fn, double a, double b = 0.0) {
    if (recording)
        casts.back().push_back({fn, a, b});
}

constexpr int kDays = 28;

// The casts of BM_Cast: the same chart on days 1 to 28, each read back as a
// chart screen reads it.
void castTheDays() {
    short sign, degree, minute;
    for (short day = 1; day <= kDays; ++day) {
        if (recording)
            casts.emplace_back();
        setChartInput(1965, 6, day, 14.35, 1, 0, -13.24, 52.31);
        calcChart();
        for (short object : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16}) {
            getObjectSignPos(object, &sign, &degree, &minute);
            benchmark::DoNotOptimize(getObjectHouse(object));
        }
        for (short cusp = 1; cusp <= 12; ++cusp)
            getCuspSignPos(cusp, &sign, &degree, &minute);
    }
}

// With `chained`, each argument waits for the result before it (adding 0.0
// times it leaves the argument as it was, but the processor cannot start the
// call early): the calls one after another, as a cast's dependent steps make
// them. Without, the processor may overlap calls, as it does a cast's
// independent ones. A cast's own floor lies between the two.
template <bool chained> double replay(const std::vector<Call>& list) {
    double sum = 0.0;
    for (const Call& recorded : list) {
        Call c = recorded;
        if (chained)
            c.a += 0.0 * sum;
        switch (c.fn) {
        case kSin:
            sum += __real_sin(c.a);
            break;
        case kCos:
            sum += __real_cos(c.a);
            break;
        case kSincos: {
            double s, k;
            __real_sincos(c.a, &s, &k);
            sum += s + k;
            break;
        }
        case kTan:
            sum += __real_tan(c.a);
            break;
        case kAtan:
            sum += __real_atan(c.a);
            break;
        case kAcos:
            sum += __real_acos(c.a);
            break;
        case kAsin:
            sum += __real_asin(c.a);
            break;
        case kPow:
            sum += __real_pow(c.a, c.b);
            break;
        case kFnCount:
            break;
        }
    }
    return sum;
}

// One iteration replays one cast's calls, the 28 casts in turn: the time is
// per cast. Range -2: every call in the cast's order, chained; -1: the same,
// free to overlap; 0..: one function's calls alone, from a list of their own
// (no dispatch between functions), free to overlap.
void BM_LibmReplay(benchmark::State& state) {
    const bool chained = state.range(0) == -2;
    const int only = chained ? -1 : static_cast<int>(state.range(0));
    std::vector<std::vector<Call>> lists;
    long n = 0;
    for (const auto& cast : casts) {
        lists.emplace_back();
        for (const Call& c : cast)
            if (only < 0 || c.fn == only)
                lists.back().push_back(c);
        n += static_cast<long>(lists.back().size());
    }
    size_t day = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(chained ? replay<true>(lists[day]) : replay<false>(lists[day]));
        day = day + 1 == lists.size() ? 0 : day + 1;
    }
    state.SetLabel(chained ? "all, in order, chained" : only < 0 ? "all, in order" : kFnName[only]);
    state.counters["calls/cast"] = static_cast<double>(n) / static_cast<double>(lists.size());
}

} // namespace

extern "C" {
double __wrap_sin(double x) {
    note(kSin, x);
    return __real_sin(x);
}
double __wrap_cos(double x) {
    note(kCos, x);
    return __real_cos(x);
}
void __wrap_sincos(double x, double* s, double* c) {
    note(kSincos, x);
    __real_sincos(x, s, c);
}
double __wrap_tan(double x) {
    note(kTan, x);
    return __real_tan(x);
}
double __wrap_atan(double x) {
    note(kAtan, x);
    return __real_atan(x);
}
double __wrap_acos(double x) {
    note(kAcos, x);
    return __real_acos(x);
}
double __wrap_asin(double x) {
    note(kAsin, x);
    return __real_asin(x);
}
double __wrap_pow(double x, double y) {
    note(kPow, x, y);
    return __real_pow(x, y);
}
}

int main(int argc, char** argv) {
    castTheDays(); // once unrecorded: tables made on first use are no cast's work
    recording = true;
    castTheDays();
    recording = false;
    freeAspectGrid();
    long count[kFnCount] = {}, all = 0;
    for (const auto& cast : casts)
        for (const Call& c : cast) {
            ++count[c.fn];
            ++all;
        }
    std::printf("libm calls per cast (mean of %d casts):", kDays);
    for (int f = 0; f < kFnCount; ++f)
        if (count[f] != 0)
            std::printf(" %s %.1f", kFnName[f], static_cast<double>(count[f]) / kDays);
    std::printf(", all %.1f\n", static_cast<double>(all) / kDays);

    auto* b = benchmark::RegisterBenchmark("BM_LibmReplay", BM_LibmReplay)->Arg(-2)->Arg(-1);
    for (int f = 0; f < kFnCount; ++f)
        if (count[f] != 0)
            b->Arg(f);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

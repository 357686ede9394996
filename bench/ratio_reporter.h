#pragma once
// A console reporter that keeps each benchmark's CPU time per iteration, for
// ratios printed after the run. Single-threaded, like the benchmark runner.

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> cpu;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (!r.error_occurred && r.iterations > 0)
                cpu[r.benchmark_name()] = r.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // a's time over b's, or 0 when either did not run.
    double ratio(const std::string& a, const std::string& b) const {
        auto i = cpu.find(a), j = cpu.find(b);
        return i != cpu.end() && j != cpu.end() && j->second > 0 ? i->second / j->second : 0;
    }
};

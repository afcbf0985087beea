#pragma once

// The console report of Google Benchmark, then the ratio of each named pair
// of benchmarks (CPU time per iteration), taken side by side in one run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    struct Pair
    {
        std::string label; // what the line says
        std::string numerator; // the benchmarks whose times are divided
        std::string denominator;
    };
    explicit RatioReporter(std::vector<Pair> pairs) : pairs_(std::move(pairs)) { }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            perIteration_[r.benchmark_name()] = r.GetAdjustedCPUTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const Pair &p : pairs_)
            std::printf("ratio %-48s %.2f\n", (p.label + ':').c_str(),
                        perIteration_[p.numerator] / perIteration_[p.denominator]);
    }

private:
    std::vector<Pair> pairs_;
    std::map<std::string, double> perIteration_;
};

// Runs the benchmarks of the command line with that report.
inline int RunWithRatios(int argc, char **argv, std::vector<RatioReporter::Pair> pairs)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

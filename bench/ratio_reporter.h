#pragma once

// The console report of Google Benchmark, then the ratio of each named pair
// of benchmarks (CPU time per iteration, or its median over repetitions),
// taken side by side in one run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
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
        // With repetitions, the median of each benchmark stands for it.
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration ? !medians_.count(r.run_name.str())
                                                : r.aggregate_name == "median") {
                perIteration_[r.run_name.str()] = r.GetAdjustedCPUTime();
                if (r.run_type == Run::RT_Aggregate)
                    medians_.insert(r.run_name.str());
            }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        for (const Pair &p : pairs_)
            if (perIteration_.count(p.numerator) && perIteration_.count(p.denominator))
                std::printf("ratio %-48s %.2f\n", (p.label + ':').c_str(),
                            perIteration_[p.numerator] / perIteration_[p.denominator]);
    }

private:
    std::vector<Pair> pairs_;
    std::map<std::string, double> perIteration_;
    std::set<std::string> medians_;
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

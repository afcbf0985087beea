// ParseDecimal against strtod and FormatFixed(x, 6, 2) against
// snprintf("%6.2f") on one fixed corpus; prints the ratio ours / libc of each.
//   build/release/bench/decimal_text_bench

#include "core/decimal_text.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Short typed numbers, long mantissas, exponents, and values near rounding ties.
std::vector<std::string> Texts()
{
    std::vector<std::string> texts = {
            "17",
            "3",
            "20",
            "3.4",
            "15",
            "298",
            "0.75",
            "  51.00",
            "1000",
            "-40",
            "2.675",
            "0.015",
            "1.005",
            "1e5",
            "1.5e-3",
            "6.02e23",
            "-0.000125",
            "12345.6789",
            "9.995",
            "0.125",
            "3.14159265358979323846",
            "2.7182818284590452353602874713527",
            "1.7976931348623157e308",
            "4.9e-324",
            ".4024198556304662",
            "123456789012345678901234567890",
    };
    std::mt19937_64 rng(1);
    for (int i = 0; i < 74; ++i) {
        char buf[64];
        const double v
                = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 80) - 60);
        std::snprintf(buf, sizeof buf, i % 2 ? "%.17g" : "%.3f", v);
        texts.emplace_back(buf);
    }
    return texts;
}

std::vector<double> Values()
{
    std::vector<double> values;
    for (const std::string &t : Texts())
        values.push_back(std::strtod(t.c_str(), nullptr));
    return values;
}

void ParseDecimalBench(benchmark::State &state)
{
    const auto texts = Texts();
    for (auto _ : state)
        for (const std::string &t : texts)
            benchmark::DoNotOptimize(quenvaro::ParseDecimal(t));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}

void StrtodBench(benchmark::State &state)
{
    const auto texts = Texts();
    for (auto _ : state)
        for (const std::string &t : texts)
            benchmark::DoNotOptimize(std::strtod(t.c_str(), nullptr));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}

void FormatFixedBench(benchmark::State &state)
{
    const auto values = Values();
    for (auto _ : state)
        for (double v : values)
            benchmark::DoNotOptimize(quenvaro::FormatFixed(v, 6, 2));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}

void SnprintfBench(benchmark::State &state)
{
    const auto values = Values();
    char buf[400];
    for (auto _ : state)
        for (double v : values) {
            std::snprintf(buf, sizeof buf, "%6.2f", v);
            benchmark::DoNotOptimize(std::string(buf));
        }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}

BENCHMARK(ParseDecimalBench);
BENCHMARK(StrtodBench);
BENCHMARK(FormatFixedBench);
BENCHMARK(SnprintfBench);

// Prints the usual table, then the two ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            perIteration_[r.benchmark_name()] = r.GetAdjustedCPUTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        auto ratio = [this](const char *ours, const char *theirs) {
            return perIteration_[ours] / perIteration_[theirs];
        };
        std::printf("ratio ParseDecimal / strtod:           %.2f\n",
                    ratio("ParseDecimalBench", "StrtodBench"));
        std::printf("ratio FormatFixed / snprintf(\"%%6.2f\"): %.2f\n",
                    ratio("FormatFixedBench", "SnprintfBench"));
    }

private:
    std::map<std::string, double> perIteration_;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}

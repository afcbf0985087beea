// ParseDecimal against strtod and FormatFixed(x, 6, 2) against
// snprintf("%6.2f") on one fixed corpus; prints the ratio ours / libc of each.
//   build/release/bench/decimal_text_bench

#include "bench_corpus.h"
#include "core/decimal_text.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void ParseDecimalBench(benchmark::State &state)
{
    const auto texts = BenchTexts();
    for (auto _ : state)
        for (const std::string &t : texts)
            benchmark::DoNotOptimize(quenvaro::ParseDecimal(t));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}

void StrtodBench(benchmark::State &state)
{
    const auto texts = BenchTexts();
    for (auto _ : state)
        for (const std::string &t : texts)
            benchmark::DoNotOptimize(std::strtod(t.c_str(), nullptr));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}

void FormatFixedBench(benchmark::State &state)
{
    const auto values = BenchValues();
    for (auto _ : state)
        for (double v : values)
            benchmark::DoNotOptimize(quenvaro::FormatFixed(v, 6, 2));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}

void SnprintfBench(benchmark::State &state)
{
    const auto values = BenchValues();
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

} // namespace

int main(int argc, char **argv)
{
    return RunWithRatios(
            argc, argv,
            {{"ParseDecimal / strtod", "ParseDecimalBench", "StrtodBench"},
             {"FormatFixed / snprintf(\"%6.2f\")", "FormatFixedBench", "SnprintfBench"}});
}

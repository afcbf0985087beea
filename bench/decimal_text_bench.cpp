// ParseDecimal against strtod, and FormatFixed against snprintf("%W.Df") at
// the program's widths and decimals, on each build of the core this machine
// has (the x87 unit and the portable arithmetic) and on both halves of the
// seeded corpus: figures as users type them, and doubles over the whole range.
// Prints each speed-up, libc's time over ours, taken side by side in one run:
// the medians of nine repetitions in a random order unless the command line
// gives other benchmark options.
//   build/dev/bench/decimal_text_bench

#include "bench_corpus.h"
#include "decimal_text_side.h"
#include "ratio_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Corpus
{
    const char *name;
    std::vector<std::string> texts;
    std::vector<double> values;
};

struct Side
{
    const char *name;
    const DecimalTextSide *side;
};

struct Format
{
    int width;
    int decimals;
    const char *printf; // the same request to snprintf
};

constexpr Format kFormats[] = {{6, 2, "%6.2f"}, {6, 6, "%6.6f"}, {6, 8, "%6.8f"}};

std::string FormatName(const Format &f)
{
    return std::to_string(f.width) + "." + std::to_string(f.decimals);
}

} // namespace

int main(int argc, char **argv)
{
    static const Corpus corpora[] = {
            {"typed", TypedTexts(), TypedValues()},
            {"range", RangeTexts(), RangeValues()},
    };
    std::vector<Side> sides;
#if QUENVARO_BENCH_X87
    sides.push_back({"x87", &kX87Text});
#endif
    sides.push_back({"portable", &kPortableText});

    std::vector<RatioReporter::Pair> pairs;
    for (const Corpus &c : corpora) {
        const std::string strtodName = std::string("strtod/") + c.name;
        benchmark::RegisterBenchmark(strtodName.c_str(), [&c](benchmark::State &state) {
            for (auto _ : state)
                for (const std::string &t : c.texts)
                    benchmark::DoNotOptimize(std::strtod(t.c_str(), nullptr));
        });
        for (const Side &s : sides) {
            const std::string name = std::string("ParseDecimal/") + s.name + "/" + c.name;
            benchmark::RegisterBenchmark(name.c_str(), [&c, s](benchmark::State &state) {
                for (auto _ : state)
                    s.side->parseAll(c.texts);
            });
            pairs.push_back({std::string("strtod / ParseDecimal ") + s.name + ", " + c.name,
                             strtodName, name});
        }
        for (const Format &f : kFormats) {
            const std::string snprintfName = std::string("snprintf/") + c.name + "/" + f.printf;
            benchmark::RegisterBenchmark(snprintfName.c_str(), [&c, f](benchmark::State &state) {
                char buf[400];
                for (auto _ : state)
                    for (double v : c.values) {
                        std::snprintf(buf, sizeof buf, f.printf, v);
                        benchmark::DoNotOptimize(std::string(buf));
                    }
            });
            for (const Side &s : sides) {
                const std::string name
                        = std::string("FormatFixed/") + s.name + "/" + c.name + "/" + FormatName(f);
                benchmark::RegisterBenchmark(name.c_str(), [&c, s, f](benchmark::State &state) {
                    for (auto _ : state)
                        s.side->formatAll(c.values, f.width, f.decimals);
                });
                pairs.push_back({std::string(f.printf) + " / FormatFixed " + s.name + ", " + c.name,
                                 snprintfName, name});
            }
        }
    }
    // Unless the command line says otherwise (its options come later and win):
    // repetitions in a random interleaving, so that a busy moment of a shared
    // machine falls on both sides of a ratio alike, and the medians.
    std::vector<char *> args(argv, argv + argc);
    char repetitions[] = "--benchmark_repetitions=9";
    char interleaving[] = "--benchmark_enable_random_interleaving=true";
    char aggregates[] = "--benchmark_report_aggregates_only=true";
    char minTime[] = "--benchmark_min_time=0.05";
    args.insert(args.begin() + 1, {repetitions, interleaving, aggregates, minTime});
    return RunWithRatios(static_cast<int>(args.size()), args.data(), std::move(pairs));
}

// The portable extended arithmetic against the x87 unit, side by side in one
// run: each operation, storing as a double, ParseDecimal and FormatFixed built
// on each, and the arithmetic of one click on the STC button. Prints the
// ratios portable / x87.
//   build/dev/bench/extended_bench

#include "bench_corpus.h"
#include "core/extended_portable.h"
#include "core/extended_x87.h"
#include "ratio_reporter.h"
#include "tests/core/core_side.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Operands as the formulas meet them: doubles of every size the fields give,
// mostly within a few decades of 1.
template<typename T>
std::vector<T> Operands()
{
    std::vector<T> v;
    // Zeros are left out because Divide uses every operand after the first as a divisor. The seed
    // is fixed, so both arithmetics get the same operands.
    for (double d : BenchValues())
        if (d != 0)
            v.emplace_back(d);
    return v;
}

// Applies op to neighbouring operands, a[0] with a[1], then a[1] with a[2], so n operands give n -
// 1 operations per iteration, the number counted as items below.
template<typename T, typename Op>
void Operation(benchmark::State &state, Op op)
{
    const std::vector<T> a = Operands<T>();
    for (auto _ : state)
        for (std::size_t i = 0; i + 1 < a.size(); ++i)
            benchmark::DoNotOptimize(op(a[i], a[i + 1]));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(a.size() - 1));
}

template<typename T>
void Add(benchmark::State &state)
{
    Operation<T>(state, [](T x, T y) { return x + y; });
}
template<typename T>
void Multiply(benchmark::State &state)
{
    Operation<T>(state, [](T x, T y) { return x * y; });
}
template<typename T>
void Divide(benchmark::State &state)
{
    Operation<T>(state, [](T x, T y) { return x / y; });
}
template<typename T>
void DivideAndStore(benchmark::State &state)
{
    // The second operand is ignored: a quotient by 3 is seldom exact in binary, which leaves
    // StoreDouble something to round.
    Operation<T>(state, [](T x, T) { return StoreDouble(x / 3); });
}

void Parse(benchmark::State &state, const CoreSide *side)
{
    // 100 typed figures and 100 full-range doubles, built before the timed loop so that making
    // them is not measured.
    const auto texts = BenchTexts();
    for (auto _ : state)
        for (const std::string &t : texts)
            benchmark::DoNotOptimize(side->parseValue(t));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(texts.size()));
}

void Format(benchmark::State &state, const CoreSide *side)
{
    const auto values = BenchValues();
    for (auto _ : state)
        for (double v : values)
            benchmark::DoNotOptimize(side->format(v, 6, 2));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}

void Click(benchmark::State &state, const CoreSide *side)
{
    // One iteration is one whole click on fixed field texts, so no item count is set.
    const std::array<std::string_view, 5> fields = {"17.25", "3.1", "20.8", "3.4", "15.3"};
    for (auto _ : state)
        benchmark::DoNotOptimize(side->stcClick(fields));
}

using quenvaro::PortableExtended;
using quenvaro::X87Extended;

// The reporter finds results by these registered names, the macro's argument as written or
// "Parse/x87" for a capture. Rename one here without changing main and its ratio line silently
// disappears.
BENCHMARK(Add<X87Extended>);
BENCHMARK(Add<PortableExtended>);
BENCHMARK(Multiply<X87Extended>);
BENCHMARK(Multiply<PortableExtended>);
BENCHMARK(Divide<X87Extended>);
BENCHMARK(Divide<PortableExtended>);
BENCHMARK(DivideAndStore<X87Extended>);
BENCHMARK(DivideAndStore<PortableExtended>);
BENCHMARK_CAPTURE(Parse, x87, &kX87Side);
BENCHMARK_CAPTURE(Parse, portable, &kPortableSide);
BENCHMARK_CAPTURE(Format, x87, &kX87Side);
BENCHMARK_CAPTURE(Format, portable, &kPortableSide);
BENCHMARK_CAPTURE(Click, x87, &kX87Side);
BENCHMARK_CAPTURE(Click, portable, &kPortableSide);

} // namespace

int main(int argc, char **argv)
{
    std::vector<RatioReporter::Pair> pairs;
    // The portable time is the numerator: 30 ns against 10 ns prints 3.00, so a larger figure
    // means slower portable arithmetic.
    for (const char *op : {"Add", "Multiply", "Divide", "DivideAndStore"})
        pairs.push_back({std::string(op) + " portable / x87",
                         std::string(op) + "<PortableExtended>",
                         std::string(op) + "<X87Extended>"});
    for (const char *step : {"Parse", "Format", "Click"})
        pairs.push_back({std::string(step) + " portable / x87", std::string(step) + "/portable",
                         std::string(step) + "/x87"});
    // No repetitions are added here; when the command line asks for them, the ratios use the
    // medians.
    return RunWithRatios(argc, argv, std::move(pairs));
}

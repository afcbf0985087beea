#pragma once

// The corpus of the benchmarks, made by a seeded generator so that no list of
// friendly values can flatter either side. Two kinds of input:
//   - figures as users type them and as the program writes them: a sign now
//     and then, one to five digits before the point, none to four after it,
//     and now and then the leading blanks of a written result;
//   - doubles spread over the whole finite range, every binade alike, written
//     with the 17 significant digits that bring them back.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

inline constexpr std::uint64_t kBenchSeed = 20261216;
inline constexpr int kBenchCorpusSize = 1000;

inline std::vector<std::string> TypedTexts(int count = kBenchCorpusSize,
                                           std::uint64_t seed = kBenchSeed)
{
    std::mt19937_64 rng(seed);
    auto below = [&rng](int n) {
        return static_cast<int>(rng() % static_cast<std::uint64_t>(n));
    };
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        std::string t;
        if (below(8) == 0)
            t.append(static_cast<std::size_t>(1 + below(3)), ' ');
        if (below(10) == 0)
            t += '-';
        const int whole = 1 + below(5);
        for (int d = 0; d < whole; ++d)
            t += static_cast<char>('0' + (d == 0 && whole > 1 ? 1 + below(9) : below(10)));
        const int decimals = below(5);
        if (decimals > 0) {
            t += '.';
            for (int d = 0; d < decimals; ++d)
                t += static_cast<char>('0' + below(10));
        }
        texts.push_back(std::move(t));
    }
    return texts;
}

inline std::vector<double> RangeValues(int count = kBenchCorpusSize,
                                       std::uint64_t seed = kBenchSeed)
{
    std::mt19937_64 rng(seed);
    std::vector<double> values;
    while (static_cast<int>(values.size()) < count) {
        const double v = std::ldexp(1.0 + static_cast<double>(rng() >> 12) * 0x1p-52,
                                    static_cast<int>(rng() % 2046) - 1022);
        if (std::isfinite(v))
            values.push_back(rng() % 2 ? -v : v);
    }
    return values;
}

inline std::vector<std::string> RangeTexts(int count = kBenchCorpusSize,
                                           std::uint64_t seed = kBenchSeed)
{
    std::vector<std::string> texts;
    for (double v : RangeValues(count, seed)) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", v);
        texts.emplace_back(buf);
    }
    return texts;
}

inline std::vector<double> TypedValues(int count = kBenchCorpusSize,
                                       std::uint64_t seed = kBenchSeed)
{
    std::vector<double> values;
    for (const std::string &t : TypedTexts(count, seed))
        values.push_back(std::strtod(t.c_str(), nullptr));
    return values;
}

// Both kinds together, as the arithmetic benchmark takes its operands.
inline std::vector<std::string> BenchTexts()
{
    std::vector<std::string> texts = TypedTexts(100);
    for (std::string &t : RangeTexts(100))
        texts.push_back(std::move(t));
    return texts;
}

// The figures alone: operands of the arithmetic as the formulas meet them.
inline std::vector<double> BenchValues()
{
    return TypedValues(200);
}

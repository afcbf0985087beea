// ParseDecimal, FormatFixed and every formula, built once on the x87 unit and
// once on the portable arithmetic, fed the same seeded random input: the
// texts, digits and figures must be the same. The counts scale with
// QUENVARO_DIFFERENTIAL_PAIRS (1,000,000 by default: 200,000 texts, 200,000
// values to write, 50,000 sets of figures).

#include "core_side.h"
#include "differential_settings.h"
#include "double_bits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace {

class Source
{
public:
    explicit Source(std::uint64_t seed) : rng_(seed) { }

    std::uint64_t Below(std::uint64_t n) { return rng_() % n; }

    std::string Digits(std::size_t count)
    {
        std::string s;
        for (std::size_t i = 0; i < count; ++i)
            s += static_cast<char>('0' + Below(10));
        return s;
    }

    // Mostly numbers in the field syntax, long mantissas and far exponents
    // included; otherwise any mix of the characters that matter to it.
    std::string Text()
    {
        if (Below(10) < 3) {
            static constexpr char kAlphabet[] = "0123456789.eE+- x,";
            std::string s;
            for (std::uint64_t n = Below(12); n > 0; --n)
                s += kAlphabet[Below(sizeof kAlphabet - 1)];
            return s;
        }
        std::string s(Below(3), ' ');
        if (Below(3) == 0)
            s += Below(2) != 0 ? '-' : '+';
        s += Digits(Below(8) == 0 ? 19 + Below(400) : Below(22));
        if (Below(2) != 0)
            s += '.' + Digits(Below(22));
        if (Below(2) != 0) {
            s += Below(2) != 0 ? 'e' : 'E';
            if (Below(2) != 0)
                s += Below(2) != 0 ? '-' : '+';
            s += Digits(1 + Below(4));
        }
        return s;
    }

    // Any double, decimal-looking ones and values near the ties of the
    // decimal rounding.
    double Value()
    {
        switch (Below(3)) {
        case 0:
            return std::bit_cast<double>(rng_());
        case 1:
            return static_cast<double>(Below(100'000'000)) / Pow10(Below(12));
        default:
            return (static_cast<double>(Below(1'000'000)) + 0.5) / Pow10(Below(9));
        }
    }

private:
    static double Pow10(std::uint64_t n)
    {
        double p = 1;
        while (n-- > 0)
            p *= 10;
        return p;
    }

    std::mt19937_64 rng_;
};

TEST(PortableCore, ReadsEveryTextAsTheX87Core)
{
    Source source(kSeed);
    for (std::uint64_t i = 0; i < kPairs / 5; ++i) {
        const std::string text = source.Text();
        ASSERT_EQ(kPortableSide.parse(text), kX87Side.parse(text))
                << '"' << text << "\" (seed " << kSeed << ", text " << i << ")";
    }
}

TEST(PortableCore, WritesEveryValueAsTheX87Core)
{
    Source source(kSeed + 1);
    for (std::uint64_t i = 0; i < kPairs / 5; ++i) {
        const double value = source.Value();
        const int width = static_cast<int>(source.Below(14));
        const int decimals = source.Below(20) == 0 ? static_cast<int>(source.Below(230))
                                                   : static_cast<int>(source.Below(12)) - 1;
        ASSERT_EQ(kPortableSide.format(value, width, decimals),
                  kX87Side.format(value, width, decimals))
                << HexFloat(value) << ", width " << width << ", decimals " << decimals << " (seed "
                << kSeed << ")";
    }
}

TEST(PortableCore, ComputesEveryFigureAsTheX87Core)
{
    Source source(kSeed + 2);
    for (std::uint64_t i = 0; i < kPairs / 20; ++i) {
        std::array<double, 5> in{};
        for (double &v : in)
            v = source.Value();
        ASSERT_EQ(kPortableSide.figures(in), kX87Side.figures(in))
                << HexFloat(in[0]) << ' ' << HexFloat(in[1]) << ' ' << HexFloat(in[2]) << ' '
                << HexFloat(in[3]) << ' ' << HexFloat(in[4]) << " (seed " << kSeed << ")";
    }
}

} // namespace

// ParseDecimal, FormatFixed and every formula, built once on the x87 unit and
// once on the portable arithmetic, fed the same seeded random input: the
// texts, digits and figures must be the same. The counts scale with
// QUENVARO_DIFFERENTIAL_PAIRS (1,000,000 by default: 200,000 texts, 200,000
// values to write, 50,000 sets of figures).

#include "core_side.h"
#include "differential_settings.h"
#include "differential_source.h"
#include "double_bits.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

namespace {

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

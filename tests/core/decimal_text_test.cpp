/*
 * Pins down ParseDecimal and FormatFixed, first with tables of exact cases, then with random
 * doubles written by one and read back by the other. A syntax error comes back as a position next
 * to a value, whereas an overflow is thrown as EOverflow, so the two need different checks. Parsed
 * values are compared through Bits, because plain == would take 0 and -0 for the same.
 */
#include "core/decimal_text.h"
#include "core/exceptions.h"
#include "double_bits.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

using quenvaro::EOverflow;
using quenvaro::FormatFixed;
using quenvaro::ParseDecimal;

namespace {

// About 1.797e308; a text that rounds to two digits as 1.8E+0308 therefore lies beyond it.
constexpr double kMax = std::numeric_limits<double>::max();

// One text and what ParseDecimal must make of it, the value included when the parse fails.
struct ParseCase
{
    std::string text;
    // Counted from 1, with 0 for a text read to its end. A text that stops too early gives the
    // place after its last character: "1e" gives 3.
    int errorPos;
    // After an error this holds the digits read so far with neither point nor exponent applied:
    // "12.5x" leaves 125 and "1.5e5x" leaves 15.
    double value;
};

// Carries only the parameter type; TEST_P and INSTANTIATE_TEST_SUITE_P find each other by this
// name.
class ParseDecimalTable : public testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseDecimalTable, GivesTheErrorPositionAndTheValue)
{
    const ParseCase &c = GetParam();
    const quenvaro::ParseResult r = ParseDecimal(c.text);
    EXPECT_EQ(r.errorPos, c.errorPos) << '"' << c.text << '"';
    EXPECT_EQ(Bits{r.value}, Bits{c.value}) << '"' << c.text << '"';
}

// Leading spaces are skipped but a tab is an error, and digits may be missing altogether: "." and
// "e5" read as 0. A huge exponent such as 1e5120 gives infinity without a fault, while the smaller
// 1e5000 throws in the test below. The 1 with 400 zeros and e-400 must give 1, so the digits may
// not be rounded to a double before they are scaled. The last row passes a length because a plain
// literal would end at its zero byte.
INSTANTIATE_TEST_SUITE_P(
        EdgeCases, ParseDecimalTable,
        testing::Values(ParseCase{"", 1, 0}, ParseCase{"  ", 3, 0}, ParseCase{"-", 2, 0},
                        ParseCase{"+", 2, 0}, ParseCase{"  -", 4, 0}, ParseCase{" 5", 0, 5},
                        ParseCase{"\t5", 1, 0}, ParseCase{"12 ", 3, 12}, ParseCase{"12,5", 3, 12},
                        ParseCase{"1.2.3", 4, 12}, ParseCase{"+-5", 2, 0}, ParseCase{"- 5", 2, 0},
                        ParseCase{"12.5x", 5, 125}, ParseCase{"1e", 3, 1}, ParseCase{"12e+", 5, 12},
                        ParseCase{"1e+x", 4, 1}, ParseCase{"1e5 ", 4, 1},
                        ParseCase{"1.5e5x", 6, 15}, ParseCase{".", 0, 0}, ParseCase{"5.", 0, 5},
                        ParseCase{".5", 0, 0.5}, ParseCase{"-.5", 0, -0.5}, ParseCase{"e5", 0, 0},
                        ParseCase{".e5", 0, 0}, ParseCase{"-0", 0, -0.0},
                        ParseCase{"1.5e3", 0, 1500}, ParseCase{"1E-3", 0, 0.001},
                        ParseCase{"1e308", 0, 1e308}, ParseCase{"1.7976931348623158e308", 0, kMax},
                        ParseCase{"1e5120", 0, kInf}, ParseCase{"-1e9999", 0, -kInf},
                        ParseCase{"1e-400", 0, 0}, ParseCase{"-1e-9999", 0, -0.0},
                        ParseCase{"1e-320", 0, 1e-320},
                        ParseCase{".4024198556304662", 0, 0.40241985563046623},
                        ParseCase{"  0.75", 0, 0.75}, ParseCase{" 1.0E+0040", 0, 1e40},
                        ParseCase{"  +Inf", 4, 0},
                        // Exponent digits are all taken, however many; zero digits stay zero.
                        ParseCase{"1e00000000000000000000000000003", 0, 1000},
                        ParseCase{"0e6000", 0, 0}, ParseCase{"1e-99999999999999999999999", 0, 0},
                        ParseCase{"1e99999999999999999999999", 0, kInf},
                        ParseCase{"-0e99999999999999999999999", 0, -0.0},
                        ParseCase{"1" + std::string(400, '0') + "e-400", 0, 1},
                        ParseCase{"0." + std::string(5000, '0') + "1e5001", 0, 1},
                        // Characters outside the syntax, as a single-byte text holds them.
                        ParseCase{"1\xBA", 2, 1}, ParseCase{std::string("5\0", 2), 2, 5}));

TEST(ParseDecimal, RaisesOverflowAtEachOfItsThreePlaces)
{
    // The neighbour 1.7976931348623158e308 is in the table above: it lies below the midpoint
    // between kMax and 2^1024 and rounds down to kMax, while the text ending in 59 lies above it.
    // In the last case the overflow wins over the error position the "x" would give.
    const std::string cases[] = {
            std::string(5000, '9'), // the digits leave the extended range
            "1e5000", // a scaling product leaves it
            "1e400", // the value rounds beyond the largest double
            "1.7976931348623159e308", // just past the last double's rounding edge
            "-1e400", // the sign does not matter
            std::string(309, '9') + "x", // a failed parse rounds its digits as well
    };
    // The message is cut to 40 characters, as the first case has 5000.
    for (const std::string &text : cases)
        EXPECT_THROW(ParseDecimal(text), EOverflow) << text.substr(0, 40);
}

TEST(ParseDecimal, OverflowCarriesItsSpanishMessage)
{
    // The exception is caught by hand to get at its message; FAIL is reached only if nothing was
    // thrown.
    try {
        ParseDecimal("1e400");
        FAIL();
    } catch (const EOverflow &e) {
        EXPECT_EQ(e.Message(), "Desbordamiento de coma flotante");
    }
}

TEST(ParseDecimal, ReadsAHundredThousandCharactersInOnePass)
{
    // Zeros alone are a number, but spaces alone run out of text, so the error stands one past the
    // end. The exponent of 100000 nines must end in infinity and not wrap round to a small number.
    EXPECT_EQ(ParseDecimal(std::string(100000, '0')).errorPos, 0);
    EXPECT_EQ(ParseDecimal(std::string(100000, ' ')).errorPos, 100001);
    EXPECT_EQ(ParseDecimal("1" + std::string(99999, 'x')).errorPos, 2);
    EXPECT_EQ(Bits{ParseDecimal("1e" + std::string(100000, '9')).value}, Bits{kInf});
}

// One call of FormatFixed and its exact text, padding included.
struct FormatCase
{
    double value;
    // A minimum: shorter texts are padded on the left, longer ones are kept whole, as 1234567.891
    // shows with ten characters at width 6.
    int width;
    int decimals;
    std::string text;
};

class FormatFixedTable : public testing::TestWithParam<FormatCase>
{
};

TEST_P(FormatFixedTable, WritesTheExpectedText)
{
    const FormatCase &c = GetParam();
    EXPECT_EQ(FormatFixed(c.value, c.width, c.decimals), c.text) << HexFloat(c.value);
}

// These rows fix the exact arithmetic, not just correct rounding: 0.015 and 1.005 are both stored
// slightly below their ties, yet the first goes up to 0.02 and the second down to 1.00. A negative
// value keeps its sign when its digits round to zero, as -0.001 does. From 1e40 on, the rows
// expect the scientific form, which at width 6 still takes ten characters.
INSTANTIATE_TEST_SUITE_P(
        TwoDecimals, FormatFixedTable,
        testing::Values(FormatCase{0, 6, 2, "  0.00"}, FormatCase{0.005, 6, 2, "  0.01"},
                        FormatCase{0.015, 6, 2, "  0.02"}, FormatCase{0.125, 6, 2, "  0.13"},
                        FormatCase{1.005, 6, 2, "  1.00"}, FormatCase{2.675, 6, 2, "  2.67"},
                        FormatCase{-3.14159, 6, 2, " -3.14"}, FormatCase{-0.001, 6, 2, " -0.00"},
                        FormatCase{-0.0, 6, 2, " -0.00"}, FormatCase{-0.005, 6, 2, " -0.01"},
                        FormatCase{0.999, 6, 2, "  1.00"}, FormatCase{25, 6, 2, " 25.00"},
                        FormatCase{298, 6, 2, "298.00"}, FormatCase{-40, 6, 2, "-40.00"},
                        FormatCase{1234567.891, 6, 2, "1234567.89"},
                        FormatCase{1e20, 6, 2, "100000000000000000000.00"},
                        FormatCase{1.2345678901234568e20, 6, 2, "123456789012345684000.00"},
                        FormatCase{1e36, 6, 2, "1000000000000000042000000000000000000.00"},
                        FormatCase{1e40, 6, 2, " 1.0E+0040"}, FormatCase{-1e40, 6, 2, "-1.0E+0040"},
                        FormatCase{1.05e40, 6, 2, " 1.1E+0040"},
                        FormatCase{1e308, 6, 2, " 1.0E+0308"}, FormatCase{kMax, 6, 2, " 1.8E+0308"},
                        FormatCase{kInf, 6, 2, "  +Inf"}, FormatCase{-kInf, 6, 2, "  -Inf"},
                        FormatCase{std::numeric_limits<double>::quiet_NaN(), 6, 2, "   Nan"},
                        FormatCase{9.996, 6, 2, " 10.00"}, FormatCase{17.0 / 3, 6, 2, "  5.67"}));

// The paired rows write one value with both counts: 0.000000005 is less than half of the sixth
// place and gives zeros, but is a tie at the eighth and goes up to 0.00000001.
INSTANTIATE_TEST_SUITE_P(SixAndEightDecimals, FormatFixedTable,
                         testing::Values(FormatCase{0.00012345, 6, 6, "0.000123"},
                                         FormatCase{0.00012345, 6, 8, "0.00012345"},
                                         FormatCase{12.5, 6, 6, "12.500000"},
                                         FormatCase{12.5, 6, 8, "12.50000000"},
                                         FormatCase{0.00125, 6, 6, "0.001250"},
                                         FormatCase{0.00125, 6, 8, "0.00125000"},
                                         FormatCase{0.000000005, 6, 6, "0.000000"},
                                         FormatCase{0.000000005, 6, 8, "0.00000001"},
                                         // Ties at the last kept place go up, never to even.
                                         FormatCase{0.0000025, 6, 6, "0.000003"},
                                         FormatCase{0.0000045, 6, 6, "0.000005"},
                                         FormatCase{-0.0000025, 6, 6, "-0.000003"},
                                         FormatCase{0.000000025, 6, 8, "0.00000003"},
                                         FormatCase{0.000000045, 6, 8, "0.00000005"},
                                         FormatCase{0.0000000025, 6, 8, "0.00000000"}));

// With 0 decimals the point goes too, and a negative width pads nothing. In the scientific form
// the width sets the number of digits: 6 gives the least, two, and 14 gives six. At width 30 the
// digits stop at 18 and spaces fill the rest.
INSTANTIATE_TEST_SUITE_P(
        ClampsAndForms, FormatFixedTable,
        testing::Values(FormatCase{2.5, 0, 0, "3"}, FormatCase{0.5, 0, 0, "1"},
                        FormatCase{1.5, 0, 0, "2"}, FormatCase{1.5, -7, 1, "1.5"},
                        // 2^120 switches to the scientific form; just below it, 37 digits.
                        FormatCase{0x1p120, 6, 2, " 1.3E+0036"},
                        FormatCase{0x1.fffffffffffffp119, 6, 2,
                                   "1329227995784915725000000000000000000.00"},
                        // A negative decimals asks for the scientific form for every value.
                        FormatCase{0, 6, -1, " 0.0E+0000"}, FormatCase{-0.0, 6, -1, "-0.0E+0000"},
                        FormatCase{1.5, 6, -1, " 1.5E+0000"},
                        FormatCase{0.00123, 6, -1, " 1.2E-0003"},
                        FormatCase{9.96, 6, -1, " 1.0E+0001"},
                        FormatCase{123.456, 14, -1, " 1.23456E+0002"},
                        FormatCase{std::numeric_limits<double>::denorm_min(), 6, -1, " 4.9E-0324"},
                        FormatCase{1.0 / 3, 30, -5, "     3.33333333333333315E-0001"}));

TEST(FormatFixed, ClampsWidthTo255AndDecimalsTo216)
{
    // Width 300 becomes 255: 251 spaces and the four characters of "1.50".
    EXPECT_EQ(FormatFixed(1.5, 300, 2), std::string(251, ' ') + "1.50");
    const std::string many = FormatFixed(-1.5, 0, 1000);
    // A sign and a digit, the point, and the 216 decimals kept of the 1000 asked for.
    EXPECT_EQ(many.size(), 2u + 1 + 216);
    EXPECT_EQ(many.substr(0, 6), "-1.500");
    // The longest fixed text: a sign, 37 digits, a point and 216 decimals.
    EXPECT_EQ(FormatFixed(-0x1.fffffffffffffp119, 0, 216).size(), 255u);
}

// Every text FormatFixed writes for a finite double reads back as a number
// (or, past the largest double, as the overflow fault, never as a syntax error):
// the handlers read their own results again (a calculated area is converted,
// a converted temperature is converted back).
TEST(FormatFixed, EveryTextOfAFiniteDoubleReadsBack)
{
    // Built on GoogleTest's own seed, which can differ between runs, so the failure message below
    // prints it.
    const std::uint64_t seed = testing::UnitTest::GetInstance()->random_seed() + 20261216u;
    std::mt19937_64 rng(seed);
    // Both ranges reach past the plain cases: negative widths, negative decimals for the
    // scientific form, and decimals above the clamp at 216.
    std::uniform_int_distribution<int> widths(-2, 40), decimals(-3, 220);
    for (int i = 0; i < 200000; ++i) {
        // Random bits spread the exponents over the whole range of a double, and some patterns are
        // infinities or NaNs. Those are skipped, as their texts do not read back as numbers.
        double v = quenvaro::BitCast<double>(rng());
        if (!std::isfinite(v))
            continue;
        // Taking ilogb off the exponent brings v between 1 and 2 in size; the rest then scales it
        // by 2^-40 to 2^116, below the 2^120 where the scientific form takes over. Zero is left
        // out because ilogb has no exponent for it.
        if (i % 4 == 0 && v != 0)
            v = std::ldexp(v, -std::ilogb(v) + (i % 160) - 40); // many ordinary magnitudes
        // Odd passes use the layout of the two-decimal table, even ones a random layout.
        const int w = i % 2 ? 6 : widths(rng);
        const int d = i % 2 ? 2 : decimals(rng);
        const std::string text = FormatFixed(v, w, d);
        quenvaro::ParseResult r{};
        try {
            // At two digits, 1.75e308 is written as 1.8E+0308, which is more than kMax and throws.
            r = ParseDecimal(text);
        } catch (const EOverflow &) {
            // Only a scientific text rounded up past the largest double, such
            // as " 1.8E+0308", reads as an overflow.
            ASSERT_GE(std::fabs(v), 1.7e308) << text;
            continue;
        }
        ASSERT_EQ(r.errorPos, 0) << "seed " << seed << " value " << HexFloat(v) << " width " << w
                                 << " decimals " << d << " text \"" << text << '"';
        ASSERT_LE(text.size(), 255u);
    }
}

// With 17 decimals or more the fixed form keeps every digit a double needs.
TEST(FormatFixed, SeventeenSignificantDigitsReadBackExactly)
{
    // A fixed seed, so each run tests the same values.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 50000; ++i) {
        // The shift leaves 53 bits, which a double holds exactly; the division puts them in [0, 1)
        // and ldexp scales them by 2^-10 to 2^29.
        const double v = std::ldexp(static_cast<double>(rng() >> 11) / 0x1p53,
                                    static_cast<int>(rng() % 40) - 10);
        // Only values from 1 up to 10 have a single digit before the point, so that the 16
        // decimals below make 17 significant digits, enough to tell any double from its
        // neighbours.
        if (v < 1 || v >= 10)
            continue;
        EXPECT_EQ(Bits{ParseDecimal(FormatFixed(v, 0, 16)).value}, Bits{v}) << HexFloat(v);
    }
}

} // namespace

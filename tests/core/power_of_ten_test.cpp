#include "core/power_of_ten.h"
#include "double_bits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

using namespace quenvaro::detail;
using quenvaro::Extended;

namespace {

// Just enough unsigned big-integer arithmetic to hold 10^4608 exactly.
class BigUnsigned
{
public:
    explicit BigUnsigned(std::uint64_t v = 0)
    {
        for (; v != 0; v >>= 32)
            limbs_.push_back(static_cast<std::uint32_t>(v));
    }

    static BigUnsigned PowerOfTen(int n)
    {
        BigUnsigned r(1);
        for (int i = 0; i < n; ++i)
            r.MultiplySmall(10);
        return r;
    }

    void MultiplySmall(std::uint32_t m)
    {
        std::uint64_t carry = 0;
        for (std::uint32_t &limb : limbs_) {
            const std::uint64_t t = std::uint64_t{limb} * m + carry;
            limb = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0)
            limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    BigUnsigned ShiftedLeft(int bits) const
    {
        BigUnsigned r(*this);
        for (int i = 0; i < bits; ++i)
            r.MultiplySmall(2);
        return r;
    }

    friend int Compare(const BigUnsigned &a, const BigUnsigned &b)
    {
        if (a.limbs_.size() != b.limbs_.size())
            return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        for (std::size_t i = a.limbs_.size(); i-- > 0;)
            if (a.limbs_[i] != b.limbs_[i])
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }

    // |a - b|
    friend BigUnsigned Distance(BigUnsigned a, const BigUnsigned &b)
    {
        if (Compare(a, b) < 0)
            return Distance(b, a);
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < a.limbs_.size(); ++i) {
            std::int64_t t
                    = std::int64_t{a.limbs_[i]} - borrow - (i < b.limbs_.size() ? b.limbs_[i] : 0);
            borrow = t < 0;
            a.limbs_[i] = static_cast<std::uint32_t>(t + (borrow << 32));
        }
        while (!a.limbs_.empty() && a.limbs_.back() == 0)
            a.limbs_.pop_back();
        return a;
    }

private:
    std::vector<std::uint32_t> limbs_;
};

// True when v is the extended value nearest to 10^n (ties to an even significand).
bool IsNearestToPowerOfTen(Extended v, int n)
{
    const std::uint64_t m = v.Significand();
    const int exp2 = v.SignExponent() - 16383 - 63; // v = m * 2^exp2 exactly
    if ((m >> 63) != 1)
        return false;
    const int s = (exp2 < 0 ? -exp2 : 0) + 1;
    const BigUnsigned exact = BigUnsigned::PowerOfTen(n).ShiftedLeft(s);
    const BigUnsigned held = BigUnsigned(m).ShiftedLeft(exp2 + s);
    const BigUnsigned halfUlp = BigUnsigned(1).ShiftedLeft(exp2 + s - 1);
    const int c = Compare(Distance(exact, held), halfUlp);
    return c < 0 || (c == 0 && m % 2 == 0);
}

TEST(PowerOfTenTable, EveryEntryIsTheExtendedValueNearestTheExactPower)
{
    for (int i = 0; i < 32; ++i)
        EXPECT_TRUE(IsNearestToPowerOfTen(kPow10Units[i], i)) << "10^" << i;
    for (int j = 0; j < 16; ++j)
        EXPECT_TRUE(IsNearestToPowerOfTen(kPow10Thirty2s[j], 32 * j)) << "10^" << 32 * j;
    for (int j = 0; j < 10; ++j)
        EXPECT_TRUE(IsNearestToPowerOfTen(kPow10FiveTwelves[j], 512 * j)) << "10^" << 512 * j;
}

TEST(PowerOfTenTable, PowersUpTo27AreExact)
{
    Extended p = 1;
    for (int i = 0; i <= 27; ++i, p = p * 10)
        EXPECT_EQ(ImageOf(kPow10Units[i]), ImageOf(p)) << i;
}

// floor(e * log10 2), from log10 2 to 30 digits: exact for every extended
// exponent, since e * log10 2 is never within 1e-25 of an integer for e != 0.
// log10 2 = (A + B / 10^15) / 10^15, and for |e| < 2^15 every product fits
// in 64 bits: floor(e log10 2) = floor((e A + floor(e B / 10^15)) / 10^15).
std::int64_t FloorDivide(std::int64_t n, std::int64_t d)
{
    return n / d - (n % d != 0 && n < 0 ? 1 : 0);
}

int FloorLog10OfTwoTimes(int e)
{
    constexpr std::int64_t kA = 301029995663981; // first 15 digits of log10 2
    constexpr std::int64_t kB = 195213738894724; // next 15
    constexpr std::int64_t kScale = 1'000'000'000'000'000;
    return static_cast<int>(FloorDivide(e * kA + FloorDivide(e * kB, kScale), kScale));
}

// The shortcut j = floor(e * 19728 / 65536) for floor(e * log10 2): over every
// binary exponent of the extended format, subnormals included, it is never
// more than one off and never on the side that would overshoot, and it is 0
// exactly for e = 0..3, where normalisation stops.
TEST(Normalisation, ShortcutHoldsOverTheWholeExtendedExponentRange)
{
    for (int e = -16445; e <= 16383; ++e) {
        const int j = (e * 19728) >> 16;
        const int exact = FloorLog10OfTwoTimes(e);
        if (e >= 0)
            ASSERT_TRUE(j == exact || j == exact - 1) << e;
        else
            ASSERT_TRUE(j == exact || j == exact + 1) << e;
        ASSERT_EQ(j == 0, e >= 0 && e <= 3) << e;
    }
}

// log10 of a finite positive extended value, from its image, to double precision.
double Log10(Extended a)
{
    const int biased = a.SignExponent() & 0x7FFF;
    const int exp2 = (biased == 0 ? 1 : biased) - 16383 - 63;
    return std::log10(static_cast<double>(a.Significand())) + exp2 * std::log10(2.0);
}

// Both ends of every binade of the extended format normalise to 1 <= x < 16
// with x * 10^k equal to the value to within the rounding of the steps.
TEST(Normalisation, EndsWithOneToSixteenAtBothEndsOfEveryBinade)
{
    for (int e = -16445; e <= 16383; ++e) {
        // 2^e and the largest value below 2^(e+1), normal or subnormal.
        const bool subnormal = e < -16382;
        const auto biased = static_cast<std::uint16_t>(subnormal ? 0 : e + 16383);
        const int top = subnormal ? e + 16445 : 63;
        const std::uint64_t low = std::uint64_t{1} << top;
        const std::uint64_t high = low | (low - 1);
        for (const Extended a :
             {Extended::FromImage(biased, low), Extended::FromImage(biased, high)}) {
            const Normalised n = Normalise(a);
            ASSERT_FALSE(n.x < Extended(1)) << e;
            ASSERT_TRUE(n.x < Extended(16)) << e;
            ASSERT_NEAR(Log10(n.x) + n.k - Log10(a), 0.0, 1e-12) << e;
        }
    }
}

TEST(ScaleByPowerOfTen, SaturatesBeyondTheTableAndFaultsOutsideTheExtendedRange)
{
    EXPECT_EQ(ImageOf(ScaleByPowerOfTen(Extended(1), 5120)), ImageOf(Extended::Infinity()));
    EXPECT_EQ(ImageOf(ScaleByPowerOfTen(Extended(-1), 5120)), ImageOf(-Extended::Infinity()));
    EXPECT_EQ(ImageOf(ScaleByPowerOfTen(Extended(1), -5120)), ImageOf(Extended(0)));
    EXPECT_EQ(ImageOf(ScaleByPowerOfTen(Extended(-1), -5120)), ImageOf(Extended(-0.0)));
    EXPECT_THROW(ScaleByPowerOfTen(Extended(1), 5000), quenvaro::EOverflow);
    // 10^4932, the extended value nearest to it, near the top of the range.
    EXPECT_EQ(ImageOf(ScaleByPowerOfTen(Extended(1), 4932)), (Image{0x7FFE, 0xD72CB2A95C7EF6CD}));
    EXPECT_EQ(ImageOf(ScaleByPowerOfTen(Extended(1e10), -10)), ImageOf(Extended(1)));
}

} // namespace

// The portable extended arithmetic against the x87 unit, bit for bit and fault
// for fault: special values, then seeded random operands of every kind. The
// count per operation is QUENVARO_DIFFERENTIAL_PAIRS (1,000,000 by default);
// QUENVARO_DIFFERENTIAL_SEED picks another seed.

#include "core/extended_portable.h"
#include "core/extended_x87.h"
#include "differential_settings.h"
#include "double_bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using quenvaro::PortableExtended;
using quenvaro::X87Extended;

namespace {

// What an operation gave: an image, or which fault it raised.
struct Outcome
{
    std::string fault; // empty, or the exception's class
    Image image{};
    bool operator==(const Outcome &) const = default;
};

void PrintTo(const Outcome &o, std::ostream *os)
{
    if (!o.fault.empty())
        *os << o.fault;
    else
        PrintTo(o.image, os);
}

template<typename Compute>
Outcome Attempt(Compute compute)
{
    try {
        return {"", compute()};
    } catch (const quenvaro::EMathError &e) {
        return {e.ClassName(), {}};
    }
}

template<typename T>
T Make(Image i)
{
    return T::FromImage(i.signExponent, i.significand);
}

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// The values at the edges: zeros, infinities, a NaN, the smallest and largest
// subnormals and normals of the extended format, and the double range's own
// edges and their neighbours, with both signs.
std::vector<Image> SpecialValues()
{
    const std::vector<Image> magnitudes = {
            {0, 0},
            {0x7FFF, kTop}, // infinity
            {0x7FFF, kTop | (kTop >> 1)}, // quiet NaN
            {0, 1}, // smallest subnormal
            {0, kTop - 1}, // largest subnormal
            {1, kTop}, // smallest normal
            {0x7FFE, ~std::uint64_t{0}}, // largest
            {0x7FFE, kTop},
            {0x3FFF, kTop}, // 1
            {0x3FFF, kTop | 1}, // 1 + ulp
            {0x3FFE, ~std::uint64_t{0}}, // 1 - ulp/2
            {0x3FFF, kTop | (1u << 10)}, // 1 + half a double ulp
            {0x3FFF, kTop | (1u << 11) | (1u << 10)}, // a double tie rounding up
            {0x3FFF, kTop | (3u << 10)},
            {0x43FE, ~std::uint64_t{0}}, // the largest double's neighbourhood
            {0x43FE, 0xFFFFFFFFFFFFF800}, // the largest double
            {0x43FE, 0xFFFFFFFFFFFFFC00}, // the midpoint beyond it
            {0x43FE, 0xFFFFFFFFFFFFFBFF},
            {0x3C01, kTop}, // the smallest normal double
            {0x3BCD, kTop}, // the smallest subnormal double
            {0x3BCC, kTop}, // half of it
            {0x3BCC, kTop | 1}, // just above half of it
            {0x3BCB, ~std::uint64_t{0}},
            {0x3C00, ~std::uint64_t{0}}, // just below the smallest normal double
    };
    std::vector<Image> all;
    for (const Image &m : magnitudes) {
        all.push_back(m);
        all.push_back({static_cast<std::uint16_t>(m.signExponent | 0x8000), m.significand});
    }
    return all;
}

// Seeded operands of every kind, and second operands related to the first, so
// that cancellation, exact ties, overflow and underflow all come up often.
class OperandSource
{
public:
    explicit OperandSource(std::uint64_t seed) : rng_(seed) { }

    Image Any()
    {
        const std::uint64_t bits = rng_();
        const auto sign = static_cast<std::uint16_t>((bits & 1) != 0 ? 0x8000 : 0);
        Image m{};
        switch (Below(20)) {
        case 0:
        case 1:
        case 2:
        case 3: // anywhere in the range
            m = {static_cast<std::uint16_t>(1 + Below(0x7FFE)), kTop | rng_()};
            break;
        case 4:
        case 5:
        case 6:
        case 7: // around 1
            m = {static_cast<std::uint16_t>(0x3FFF - 80 + Below(161)), kTop | rng_()};
            break;
        case 8:
        case 9: // subnormal
            m = {0, (rng_() >> 1) >> Below(63)};
            break;
        case 10:
        case 11: // near underflow and overflow
            m = {static_cast<std::uint16_t>(Below(2) != 0 ? 1 + Below(70) : 0x7FFE - Below(70)),
                 kTop | rng_()};
            break;
        case 12:
        case 13:
        case 14: // few significant bits, so that sums and products tie
            m = {static_cast<std::uint16_t>(0x3FFF - 70 + Below(141)),
                 kTop | (rng_() & ~(~std::uint64_t{0} >> (1 + Below(14))))};
            break;
        case 15:
        case 16: // a double, as the fields give them
            m = FromDouble(std::bit_cast<double>(rng_()));
            break;
        case 17: // within the double range, as intermediates of the formulas are
            m = {static_cast<std::uint16_t>(0x3FFF - 1100 + Below(2200)), kTop | rng_()};
            break;
        case 18: {
            const std::vector<Image> specials = SpecialValues();
            return specials[Below(specials.size())];
        }
        default: // a small integer
            m = FromDouble(static_cast<double>(Below(100000)));
            break;
        }
        m.signExponent = static_cast<std::uint16_t>(m.signExponent | sign);
        return m;
    }

    // A second operand: independent, or close to the first in exponent and
    // significand, or one ulp around it, or 64 to 66 binades below it where a
    // sum ties.
    Image Partner(Image a)
    {
        const auto sign = static_cast<std::uint16_t>(Below(2) != 0 ? 0x8000 : 0);
        const int exponent = a.signExponent & 0x7FFF;
        if (exponent == 0 || exponent == 0x7FFF)
            return Any();
        switch (Below(8)) {
        case 0:
        case 1: {
            const int e = std::clamp(exponent - 3 + static_cast<int>(Below(7)), 1, 0x7FFE);
            const std::uint64_t sig = a.significand ^ (rng_() >> Below(64));
            return {static_cast<std::uint16_t>(e | sign), kTop | sig};
        }
        case 2: {
            const std::uint64_t sig = a.significand + Below(3) - 1;
            return {static_cast<std::uint16_t>(exponent | sign), sig < kTop ? a.significand : sig};
        }
        case 3: {
            const int e = exponent - 63 - static_cast<int>(Below(4));
            if (e < 1)
                return Any();
            const std::uint64_t sig = kTop | (Below(2) != 0 ? 0 : rng_() >> Below(64));
            return {static_cast<std::uint16_t>(e | sign), sig};
        }
        default:
            return Any();
        }
    }

    std::uint64_t Next() { return rng_(); }
    std::uint64_t Below(std::uint64_t n) { return rng_() % n; }

private:
    static Image FromDouble(double d) { return ImageOf(PortableExtended(d)); }

    std::mt19937_64 rng_;
};

using Operation = std::function<Outcome(Image, Image)>;

template<template<typename> class Op>
Operation Both(bool portable)
{
    return [portable](Image a, Image b) {
        return portable ? Attempt([&] {
            return ImageOf(
                    Op<PortableExtended>()(Make<PortableExtended>(a), Make<PortableExtended>(b)));
        })
                        : Attempt([&] {
                              return ImageOf(Op<X87Extended>()(Make<X87Extended>(a),
                                                               Make<X87Extended>(b)));
                          });
    };
}

template<typename T>
struct Add
{
    T operator()(T a, T b) const { return a + b; }
};
template<typename T>
struct Subtract
{
    T operator()(T a, T b) const { return a - b; }
};
template<typename T>
struct Multiply
{
    T operator()(T a, T b) const { return a * b; }
};
template<typename T>
struct Divide
{
    T operator()(T a, T b) const { return a / b; }
};

struct NamedOperation
{
    const char *name;
    Operation portable;
    Operation x87;
};

const NamedOperation kOperations[] = {
        {"+", Both<Add>(true), Both<Add>(false)},
        {"-", Both<Subtract>(true), Both<Subtract>(false)},
        {"*", Both<Multiply>(true), Both<Multiply>(false)},
        {"/", Both<Divide>(true), Both<Divide>(false)},
};

std::string Describe(const char *op, Image a, Image b)
{
    std::ostringstream os;
    PrintTo(a, &os);
    os << ' ' << op << ' ';
    PrintTo(b, &os);
    os << " (seed " << kSeed << ")";
    return os.str();
}

TEST(PortableExtended, EveryOperationOnEveryPairOfSpecialValuesMatchesTheX87Unit)
{
    const std::vector<Image> specials = SpecialValues();
    for (const NamedOperation &op : kOperations)
        for (const Image a : specials)
            for (const Image b : specials)
                ASSERT_EQ(op.portable(a, b), op.x87(a, b)) << Describe(op.name, a, b);
}

TEST(PortableExtended, RandomOperandsMatchTheX87UnitBitForBit)
{
    OperandSource source(kSeed);
    for (const NamedOperation &op : kOperations) {
        std::uint64_t faults = 0;
        for (std::uint64_t i = 0; i < kPairs; ++i) {
            const Image a = source.Any();
            const Image b = source.Partner(a);
            const Outcome expected = op.x87(a, b);
            faults += !expected.fault.empty();
            ASSERT_EQ(op.portable(a, b), expected) << Describe(op.name, a, b) << ", pair " << i;
        }
        // The operands must reach the faults too, not only the plain results.
        EXPECT_GT(faults, kPairs / 1000) << op.name;
        EXPECT_LT(faults, kPairs / 2) << op.name;
    }
}

// A double's bits, in the significand of an image.
template<typename T>
Image StoredBits(Image v)
{
    return {0, std::bit_cast<std::uint64_t>(StoreDouble(Make<T>(v)))};
}

TEST(PortableExtended, StoringAsDoubleMatchesTheX87Unit)
{
    OperandSource source(kSeed + 1);
    std::vector<Image> values = SpecialValues();
    for (std::uint64_t i = 0; i < kPairs; ++i)
        values.push_back(source.Any());
    for (const Image v : values) {
        ASSERT_EQ(Attempt([&] { return StoredBits<PortableExtended>(v); }),
                  Attempt([&] { return StoredBits<X87Extended>(v); }))
                << Describe("to double", v, v);
    }
}

TEST(PortableExtended, ConversionsRoundingAndOrderMatchTheX87Unit)
{
    OperandSource source(kSeed + 2);
    for (std::uint64_t i = 0; i < kPairs / 4; ++i) {
        const std::uint64_t bits = source.Next();
        const double d = std::bit_cast<double>(bits);
        ASSERT_EQ(ImageOf(PortableExtended(d)), ImageOf(X87Extended(d))) << HexFloat(d);
        const auto n = static_cast<int>(bits >> 32);
        ASSERT_EQ(ImageOf(PortableExtended(n)), ImageOf(X87Extended(n))) << n;
        const std::uint64_t u = bits >> source.Below(64);
        ASSERT_EQ(ImageOf(PortableExtended::FromUInt64(u)), ImageOf(X87Extended::FromUInt64(u)))
                << u;

        // Rounding to an integer below 2^64, ties to even: values around
        // halves are the interesting ones.
        const auto exponent = static_cast<std::uint16_t>(0x3FFF - 3 + source.Below(66));
        const std::uint64_t sig = kTop | (source.Below(2) != 0 ? bits : bits & ~(bits >> 2));
        const Image r{exponent, sig};
        ASSERT_EQ(Make<PortableExtended>(r).RoundToUInt64(), Make<X87Extended>(r).RoundToUInt64())
                << Describe("round", r, r);

        const Image a = source.Any();
        const Image b = source.Partner(a);
        const PortableExtended pa = Make<PortableExtended>(a);
        const PortableExtended pb = Make<PortableExtended>(b);
        if (!pa.IsNaN() && !pb.IsNaN()) {
            ASSERT_EQ(pa < pb, Make<X87Extended>(a) < Make<X87Extended>(b)) << Describe("<", a, b);
        }
        if (pa.IsFinite() && !pa.IsZero()) {
            ASSERT_EQ(pa.ILogB(), Make<X87Extended>(a).ILogB()) << Describe("ilogb", a, a);
        }
    }
}

} // namespace

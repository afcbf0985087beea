#include "extended_portable.h"

#include <bit>
#include <limits>
#include <utility>

namespace quenvaro {

namespace {

__extension__ typedef unsigned __int128 UInt128;

constexpr int kBias = 16383;
constexpr int kMinNormalExponent = 1 - kBias; // 2^-16382
constexpr int kMaxBiased = 0x7FFE;

// A finite non-zero value as sig * 2^(exponent - 63) with the top bit of sig
// set; subnormals are normalised here, so the exponent may go below the
// smallest normal one.
struct Unpacked
{
    bool negative;
    int exponent;
    std::uint64_t sig;
};

Unpacked Unpack(PortableExtended x)
{
    const int biased = x.SignExponent() & 0x7FFF;
    Unpacked u{x.SignBit(), biased == 0 ? kMinNormalExponent : biased - kBias, x.Significand()};
    const int shift = std::countl_zero(u.sig);
    u.sig <<= shift;
    u.exponent -= shift;
    return u;
}

int CountLeadingZeros(UInt128 v)
{
    const auto high = static_cast<std::uint64_t>(v >> 64);
    return high != 0 ? std::countl_zero(high)
                     : 64 + std::countl_zero(static_cast<std::uint64_t>(v));
}

// The exact value sig * 2^(exponent - 127) (bit 127 of sig set; lower bits
// may carry a sticky 1 for what was cut off before) rounded to nearest, ties
// to even, on the grid of a format with `precision` significand bits whose
// smallest normal exponent is minExponent. Below it the grid stays that of
// the smallest binade: gradual underflow. The result is kept * 2^lsbExponent
// with kept < 2^precision, or exactly 2^precision after a carry.
struct Rounded
{
    std::uint64_t kept;
    bool carried;
    int lsbExponent;
};

Rounded RoundToGrid(UInt128 sig, int exponent, int precision, int minExponent)
{
    int drop = 128 - precision;
    if (exponent < minExponent)
        drop += minExponent - exponent;
    std::uint64_t kept = 0;
    bool half = false;
    bool sticky = false;
    if (drop > 128) {
        sticky = sig != 0;
    } else if (drop == 128) {
        half = (sig >> 127) != 0;
        sticky = (sig << 1) != 0;
    } else {
        kept = static_cast<std::uint64_t>(sig >> drop);
        half = ((sig >> (drop - 1)) & 1) != 0;
        sticky = (sig & ((UInt128{1} << (drop - 1)) - 1)) != 0;
    }
    Rounded r{kept, false, exponent - 127 + drop};
    if (half && (sticky || (kept & 1) != 0)) {
        ++r.kept;
        // Only a 64-bit significand can wrap; a narrower one shows its carry
        // as bit `precision` set.
        if (r.kept == 0 || (precision < 64 && (r.kept >> precision) != 0)) {
            r.carried = true;
            r.kept = precision < 64 ? r.kept >> 1 : std::uint64_t{1} << 63;
            ++r.lsbExponent;
        }
    }
    return r;
}

PortableExtended SignedZero(bool negative)
{
    return PortableExtended::FromImage(negative ? 0x8000 : 0, 0);
}

PortableExtended SignedInfinity(bool negative)
{
    return negative ? -PortableExtended::Infinity() : PortableExtended::Infinity();
}

// Rounds the exact result sig * 2^(exponent - 127) (bit 127 set) to extended.
PortableExtended RoundAndPack(bool negative, int exponent, UInt128 sig)
{
    const Rounded r = RoundToGrid(sig, exponent, 64, kMinNormalExponent);
    if (r.kept == 0)
        return SignedZero(negative);
    const bool normal = (r.kept >> 63) != 0;
    const int biased = normal ? r.lsbExponent + 63 + kBias : 0;
    if (biased > kMaxBiased)
        throw EOverflow();
    const auto sign = static_cast<std::uint16_t>(negative ? 0x8000 : 0);
    return PortableExtended::FromImage(static_cast<std::uint16_t>(sign | biased), r.kept);
}

PortableExtended FromMagnitude(bool negative, std::uint64_t magnitude)
{
    if (magnitude == 0)
        return SignedZero(negative);
    const int shift = std::countl_zero(magnitude);
    const auto sign = static_cast<std::uint16_t>(negative ? 0x8000 : 0);
    return PortableExtended::FromImage(static_cast<std::uint16_t>(sign | (kBias + 63 - shift)),
                                       magnitude << shift);
}

} // namespace

PortableExtended::PortableExtended(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto sign = static_cast<std::uint16_t>((bits >> 48) & 0x8000);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7FF) {
        // Infinity; a NaN keeps its payload and is quiet, as the x87 load does.
        const std::uint64_t quiet = fraction != 0 ? std::uint64_t{1} << 62 : 0;
        *this = FromImage(static_cast<std::uint16_t>(sign | 0x7FFF),
                          kIntegerBit | quiet | (fraction << 11));
    } else if (biased == 0) {
        // A subnormal double is fraction * 2^-1074, a normal extended value.
        *this = FromMagnitude(sign != 0, fraction);
        if (fraction != 0)
            signExponent_ = static_cast<std::uint16_t>(signExponent_ - 1074);
    } else {
        *this = FromImage(static_cast<std::uint16_t>(sign | (biased - 1023 + kBias)),
                          kIntegerBit | (fraction << 11));
    }
}

PortableExtended::PortableExtended(int value)
{
    const bool negative = value < 0;
    const auto magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                    : static_cast<std::uint64_t>(value);
    *this = FromMagnitude(negative, magnitude);
}

PortableExtended PortableExtended::FromUInt64(std::uint64_t value)
{
    return FromMagnitude(false, value);
}

int PortableExtended::ILogB() const
{
    if (IsZero() || !IsFinite())
        return IsZero() ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return Unpack(*this).exponent;
}

std::uint64_t PortableExtended::RoundToUInt64() const
{
    if (IsZero())
        return 0;
    const Unpacked u = Unpack(*this);
    if (u.exponent >= 63)
        return u.sig;
    const Rounded r = RoundToGrid(UInt128{u.sig} << 64, u.exponent, 64, 63);
    return r.kept;
}

PortableExtended operator+(PortableExtended a, PortableExtended b)
{
    if (a.IsNaN() || b.IsNaN())
        throw EInvalidOp();
    if (!a.IsFinite() || !b.IsFinite()) {
        if (!a.IsFinite() && !b.IsFinite() && a.SignBit() != b.SignBit())
            throw EInvalidOp();
        return a.IsFinite() ? b : a;
    }
    if (a.IsZero() && b.IsZero())
        return SignedZero(a.SignBit() && b.SignBit());
    if (a.IsZero())
        return b;
    if (b.IsZero())
        return a;

    Unpacked big = Unpack(a);
    Unpacked small = Unpack(b);
    if (big.exponent < small.exponent || (big.exponent == small.exponent && big.sig < small.sig))
        std::swap(big, small);
    // The larger at bit 126, one bit of headroom for the carry of a sum; the
    // smaller aligned below it, what falls off kept as a sticky bit. Only a
    // difference of exponents of 0 or 1 can cancel more than one leading bit,
    // and then nothing has fallen off.
    const UInt128 x = UInt128{big.sig} << 63;
    UInt128 y = UInt128{small.sig} << 63;
    const int d = big.exponent - small.exponent;
    if (d >= 127) {
        y = 1;
    } else if (d > 0) {
        const bool sticky = (y & ((UInt128{1} << d) - 1)) != 0;
        y = (y >> d) | UInt128{sticky};
    }
    const UInt128 sum = big.negative == small.negative ? x + y : x - y;
    if (sum == 0)
        return SignedZero(false);
    const int shift = CountLeadingZeros(sum);
    return RoundAndPack(big.negative, big.exponent + 1 - shift, sum << shift);
}

PortableExtended operator*(PortableExtended a, PortableExtended b)
{
    if (a.IsNaN() || b.IsNaN())
        throw EInvalidOp();
    const bool negative = a.SignBit() != b.SignBit();
    if (!a.IsFinite() || !b.IsFinite()) {
        if (a.IsZero() || b.IsZero())
            throw EInvalidOp();
        return SignedInfinity(negative);
    }
    if (a.IsZero() || b.IsZero())
        return SignedZero(negative);

    const Unpacked x = Unpack(a);
    const Unpacked y = Unpack(b);
    // The product of two significands in [2^63, 2^64) lies in [2^126, 2^128).
    const UInt128 product = UInt128{x.sig} * y.sig;
    const bool top = (product >> 127) != 0;
    return RoundAndPack(negative, x.exponent + y.exponent + (top ? 1 : 0),
                        top ? product : product << 1);
}

PortableExtended operator/(PortableExtended a, PortableExtended b)
{
    if (a.IsNaN() || b.IsNaN())
        throw EInvalidOp();
    const bool negative = a.SignBit() != b.SignBit();
    if (b.IsZero()) {
        if (a.IsZero())
            throw EInvalidOp();
        if (a.IsFinite())
            throw EZeroDivide();
        return SignedInfinity(negative);
    }
    if (!a.IsFinite()) {
        if (!b.IsFinite())
            throw EInvalidOp();
        return SignedInfinity(negative);
    }
    if (!b.IsFinite() || a.IsZero())
        return SignedZero(negative);

    const Unpacked x = Unpack(a);
    const Unpacked y = Unpack(b);
    // Two rounds of long division give 128 or more quotient bits; the last
    // remainder only tells whether anything is left (the sticky bit).
    const UInt128 q1 = (UInt128{x.sig} << 64) / y.sig; // in (2^63, 2^65)
    const auto r1 = static_cast<std::uint64_t>((UInt128{x.sig} << 64) % y.sig);
    const UInt128 q2 = (UInt128{r1} << 64) / y.sig; // below 2^64
    const bool rest = (UInt128{r1} << 64) % y.sig != 0;
    if ((q1 >> 64) != 0) {
        const UInt128 sig = (q1 << 63) | (q2 >> 1) | UInt128{(q2 & 1) != 0 || rest};
        return RoundAndPack(negative, x.exponent - y.exponent, sig);
    }
    return RoundAndPack(negative, x.exponent - y.exponent - 1, (q1 << 64) | q2 | UInt128{rest});
}

bool operator<(PortableExtended a, PortableExtended b)
{
    if (a.IsZero() && b.IsZero())
        return false;
    if (a.SignBit() != b.SignBit())
        return a.SignBit();
    // Within one sign the image orders the magnitudes, subnormals and
    // infinities included.
    const bool less = a.SignExponent() != b.SignExponent()
                              ? (a.SignExponent() & 0x7FFF) < (b.SignExponent() & 0x7FFF)
                              : a.Significand() < b.Significand();
    const bool equal = a.SignExponent() == b.SignExponent() && a.Significand() == b.Significand();
    return !equal && (a.SignBit() ? !less : less);
}

double StoreDouble(PortableExtended x)
{
    const std::uint64_t sign = x.SignBit() ? std::uint64_t{1} << 63 : 0;
    if (!x.IsFinite()) {
        if (!x.IsNaN())
            return std::bit_cast<double>(sign | (std::uint64_t{0x7FF} << 52));
        // The top 52 fraction bits of the NaN, quiet.
        const std::uint64_t fraction = (x.Significand() << 1) >> 12;
        return std::bit_cast<double>(sign | (std::uint64_t{0x7FF} << 52) | (std::uint64_t{1} << 51)
                                     | fraction);
    }
    if (x.IsZero())
        return std::bit_cast<double>(sign);
    const Unpacked u = Unpack(x);
    const Rounded r = RoundToGrid(UInt128{u.sig} << 64, u.exponent, 53, -1022);
    if (r.kept == 0)
        return std::bit_cast<double>(sign);
    const bool normal = (r.kept >> 52) != 0;
    const int biased = normal ? r.lsbExponent + 52 + 1023 : 0;
    if (biased > 2046)
        throw EOverflow();
    const std::uint64_t fraction = r.kept & ((std::uint64_t{1} << 52) - 1);
    return std::bit_cast<double>(sign | (std::uint64_t(biased) << 52) | fraction);
}

} // namespace quenvaro

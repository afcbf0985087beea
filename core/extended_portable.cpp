#include "extended_portable.h"

#include "bit_cast.h"

#include <bit>
#include <limits>
#include <utility>

namespace quenvaro {

namespace {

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

// A 128-bit unsigned integer from two 64-bit halves: every machine has
// 64-bit integers, not every one a 128-bit type (i386, armhf).
struct Wide
{
    std::uint64_t hi;
    std::uint64_t lo;
};

constexpr Wide ShiftLeft(Wide v, int n) // 0 <= n < 128
{
    if (n == 0)
        return v;
    if (n >= 64)
        return {v.lo << (n - 64), 0};
    return {(v.hi << n) | (v.lo >> (64 - n)), v.lo << n};
}

constexpr Wide ShiftRight(Wide v, int n) // 0 <= n < 128
{
    if (n == 0)
        return v;
    if (n >= 64)
        return {0, v.hi >> (n - 64)};
    return {v.hi >> n, (v.lo >> n) | (v.hi << (64 - n))};
}

constexpr bool IsZero(Wide v)
{
    return v.hi == 0 && v.lo == 0;
}

// Whether any of the n lowest bits is set, 0 <= n <= 128.
constexpr bool LowBitsNonZero(Wide v, int n)
{
    if (n >= 128)
        return !IsZero(v);
    if (n > 64)
        return v.lo != 0 || (v.hi & ((std::uint64_t{1} << (n - 64)) - 1)) != 0;
    if (n == 64)
        return v.lo != 0;
    return (v.lo & ((std::uint64_t{1} << n) - 1)) != 0;
}

constexpr bool Bit(Wide v, int n) // 0 <= n < 128
{
    return ((n >= 64 ? v.hi >> (n - 64) : v.lo >> n) & 1) != 0;
}

constexpr Wide Add(Wide a, Wide b)
{
    const std::uint64_t lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1 : 0), lo};
}

constexpr Wide Subtract(Wide a, Wide b) // a >= b
{
    return {a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo};
}

constexpr int CountLeadingZeros(Wide v)
{
    return v.hi != 0 ? std::countl_zero(v.hi) : 64 + std::countl_zero(v.lo);
}

// The exact product of two 64-bit integers: one multiplication where the
// compiler has a 128-bit integer, else four 32-bit products.
constexpr Wide Multiply(std::uint64_t a, std::uint64_t b)
{
#if defined(__SIZEOF_INT128__)
    __extension__ typedef unsigned __int128 Unsigned128;
    const Unsigned128 p = static_cast<Unsigned128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    const std::uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32;
    const std::uint64_t b0 = b & 0xFFFFFFFF, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFF)};
#endif
}

// (u1 * 2^64 + u0) / v and its remainder, for u1 < v and v with its top bit
// set, so that the quotient fits in 64 bits. Where the compiler has a 128-bit
// integer (every 64-bit machine) it divides; elsewhere (i386, armhf), long
// division in two digits of 32 bits, each digit estimated from the divisor's
// top half and corrected at most twice.
constexpr std::uint64_t DivideWide(std::uint64_t u1, std::uint64_t u0, std::uint64_t v,
                                   std::uint64_t &remainder)
{
#if defined(__SIZEOF_INT128__)
    __extension__ typedef unsigned __int128 Unsigned128;
    const Unsigned128 u = (static_cast<Unsigned128>(u1) << 64) | u0;
    const auto q = static_cast<std::uint64_t>(u / v);
    // The remainder is below v, so arithmetic modulo 2^64 gives it exactly.
    remainder = u0 - q * v;
    return q;
#else
    constexpr std::uint64_t kBase = std::uint64_t{1} << 32;
    const std::uint64_t v1 = v >> 32, v0 = v & 0xFFFFFFFF;
    const std::uint64_t u0High = u0 >> 32, u0Low = u0 & 0xFFFFFFFF;
    auto digit = [&](std::uint64_t top, std::uint64_t next) {
        std::uint64_t q = top / v1;
        std::uint64_t rest = top - q * v1;
        while (q >= kBase || q * v0 > ((rest << 32) | next)) {
            --q;
            rest += v1;
            if (rest >= kBase)
                break;
        }
        return q;
    };
    const std::uint64_t q1 = digit(u1, u0High);
    // The partial remainder is below v, so arithmetic modulo 2^64 gives it exactly.
    const std::uint64_t partial = (u1 << 32) + u0High - q1 * v;
    const std::uint64_t q0 = digit(partial, u0Low);
    remainder = (partial << 32) + u0Low - q0 * v;
    return (q1 << 32) | q0;
#endif
}

// The exact value sig * 2^(exponent - 127) (bit 127 of sig set; lower bits
// may carry a sticky 1 for what was cut off before) rounded to nearest, ties
// to even, on the grid of a format with `precision` significand bits whose
// smallest normal exponent is minExponent. Below it the grid stays that of
// the smallest binade: gradual underflow. The result is kept * 2^lsbExponent
// with kept < 2^precision (a carry out of the top is taken into the exponent).
struct Rounded
{
    std::uint64_t kept;
    int lsbExponent;
};

Rounded RoundToGrid(Wide sig, int exponent, int precision, int minExponent)
{
    int drop = 128 - precision;
    if (exponent < minExponent)
        drop += minExponent - exponent;
    std::uint64_t kept = 0;
    bool half = false;
    bool sticky = false;
    if (drop > 128) {
        sticky = !IsZero(sig);
    } else {
        kept = drop == 128 ? 0 : ShiftRight(sig, drop).lo;
        half = Bit(sig, drop - 1);
        sticky = LowBitsNonZero(sig, drop - 1);
    }
    Rounded r{kept, exponent - 127 + drop};
    if (half && (sticky || (kept & 1) != 0)) {
        ++r.kept;
        // Only a 64-bit significand can wrap; a narrower one shows its carry
        // as bit `precision` set.
        if (r.kept == 0 || (precision < 64 && (r.kept >> precision) != 0)) {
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
PortableExtended RoundAndPack(bool negative, int exponent, Wide sig)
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
    const auto bits = BitCast<std::uint64_t>(value);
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
    const Rounded r = RoundToGrid(Wide{u.sig, 0}, u.exponent, 64, 63);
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
    const Wide x = ShiftRight(Wide{big.sig, 0}, 1);
    Wide y = ShiftRight(Wide{small.sig, 0}, 1);
    const int d = big.exponent - small.exponent;
    if (d >= 127) {
        y = {0, 1};
    } else if (d > 0) {
        const bool sticky = LowBitsNonZero(y, d);
        y = ShiftRight(y, d);
        y.lo |= sticky ? 1 : 0;
    }
    const Wide sum = big.negative == small.negative ? Add(x, y) : Subtract(x, y);
    if (IsZero(sum))
        return SignedZero(false);
    const int shift = CountLeadingZeros(sum);
    return RoundAndPack(big.negative, big.exponent + 1 - shift, ShiftLeft(sum, shift));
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
    const Wide product = Multiply(x.sig, y.sig);
    const bool top = Bit(product, 127);
    return RoundAndPack(negative, x.exponent + y.exponent + (top ? 1 : 0),
                        top ? product : ShiftLeft(product, 1));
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
    // x.sig / y.sig lies in (1/2, 2): its integer bit, then one round of long
    // division for 64 bits of fraction. That is every bit the rounding keeps;
    // the remainder gives the next bit and whether anything is left below it
    // (the sticky bit).
    std::uint64_t r = x.sig;
    const bool one = r >= y.sig;
    if (one)
        r -= y.sig;
    std::uint64_t rest = 0;
    const std::uint64_t q = DivideWide(r, 0, y.sig, rest);
    const std::uint64_t sticky = rest != 0 ? 1 : 0;
    if (one) {
        const Wide sig{(std::uint64_t{1} << 63) | (q >> 1), (q << 63) | sticky};
        return RoundAndPack(negative, x.exponent - y.exponent, sig);
    }
    // rest < y.sig: the next bit is whether 2 * rest >= y.sig, written so that
    // nothing overflows; what is left below it is 2 * rest - y.sig or 2 * rest.
    const bool half = rest >= y.sig - rest;
    const bool below = half ? rest != y.sig - rest : rest != 0;
    const Wide sig{q, (half ? std::uint64_t{1} << 63 : 0) | (below ? 1 : 0)};
    return RoundAndPack(negative, x.exponent - y.exponent - 1, sig);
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
            return BitCast<double>(sign | (std::uint64_t{0x7FF} << 52));
        // The top 52 fraction bits of the NaN, quiet.
        const std::uint64_t fraction = (x.Significand() << 1) >> 12;
        return BitCast<double>(sign | (std::uint64_t{0x7FF} << 52) | (std::uint64_t{1} << 51)
                               | fraction);
    }
    if (x.IsZero())
        return BitCast<double>(sign);
    // Where the double is normal, as nearly every stored value is, the
    // rounding cuts the 64-bit significand to 53 bits in place.
    const int exponent = (x.SignExponent() & 0x7FFF) - kBias;
    if (exponent >= -1022 && exponent <= 1023 && (x.Significand() >> 63) != 0) {
        const std::uint64_t below = x.Significand() & 0x7FF;
        std::uint64_t kept = x.Significand() >> 11;
        int biased = exponent + 1023;
        if (below > 0x400 || (below == 0x400 && (kept & 1) != 0)) {
            if (++kept >> 53 != 0) {
                kept >>= 1;
                ++biased;
            }
        }
        if (biased > 2046)
            throw EOverflow();
        return BitCast<double>(sign | (std::uint64_t(biased) << 52)
                               | (kept & ((std::uint64_t{1} << 52) - 1)));
    }
    const Unpacked u = Unpack(x);
    const Rounded r = RoundToGrid(Wide{u.sig, 0}, u.exponent, 53, -1022);
    if (r.kept == 0)
        return BitCast<double>(sign);
    const bool normal = (r.kept >> 52) != 0;
    const int biased = normal ? r.lsbExponent + 52 + 1023 : 0;
    if (biased > 2046)
        throw EOverflow();
    const std::uint64_t fraction = r.kept & ((std::uint64_t{1} << 52) - 1);
    return BitCast<double>(sign | (std::uint64_t(biased) << 52) | fraction);
}

} // namespace quenvaro

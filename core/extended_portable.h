#pragma once

#include "exceptions.h"

#include <bit>
#include <cstdint>

namespace quenvaro {

// The checked extended arithmetic in integer code, for machines whose
// `long double` is not the 80-bit extended format (arm64, ppc64el, s390x,
// riscv64, MSVC). It gives the same bits and the same faults as the x87 unit
// in its default mode (64-bit significand, round to nearest with ties to even,
// gradual underflow, invalid operation, division by zero and overflow
// trapped):
//   - each + - * / computes its exact result (a wide significand with a
//     sticky bit) and rounds it once, on the subnormal grid below the
//     smallest normal magnitude 2^-16382;
//   - a result without meaning (0/0, inf-inf, 0*inf, inf/inf, any NaN
//     operand) is EInvalidOp; a finite non-zero value divided by zero is
//     EZeroDivide; a finite result of finite operands that rounds beyond the
//     largest extended value is EOverflow;
//   - an exact zero sum is +0 (-0 only for -0 + -0), as round-to-nearest asks.
// The value is held as the x87 image: a sign-and-exponent word (bias 16383)
// and a 64-bit significand with an explicit integer bit, so that tests can
// compare it with the hardware bit for bit.
class PortableExtended
{
public:
    constexpr PortableExtended() = default;
    PortableExtended(double value); // NOLINT: implicit by design, exact
    PortableExtended(int value); // NOLINT: implicit by design, exact
    static constexpr PortableExtended FromUInt64(std::uint64_t value) // exact
    {
        if (value == 0)
            return PortableExtended();
        const int shift = std::countl_zero(value);
        return FromImage(static_cast<std::uint16_t>(16383 + 63 - shift), value << shift);
    }
    static constexpr PortableExtended FromImage(std::uint16_t signExponent,
                                                std::uint64_t significand)
    {
        PortableExtended x;
        x.signExponent_ = signExponent;
        x.significand_ = significand;
        return x;
    }
    static constexpr PortableExtended Infinity() { return FromImage(0x7FFF, kIntegerBit); }

    constexpr std::uint16_t SignExponent() const { return signExponent_; }
    constexpr std::uint64_t Significand() const { return significand_; }

    constexpr bool SignBit() const { return (signExponent_ & 0x8000) != 0; }
    constexpr bool IsZero() const { return (signExponent_ & 0x7FFF) == 0 && significand_ == 0; }
    constexpr bool IsFinite() const { return (signExponent_ & 0x7FFF) != 0x7FFF; }
    constexpr bool IsNaN() const { return !IsFinite() && significand_ != kIntegerBit; }
    constexpr PortableExtended Abs() const
    {
        return FromImage(signExponent_ & 0x7FFF, significand_);
    }

    // The binary exponent e of a finite non-zero value, 2^e <= |x| < 2^(e+1).
    int ILogB() const;
    // The nearest integer, ties to even, of a value in [0, 2^64).
    std::uint64_t RoundToUInt64() const;

    friend PortableExtended operator+(PortableExtended a, PortableExtended b);
    friend PortableExtended operator-(PortableExtended a, PortableExtended b) { return a + -b; }
    friend PortableExtended operator*(PortableExtended a, PortableExtended b);
    friend PortableExtended operator/(PortableExtended a, PortableExtended b);
    friend constexpr PortableExtended operator-(PortableExtended a)
    {
        return FromImage(a.signExponent_ ^ 0x8000, a.significand_);
    }
    // Ordering of values that are not NaN; -0 and +0 are equal.
    friend bool operator<(PortableExtended a, PortableExtended b);

private:
    static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

    std::uint64_t significand_ = 0;
    std::uint16_t signExponent_ = 0;
};

// Stores an intermediate as a double: rounds to nearest, ties to even, with
// gradual underflow. A finite value that rounds beyond the largest double is
// EOverflow; infinities and NaN stay what they are.
double StoreDouble(PortableExtended x);

} // namespace quenvaro

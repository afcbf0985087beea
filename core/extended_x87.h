#pragma once

#include "exceptions.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>

// Where `long double` is the 80-bit extended format (x86 and x86-64 with GCC
// or Clang, MinGW included), the hardware does the arithmetic.
#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && LDBL_MIN_EXP == -16381
#define QUENVARO_HAS_X87_EXTENDED 1

namespace quenvaro {

// The checked extended arithmetic on the x87 unit. Each + - * / rounds to
// extended (nearest, ties to even) and checks its result instead of relying
// on hardware traps or sticky flags, so a fault can never be left pending for
// the next calculation:
//   - a result without meaning (0/0, inf-inf, 0*inf, inf/inf) is EInvalidOp;
//   - a finite non-zero value divided by zero is EZeroDivide;
//   - a finite result of finite operands that leaves the extended range is
//     EOverflow.
// Underflow is silent and gradual. An infinity that came from the text of a
// field is carried through without a fault. PortableExtended offers the same
// operations with the same results.
class X87Extended
{
public:
    constexpr X87Extended() = default;
    constexpr X87Extended(double value) : value_(value) { } // NOLINT: implicit by design
    constexpr X87Extended(int value) : value_(value) { } // NOLINT: implicit by design
    static constexpr X87Extended FromUInt64(std::uint64_t value)
    {
        return X87Extended(static_cast<long double>(value));
    }
    static constexpr X87Extended FromImage(std::uint16_t signExponent, std::uint64_t significand)
    {
        return X87Extended(std::bit_cast<long double>(Image{significand, signExponent, {}}));
    }
    static constexpr X87Extended Infinity() { return X87Extended(HUGE_VALL); }

    constexpr std::uint16_t SignExponent() const
    {
        return std::bit_cast<Image>(value_).signExponent;
    }
    constexpr std::uint64_t Significand() const { return std::bit_cast<Image>(value_).significand; }

    bool SignBit() const { return std::signbit(value_); }
    bool IsZero() const { return value_ == 0; }
    bool IsFinite() const { return std::isfinite(value_); }
    bool IsNaN() const { return std::isnan(value_); }
    X87Extended Abs() const { return X87Extended(std::fabs(value_)); }
    // The binary exponent e of a finite non-zero value, 2^e <= |x| < 2^(e+1),
    // read off the image: a subnormal's exponent field is 0 and its
    // significand has leading zeros below 2^-16382.
    int ILogB() const
    {
        const int biased = SignExponent() & 0x7FFF;
        return biased != 0 ? biased - 16383 : -16382 - std::countl_zero(Significand());
    }
    // The nearest integer, ties to even, of a value in [0, 2^64). rint rounds
    // in the current mode, which the program never changes from the nearest;
    // unlike nearbyint it may raise the inexact flag, which nothing reads, and
    // so it is the one instruction frndint instead of a call into the C
    // library. The integer is then read off the image: a plain conversion
    // would switch the unit's rounding mode to truncation and back.
    std::uint64_t RoundToUInt64() const
    {
        const X87Extended n(std::rint(value_));
        return n.IsZero() ? 0 : n.Significand() >> (63 - n.ILogB());
    }

    friend X87Extended operator+(X87Extended a, X87Extended b)
    {
        return Check(a.value_ + b.value_, a, b);
    }
    friend X87Extended operator-(X87Extended a, X87Extended b)
    {
        return Check(a.value_ - b.value_, a, b);
    }
    friend X87Extended operator*(X87Extended a, X87Extended b)
    {
        return Check(a.value_ * b.value_, a, b);
    }
    friend X87Extended operator/(X87Extended a, X87Extended b)
    {
        if (b.value_ == 0 && a.value_ != 0 && std::isfinite(a.value_))
            throw EZeroDivide();
        return Check(a.value_ / b.value_, a, b);
    }
    friend constexpr X87Extended operator-(X87Extended a) { return X87Extended(-a.value_); }
    friend bool operator<(X87Extended a, X87Extended b) { return a.value_ < b.value_; }

    // Stores the value as a double: rounds to nearest, ties to even, with
    // gradual underflow. A finite value that rounds beyond the largest double
    // (1.7976931348623157e308) is EOverflow; an infinity stays an infinity.
    friend double StoreDouble(X87Extended x)
    {
        const double d = static_cast<double>(x.value_);
        if (std::isinf(d) && std::isfinite(x.value_))
            throw EOverflow();
        return d;
    }

private:
    struct Image
    {
        std::uint64_t significand;
        std::uint16_t signExponent;
        std::uint16_t padding[(sizeof(long double) - 10) / 2];
    };
    static_assert(sizeof(Image) == sizeof(long double));

    constexpr explicit X87Extended(long double value) : value_(value) { }

    static X87Extended Check(long double result, X87Extended a, X87Extended b)
    {
        if (std::isfinite(result)) [[likely]]
            return X87Extended(result);
        if (std::isnan(result))
            throw EInvalidOp();
        if (std::isfinite(a.value_) && std::isfinite(b.value_))
            throw EOverflow();
        return X87Extended(result);
    }

    long double value_ = 0;
};

// Also by its qualified name, as for PortableExtended.
double StoreDouble(X87Extended x);

} // namespace quenvaro

#endif

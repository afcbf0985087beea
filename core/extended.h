#pragma once

#include "fp_fault.h"

#include <cmath>
#include <limits>

namespace quenvaro {

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the 80-bit extended format (64-bit significand)");
static_assert(std::numeric_limits<long double>::max_exponent == 16384,
              "long double must have the 15-bit exponent of the extended format");
static_assert(std::numeric_limits<long double>::has_denorm == std::denorm_present,
              "extended underflow must be gradual");

// An intermediate value of a calculation, carried in the 80-bit extended
// format. Each + - * / rounds to extended (nearest, ties to even) and checks
// its result instead of relying on hardware traps or sticky flags, so a fault
// can never be left pending for the next calculation:
//   - a result without meaning (0/0, inf-inf, 0*inf, inf/inf) is EInvalidOp;
//   - a finite non-zero value divided by zero is EZeroDivide;
//   - a finite result of finite operands that leaves the extended range is
//     EOverflow.
// Underflow is silent and gradual. An infinity that came from the text of a
// field is carried through without a fault.
class Extended
{
public:
    constexpr Extended() = default;
    constexpr Extended(long double value) : value_(value) { } // NOLINT: implicit by design

    constexpr long double Value() const { return value_; }

    friend Extended operator+(Extended a, Extended b) { return Check(a.value_ + b.value_, a, b); }
    friend Extended operator-(Extended a, Extended b) { return Check(a.value_ - b.value_, a, b); }
    friend Extended operator*(Extended a, Extended b) { return Check(a.value_ * b.value_, a, b); }
    friend Extended operator/(Extended a, Extended b)
    {
        if (b.value_ == 0 && a.value_ != 0 && std::isfinite(a.value_))
            throw EZeroDivide();
        return Check(a.value_ / b.value_, a, b);
    }
    friend Extended operator-(Extended a) { return Extended(-a.value_); }

private:
    static Extended Check(long double result, Extended a, Extended b)
    {
        if (std::isfinite(result)) [[likely]]
            return Extended(result);
        if (std::isnan(result))
            throw EInvalidOp();
        if (std::isfinite(a.value_) && std::isfinite(b.value_))
            throw EOverflow();
        return Extended(result);
    }

    long double value_ = 0;
};

// Stores an intermediate as a double: rounds to nearest, ties to even, with
// gradual underflow. A finite value that rounds beyond the largest double
// (1.7976931348623157e308) is EOverflow; an infinity stays an infinity.
inline double StoreDouble(Extended x)
{
    const double d = static_cast<double>(x.Value());
    if (std::isinf(d) && std::isfinite(x.Value()))
        throw EOverflow();
    return d;
}

} // namespace quenvaro

#pragma once

#include "extended.h"

#include <array>
#include <cstdint>

namespace quenvaro {
inline namespace QUENVARO_ARITHMETIC {
namespace detail {

// The powers of ten that scaling multiplies or divides by, each the extended
// value nearest to the exact power (10^0 to 10^27 are exact). Any exponent
// 0 <= t < 5120 is reached with at most three factors:
//   10^t = kPow10Units[t % 32] * kPow10Thirty2s[(t / 32) % 16] * kPow10FiveTwelves[t / 512]
// Each entry is written as its x87 image (sign and exponent, significand); a
// test recomputes every one with exact integer arithmetic.
extern const std::array<Extended, 32> kPow10Units; // 10^0 .. 10^31
extern const std::array<Extended, 16> kPow10Thirty2s; // 10^(32 j), j = 0 .. 15
extern const std::array<Extended, 10> kPow10FiveTwelves; // 10^(512 j), j = 0 .. 9

// Scaling exponents at or beyond this magnitude saturate: the result is an
// infinity (growing) or zero (shrinking).
inline constexpr std::int64_t kScaleLimit = 5120;

// x scaled by 10^t: at most three products (or quotients, for t < 0) through
// the table, each rounded to extended, in the order units, 32s, 512s. A step
// that leaves the extended range is EOverflow. For t >= 5120 the result is
// infinite with the sign of x, for t <= -5120 it is zero.
Extended ScaleByPowerOfTen(Extended x, std::int64_t t);

// Normalisation of a non-negative value: finds k and y with y * 10^k close to
// a and 1 <= y < 16 (y = a = 0, k = 0 for zero). Each round estimates the
// decimal exponent from the binary one, j = floor(e * 19728 / 65536), where
// 19728 / 65536 = 0.301025390625 sits just below log10(2) = 0.30102999566...
// so j never overshoots; the rounds stop when j is 0, i.e. when 2^0 <= y < 2^4.
// A test runs it at both ends of every binade of the extended format.
struct Normalised
{
    int k;
    Extended x;
};
Normalised Normalise(Extended a);

} // namespace detail
} // namespace QUENVARO_ARITHMETIC
} // namespace quenvaro

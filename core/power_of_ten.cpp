/*
 * Scales extended values by powers of ten and brings positive values into the range from 1 to
 * below 16. ScaleByPowerOfTen splits the exponent into one index for each of the three tables and
 * applies the chosen factors in turn. Normalise calls it repeatedly with an estimate taken from
 * the binary exponent and sums the estimates in k.
 */
#include "power_of_ten.h"

namespace quenvaro {
inline namespace QUENVARO_ARITHMETIC {
namespace detail {

namespace {

constexpr Extended X(std::uint16_t signExponent, std::uint64_t significand)
{
    return Extended::FromImage(signExponent, significand);
}

} // namespace

// The images of the extended values nearest 10^n.
const std::array<Extended, 32> kPow10Units = {
        X(0x3fff, 0x8000000000000000), X(0x4002, 0xa000000000000000), X(0x4005, 0xc800000000000000),
        X(0x4008, 0xfa00000000000000), X(0x400c, 0x9c40000000000000), X(0x400f, 0xc350000000000000),
        X(0x4012, 0xf424000000000000), X(0x4016, 0x9896800000000000), X(0x4019, 0xbebc200000000000),
        X(0x401c, 0xee6b280000000000), X(0x4020, 0x9502f90000000000), X(0x4023, 0xba43b74000000000),
        X(0x4026, 0xe8d4a51000000000), X(0x402a, 0x9184e72a00000000), X(0x402d, 0xb5e620f480000000),
        X(0x4030, 0xe35fa931a0000000), X(0x4034, 0x8e1bc9bf04000000), X(0x4037, 0xb1a2bc2ec5000000),
        X(0x403a, 0xde0b6b3a76400000), X(0x403e, 0x8ac7230489e80000), X(0x4041, 0xad78ebc5ac620000),
        X(0x4044, 0xd8d726b7177a8000), X(0x4048, 0x878678326eac9000), X(0x404b, 0xa968163f0a57b400),
        X(0x404e, 0xd3c21bcecceda100), X(0x4052, 0x84595161401484a0), X(0x4055, 0xa56fa5b99019a5c8),
        X(0x4058, 0xcecb8f27f4200f3a), X(0x405c, 0x813f3978f8940984), X(0x405f, 0xa18f07d736b90be5),
        X(0x4062, 0xc9f2c9cd04674edf), X(0x4065, 0xfc6f7c4045812296),
};

// The entry for j = 0 is there so that j can index the table directly; ScaleByPowerOfTen skips
// that factor.
const std::array<Extended, 16> kPow10Thirty2s = {
        X(0x3fff, 0x8000000000000000), X(0x4069, 0x9dc5ada82b70b59e), X(0x40d3, 0xc2781f49ffcfa6d5),
        X(0x413d, 0xefb3ab16c59b14a3), X(0x41a8, 0x93ba47c980e98ce0), X(0x4212, 0xb616a12b7fe617aa),
        X(0x427c, 0xe070f78d3927556b), X(0x42e7, 0x8a5296ffe33cc930), X(0x4351, 0xaa7eebfb9df9de8e),
        X(0x43bb, 0xd226fc195c6a2f8c), X(0x4426, 0x81842f29f2cce376), X(0x4490, 0x9fa42700db900ad2),
        X(0x44fa, 0xc4c5e310aef8aa17), X(0x4564, 0xf28a9c07e9b09c59), X(0x45cf, 0x957a4ae1ebf7f3d4),
        X(0x4639, 0xb83ed8dc0795a262),
};

const std::array<Extended, 10> kPow10FiveTwelves = {
        X(0x3fff, 0x8000000000000000), X(0x46a3, 0xe319a0aea60e91c7), X(0x4d48, 0xc976758681750c17),
        X(0x53ed, 0xb2b8353b3993a7e4), X(0x5a92, 0x9e8b3b5dc53d5de5), X(0x6137, 0x8ca554c020a1f0a6),
        X(0x67db, 0xf9895d25d88b5a8b), X(0x6e80, 0xdd5dc8a2bf27f3f8), X(0x7525, 0xc46052028a20979b),
        X(0x7bca, 0xae3511626ed559f0),
};

Extended ScaleByPowerOfTen(Extended x, std::int64_t t)
{
    if (t == 0)
        return x;
    if (t >= kScaleLimit)
        return x.SignBit() ? -Extended::Infinity() : Extended::Infinity();
    // Past both limits |t| is at most 5119, so negating t cannot overflow and n / 512 is at most
    // 9, the last index of kPow10FiveTwelves.
    if (t <= -kScaleLimit)
        return x.SignBit() ? -Extended() : Extended();

    const bool shrink = t < 0;
    // Example: t = -1000 gives n = 1000 and the indices 8, 15 and 1, so x is divided by 10^8,
    // 10^480 and 10^512.
    const auto n = static_cast<std::size_t>(shrink ? -t : t);
    // Shrinking divides by a positive power because negative powers of ten have no exact binary
    // form, while 10^0 to 10^27 are exact.
    auto apply = [shrink](Extended v, Extended factor) {
        return shrink ? v / factor : v * factor;
    };
    x = apply(x, kPow10Units[n % 32]);
    if ((n / 32) % 16 != 0)
        x = apply(x, kPow10Thirty2s[(n / 32) % 16]);
    if (n / 512 != 0)
        x = apply(x, kPow10FiveTwelves[n / 512]);
    return x;
}

Normalised Normalise(Extended a)
{
    Normalised r{0, a};
    // Zero must leave here: scaling keeps it zero, so the loop would never reach j = 0.
    if (a.IsZero())
        return r;
    for (;;) {
        const int e = r.x.ILogB();
        // Arithmetic shift: the floor also for negative exponents.
        const int j = (e * 19728) >> 16;
        // Example: 1000 has e = 9, so j = 2 and x becomes 10; then e = 3 gives j = 0, ending with
        // k = 2. For 0.5, e = -1 gives j = -1, and x = 5 with k = -1.
        if (j == 0)
            return r;
        r.k += j;
        r.x = ScaleByPowerOfTen(r.x, -j);
    }
}

} // namespace detail
} // namespace QUENVARO_ARITHMETIC
} // namespace quenvaro

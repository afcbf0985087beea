#include "power_of_ten.h"

namespace quenvaro::detail {

// Decimal literals are converted by the compiler to the nearest extended value.
const std::array<long double, 32> kPow10Units = {
        1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
        1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
        1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L,
};

const std::array<long double, 16> kPow10Thirty2s = {
        1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L,
        1e256L, 1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L,
};

const std::array<long double, 10> kPow10FiveTwelves = {
        1e0L, 1e512L, 1e1024L, 1e1536L, 1e2048L, 1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L,
};

Extended ScaleByPowerOfTen(Extended x, std::int64_t t)
{
    if (t == 0)
        return x;
    if (t >= kScaleLimit)
        return Extended(std::copysign(std::numeric_limits<long double>::infinity(), x.Value()));
    if (t <= -kScaleLimit)
        return Extended(std::copysign(0.0L, x.Value()));

    const bool shrink = t < 0;
    const auto n = static_cast<std::size_t>(shrink ? -t : t);
    auto apply = [shrink](Extended v, long double factor) {
        return shrink ? v / factor : v * factor;
    };
    x = apply(x, kPow10Units[n % 32]);
    if ((n / 32) % 16 != 0)
        x = apply(x, kPow10Thirty2s[(n / 32) % 16]);
    if (n / 512 != 0)
        x = apply(x, kPow10FiveTwelves[n / 512]);
    return x;
}

Normalised Normalise(long double a)
{
    Normalised r{0, a};
    if (a == 0)
        return r;
    for (;;) {
        const int e = std::ilogb(r.x);
        // Arithmetic shift: the floor also for negative exponents.
        const int j = (e * 19728) >> 16;
        if (j == 0)
            return r;
        r.k += j;
        r.x = ScaleByPowerOfTen(Extended(r.x), -j).Value();
    }
}

} // namespace quenvaro::detail

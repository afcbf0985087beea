/*
 * Converts temperatures and areas in extended arithmetic and rounds each result to double once, in
 * StoreDouble. The Kelvin and Celsius entry points share FahrenheitFromCelsius, which takes the
 * Celsius value already stored as a double, so equal Celsius values give equal Fahrenheit values.
 */
#include "unit_conversions.h"

#include "extended.h"

namespace quenvaro {
inline namespace QUENVARO_ARITHMETIC {

namespace {

// 1.8 as the extended value nearest to it: one correctly rounded quotient of
// two exact integers.
Extended NineFifths()
{
    static const Extended kNineFifths = Extended(18) / 10;
    return kNineFifths;
}

double FahrenheitFromCelsius(double c)
{
    return StoreDouble(NineFifths() * c + 32);
}

} // namespace

TwoResults TemperatureFromCelsius(double c)
{
    const double k = StoreDouble(Extended(c) + 273);
    return {k, FahrenheitFromCelsius(c)};
}

TwoResults TemperatureFromKelvin(double k)
{
    const double c = StoreDouble(Extended(k) - 273);
    return {c, FahrenheitFromCelsius(c)};
}

TwoResults TemperatureFromFahrenheit(double f)
{
    // The offset goes before the division, the reverse order of FahrenheitFromCelsius. Example:
    // -40 gives -72 / 1.8 = -40.
    const double c = StoreDouble((Extended(f) - 32) / NineFifths());
    return {c, StoreDouble(Extended(c) + 273)};
}

double AreaFromSides(double length, double width)
{
    return StoreDouble(Extended(width) * length);
}

TwoResults SurfaceFromSquareMetres(double m2)
{
    return {StoreDouble(Extended(m2) * 10000), StoreDouble(Extended(m2) * 1000000)};
}

TwoResults SurfaceFromSquareCentimetres(double cm2)
{
    // Both results start from the given area, not from each other, so neither inherits the other's
    // rounding.
    return {StoreDouble(Extended(cm2) / 10000), StoreDouble(Extended(cm2) * 100)};
}

TwoResults SurfaceFromSquareMillimetres(double mm2)
{
    return {StoreDouble(Extended(mm2) / 100), StoreDouble(Extended(mm2) / 1000000)};
}

} // namespace QUENVARO_ARITHMETIC
} // namespace quenvaro

#pragma once

#include "extended.h"

namespace quenvaro {
inline namespace QUENVARO_ARITHMETIC {

// Temperature conversions between degrees Celsius, kelvin and degrees
// Fahrenheit, 273 (not 273.15) between kelvin and Celsius, 1.8 and 32 between
// Celsius and Fahrenheit. Both results are computed before either is written;
// the second uses the first as stored (a double). Only EOverflow can occur
// (the 1.8-fold of a Celsius value beyond the double range).
//   FromCelsius(100)    -> {373, 212}       (kelvin, Fahrenheit)
//   FromKelvin(273)     -> {0, 32}          (Celsius, Fahrenheit)
//   FromFahrenheit(212) -> {100, 373}       (Celsius, kelvin)
struct TwoResults
{
    double first;
    double second;
};
TwoResults TemperatureFromCelsius(double c);
TwoResults TemperatureFromKelvin(double k);
TwoResults TemperatureFromFahrenheit(double f);

// Surface: the area of a length by a width, written without conversion in the
// selected unit; and conversions with 10000 cm^2 and 1000000 mm^2 to the
// square metre and 100 mm^2 to the square centimetre.
//   AreaFromSides(2, 3)        -> 6
//   SurfaceFromSquareMetres(1) -> {10000, 1000000}          (cm^2, mm^2)
//   SurfaceFromSquareCentimetres(10000) -> {1, 1000000}     (m^2, mm^2)
//   SurfaceFromSquareMillimetres(1000000) -> {10000, 1}     (cm^2, m^2)
double AreaFromSides(double length, double width);
TwoResults SurfaceFromSquareMetres(double m2);
TwoResults SurfaceFromSquareCentimetres(double cm2);
TwoResults SurfaceFromSquareMillimetres(double mm2);

} // namespace QUENVARO_ARITHMETIC
} // namespace quenvaro

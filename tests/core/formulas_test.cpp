/*
 * Checks the extended arithmetic, the module formulas and the unit conversions against hand-worked
 * numbers and against the class of fault expected from bad operands. Doubles enter as Extended,
 * are computed in its wider range, and become doubles again through StoreDouble, so a fault can
 * come from an operation or from the final store. Results wrapped in Bits must match to the last
 * bit, signed zero included, while plain comparisons accept either zero. The tests share no state
 * and can run in any order.
 */
#include "core/extended.h"
#include "core/module_formulas.h"
#include "core/unit_conversions.h"
#include "double_bits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using namespace quenvaro;

namespace {

TEST(Extended, ClassifiesEveryFaultAtTheOperation)
{
    // The highest finite exponent with a full significand, so doubling it overflows in the
    // operation itself, with no store involved.
    const Extended largest = Extended::FromImage(0x7FFE, ~std::uint64_t{0});
    EXPECT_THROW(Extended(1) / 0.0, EZeroDivide);
    EXPECT_THROW(Extended(-1) / -0.0, EZeroDivide);
    EXPECT_THROW(Extended(0) / 0.0, EInvalidOp);
    EXPECT_THROW(Extended(kInf) - kInf, EInvalidOp);
    EXPECT_THROW(Extended(0) * kInf, EInvalidOp);
    EXPECT_THROW(Extended(kInf) / kInf, EInvalidOp);
    EXPECT_THROW(largest * 2, EOverflow);
    EXPECT_THROW(largest + largest, EOverflow);
    // 1e309 still fits the extended range; storing it is what overflows, as a double ends near
    // 1.8e308.
    EXPECT_THROW(StoreDouble(Extended(1e308) * 10), EOverflow);
    // Infinities from a field are carried, and so is underflow, without a fault.
    EXPECT_EQ(StoreDouble(Extended(kInf) / 0.0), kInf);
    EXPECT_EQ(StoreDouble(Extended(kInf) * 2), kInf);
    // 1e-600 is nonzero as an extended value and becomes 0 only when stored. The next product,
    // 2^-1070, is a subnormal double and survives exactly.
    EXPECT_EQ(StoreDouble(Extended(1e-300) * 1e-300), 0.0);
    EXPECT_EQ(StoreDouble(Extended(0x1p-1000) * 0x1p-70), 0x1p-1070);
}

TEST(Extended, IntermediatesBeyondTheDoubleRangeFaultOnlyWhenStored)
{
    // The product 1e600 is far beyond a double, but the division brings it back before the store.
    EXPECT_EQ(StoreDouble(Extended(1e300) * 1e300 / 1e300), 1e300);
    EXPECT_THROW(StoreDouble(Extended(1e300) * 1e300), EOverflow);
}

// The extended values of the constants: the nearest to 0.0023 and to 1.8.
TEST(Extended, ConstantsAreTheNearestExtendedValues)
{
    // Both integers are exact, so the division rounds once. Starting from the double 0.0023 would
    // carry in its 53-bit rounding.
    EXPECT_EQ(ImageOf(Extended(23) / 10000), (Image{0x3FF6, 0x96BB98C7E28240B8}));
    EXPECT_EQ(ImageOf(Extended(18) / 10), (Image{0x3FFF, 0xE666666666666666}));
}

TEST(ModuleFormulas, WorkedExampleAtStandardTestConditions)
{
    // By hand: 17 * 3 = 51, 51 / (20 * 3.4) = 0.75 and 51 / (1000 * 0.15) = 0.34.
    const StcFigures f = ComputeStcFigures(17, 3, 20, 3.4, 15);
    EXPECT_EQ(Bits{f.pm}, Bits{51});
    EXPECT_EQ(Bits{f.rm}, Bits{17.0 / 3});
    EXPECT_EQ(Bits{f.ff}, Bits{0.75});
    EXPECT_EQ(Bits{f.ac}, Bits{0.34});
}

TEST(ModuleFormulas, FaultsAtStandardTestConditionsStopInOrder)
{
    EXPECT_THROW(ComputeStcFigures(17, 0, 20, 3.4, 15), EZeroDivide); // Rm
    EXPECT_THROW(ComputeStcFigures(0, 0, 20, 3.4, 15), EInvalidOp); // Rm: 0/0
    EXPECT_THROW(ComputeStcFigures(17, 3, 0, 3.4, 15), EZeroDivide); // FF
    EXPECT_THROW(ComputeStcFigures(17, 3, 20, 3.4, 0), EZeroDivide); // Ac
    EXPECT_THROW(ComputeStcFigures(0, 3, 20, 3.4, 0), EInvalidOp); // Ac: 0/0
    // 1e200 * 1e200 = 1e400 fits the extended range but not a double.
    EXPECT_THROW(ComputeStcFigures(1e200, 1e200, 20, 3.4, 15), EOverflow);
    EXPECT_THROW(ComputeStcFigures(kInf, 3, kInf, 3.4, 15), EInvalidOp); // FF: inf/inf
}

TEST(ModuleFormulas, WorkedExampleUnderIrradianceG)
{
    const double tc2 = CellTemperatureUnderG(318, 800, 298);
    EXPECT_EQ(tc2, 323);
    // 20 - 25 * 0.0023 = 19.9425, which the steps deliver as its nearest double.
    EXPECT_EQ(Bits{OpenCircuitVoltageUnderG(20, tc2)}, Bits{19.9425});
    // 0.8 times the double 3.4 (3.3999999999999999111...) is 2.71999999999999992894...,
    // nearer to the double below 2.72 than to 2.72's own nearest double.
    EXPECT_EQ(Bits{ShortCircuitCurrentUnderG(800, 3.4)}, Bits{0x1.5c28f5c28f5c2p+1});
    // Neutral inputs must return their reference values exactly: no rise at 293, no voltage change
    // at 298, a factor of one at 1000.
    EXPECT_EQ(CellTemperatureUnderG(293, 555, 298), 298);
    EXPECT_EQ(OpenCircuitVoltageUnderG(20, 298), 20);
    EXPECT_EQ(ShortCircuitCurrentUnderG(1000, 3.4), 3.4);
    // 100 / (1000 * 0.5) = 0.2, given as a percentage.
    EXPECT_EQ(EfficiencyUnderG(100, 1000, 0.5), 20);
    EXPECT_THROW(EfficiencyUnderG(51, 800, 0), EZeroDivide);
    EXPECT_THROW(EfficiencyUnderG(0, 0, 0.34), EInvalidOp);
}

// What first and second hold depends on convert: kelvin and Fahrenheit from Celsius, Celsius and
// Fahrenheit from kelvin, Celsius and kelvin from Fahrenheit.
struct TemperatureCase
{
    TwoResults (*convert)(double);
    double known, first, second;
};

TEST(UnitConversions, TemperatureWorkedExamples)
{
    const TemperatureCase cases[] = {
            {TemperatureFromCelsius, 100, 373, 212},    {TemperatureFromCelsius, 0, 273, 32},
            {TemperatureFromCelsius, -40, 233, -40},    {TemperatureFromKelvin, 273, 0, 32},
            {TemperatureFromFahrenheit, 212, 100, 373}, {TemperatureFromFahrenheit, 32, 0, 273},
    };
    for (const TemperatureCase &c : cases) {
        const TwoResults r = c.convert(c.known);
        EXPECT_EQ(Bits{r.first}, Bits{c.first}) << c.known;
        EXPECT_EQ(Bits{r.second}, Bits{c.second}) << c.known;
    }
    // 0 K is -273 C, and 1.8 * -273 + 32 = -459.4 comes out as its nearest double.
    EXPECT_EQ(Bits{TemperatureFromKelvin(0).second}, Bits{-459.4});
}

TEST(UnitConversions, OnlyOverflowCanFault)
{
    // 1.8 * 1e308 just passes the largest double, about 1.798e308.
    EXPECT_THROW(TemperatureFromCelsius(1e308), EOverflow);
    EXPECT_THROW(TemperatureFromKelvin(1.5e308), EOverflow);
    EXPECT_NO_THROW(TemperatureFromFahrenheit(-std::numeric_limits<double>::max()));
    EXPECT_EQ(TemperatureFromCelsius(kInf).second, kInf);
    EXPECT_THROW(AreaFromSides(1e200, 1e200), EOverflow);
    EXPECT_THROW(AreaFromSides(kInf, 0), EInvalidOp);
    // The square millimetres overflow, 1e303 * 1e6 = 1e309; the square centimetres, 1e307, would
    // still fit.
    EXPECT_THROW(SurfaceFromSquareMetres(1e303), EOverflow);
    EXPECT_THROW(SurfaceFromSquareCentimetres(1e307), EOverflow);
    // Both results are smaller than the input, so even the largest double converts.
    EXPECT_NO_THROW(SurfaceFromSquareMillimetres(std::numeric_limits<double>::max()));
}

TEST(UnitConversions, SurfaceWorkedExamples)
{
    EXPECT_EQ(AreaFromSides(2, 3), 6);
    EXPECT_EQ(SurfaceFromSquareMetres(1).first, 10000);
    EXPECT_EQ(SurfaceFromSquareMetres(1).second, 1000000);
    EXPECT_EQ(SurfaceFromSquareCentimetres(10000).first, 1);
    EXPECT_EQ(SurfaceFromSquareCentimetres(10000).second, 1000000);
    EXPECT_EQ(SurfaceFromSquareMillimetres(1000000).first, 10000);
    EXPECT_EQ(SurfaceFromSquareMillimetres(1000000).second, 1);
}

} // namespace

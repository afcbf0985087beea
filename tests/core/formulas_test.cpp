#include "core/extended.h"
#include "core/module_formulas.h"
#include "core/unit_conversions.h"
#include "double_bits.h"

#include <gtest/gtest.h>

#include <limits>

using namespace quenvaro;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(Extended, ClassifiesEveryFaultAtTheOperation)
{
    EXPECT_THROW(Extended(1) / 0.0L, EZeroDivide);
    EXPECT_THROW(Extended(-1) / -0.0L, EZeroDivide);
    EXPECT_THROW(Extended(0) / 0.0L, EInvalidOp);
    EXPECT_THROW(Extended(kInf) - kInf, EInvalidOp);
    EXPECT_THROW(Extended(0) * kInf, EInvalidOp);
    EXPECT_THROW(Extended(kInf) / kInf, EInvalidOp);
    EXPECT_THROW(Extended(1e4000L) * 1e4000L, EOverflow);
    EXPECT_THROW(StoreDouble(Extended(1e308L) * 10), EOverflow);
    // Infinities from a field are carried, and so is underflow, without a fault.
    EXPECT_EQ(Extended(kInf).Value() / 1, (Extended(kInf) / 0.0L).Value());
    EXPECT_EQ(StoreDouble(Extended(kInf) * 2), kInf);
    EXPECT_EQ(StoreDouble(Extended(1e-300L) * 1e-300L), 0.0);
    EXPECT_EQ(StoreDouble(Extended(0x1p-1000L) * 0x1p-70L), 0x1p-1070);
}

TEST(Extended, IntermediatesBeyondTheDoubleRangeFaultOnlyWhenStored)
{
    EXPECT_EQ(StoreDouble(Extended(1e300) * 1e300 / 1e300), 1e300);
    EXPECT_THROW(StoreDouble(Extended(1e300) * 1e300), EOverflow);
}

TEST(ModuleFormulas, WorkedExampleAtStandardTestConditions)
{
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
    EXPECT_THROW(ComputeStcFigures(1e200, 1e200, 20, 3.4, 15), EOverflow);
    EXPECT_THROW(ComputeStcFigures(kInf, 3, kInf, 3.4, 15), EInvalidOp); // FF: inf/inf
}

TEST(ModuleFormulas, WorkedExampleUnderIrradianceG)
{
    const double tc2 = CellTemperatureUnderG(318, 800, 298);
    EXPECT_EQ(tc2, 323);
    EXPECT_EQ(Bits{OpenCircuitVoltageUnderG(20, tc2)},
              Bits{static_cast<double>(20 - 25 * 0.0023L)});
    EXPECT_EQ(Bits{ShortCircuitCurrentUnderG(800, 3.4)}, Bits{static_cast<double>(0.8L * 3.4)});
    EXPECT_EQ(CellTemperatureUnderG(293, 555, 298), 298);
    EXPECT_EQ(OpenCircuitVoltageUnderG(20, 298), 20);
    EXPECT_EQ(ShortCircuitCurrentUnderG(1000, 3.4), 3.4);
    EXPECT_EQ(EfficiencyUnderG(100, 1000, 0.5), 20);
    EXPECT_THROW(EfficiencyUnderG(51, 800, 0), EZeroDivide);
    EXPECT_THROW(EfficiencyUnderG(0, 0, 0.34), EInvalidOp);
}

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
    EXPECT_EQ(Bits{TemperatureFromKelvin(0).second}, Bits{static_cast<double>(1.8L * -273 + 32)});
}

TEST(UnitConversions, OnlyOverflowCanFault)
{
    EXPECT_THROW(TemperatureFromCelsius(1e308), EOverflow);
    EXPECT_THROW(TemperatureFromKelvin(1.5e308), EOverflow);
    EXPECT_NO_THROW(TemperatureFromFahrenheit(-std::numeric_limits<double>::max()));
    EXPECT_EQ(TemperatureFromCelsius(kInf).second, kInf);
    EXPECT_THROW(AreaFromSides(1e200, 1e200), EOverflow);
    EXPECT_THROW(AreaFromSides(kInf, 0), EInvalidOp);
    EXPECT_THROW(SurfaceFromSquareMetres(1e303), EOverflow);
    EXPECT_THROW(SurfaceFromSquareCentimetres(1e307), EOverflow);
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

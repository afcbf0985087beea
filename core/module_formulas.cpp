/*
 * Works out the module's figures, at standard conditions and under an irradiance. Each formula
 * lifts an operand to Extended, so the intermediates keep extended precision, and StoreDouble
 * rounds the finished figure. The caller hands stored results such as tc2, voc2 and pm2 on to the
 * later functions.
 */
#include "module_formulas.h"

#include "extended.h"

namespace quenvaro {
inline namespace QUENVARO_ARITHMETIC {

StcFigures ComputeStcFigures(double vm, double im, double voc, double isc, double efficiency)
{
    StcFigures f{};
    f.pm = StoreDouble(Extended(vm) * im);
    f.rm = StoreDouble(Extended(vm) / im);
    f.ff = StoreDouble(Extended(f.pm) / (Extended(voc) * isc));
    f.ac = StoreDouble(Extended(f.pm) / (Extended(efficiency) * 10));
    return f;
}

double CellTemperatureUnderG(double tonc, double g, double ta)
{
    return StoreDouble((Extended(tonc) - 293) / 800 * g + ta);
}

double OpenCircuitVoltageUnderG(double voc, double tc2)
{
    // 0.0023 V/K as the extended value nearest to it: one correctly rounded
    // quotient of two exact integers.
    static const Extended kVoltsPerKelvin = Extended(23) / 10000;
    // Below 298 K the difference is negative and the voltage rises. Example: voc 20, tc2 318 gives
    // 20 - 20 * 0.0023 = 19.954.
    return StoreDouble(Extended(voc) - (Extended(tc2) - 298) * kVoltsPerKelvin);
}

double ShortCircuitCurrentUnderG(double g, double isc)
{
    return StoreDouble(Extended(g) / 1000 * isc);
}

double MaximumPowerUnderG(double isc2, double voc2, double ff)
{
    return StoreDouble(Extended(isc2) * voc2 * ff);
}

double EfficiencyUnderG(double pm2, double g, double ac)
{
    // With G = 0, Isc2 and so Pm2 are zero too, so this is 0/0: EInvalidOp, not EZeroDivide.
    return StoreDouble(Extended(pm2) / (Extended(g) * ac) * 100);
}

} // namespace QUENVARO_ARITHMETIC
} // namespace quenvaro

#pragma once

#include "extended.h"

namespace quenvaro {
inline namespace QUENVARO_ARITHMETIC {

// The module's figures at standard test conditions (1000 W/m^2, 298 K).
// Intermediates are extended; each figure is rounded to double when stored
// and later figures use the stored value. Computed in the order Pm, Rm, FF,
// Ac, so the first fault stops the rest:
//   Pm = Vm * Im          Rm = Vm / Im          FF = Pm / (Voc * Isc)
//   Ac = Pm / (efficiency * 10)
// The area follows from efficiency = Pm / (1000 W/m^2 * Ac) with the
// efficiency in percent: Ac = Pm / (1000 * efficiency / 100).
// Example: Vm 17, Im 3, Voc 20, Isc 3.4 -> Pm 51, Rm 17/3, FF 0.75.
// Faults (EZeroDivide, EInvalidOp, EOverflow) propagate: Im = 0 faults in Rm,
// Voc * Isc = 0 in FF, a zero efficiency in Ac.
struct StcFigures
{
    double pm;
    double rm;
    double ff;
    double ac;
};
StcFigures ComputeStcFigures(double vm, double im, double voc, double isc, double efficiency);

// The figures under an irradiance G (W/m^2) at an ambient temperature Ta (K),
// one function per figure because each is written as soon as it is known.
// TONC is rated at 293 K ambient and 800 W/m^2; Voc falls by 0.0023 V per
// kelvin of cell temperature above 298 K.
double CellTemperatureUnderG(double tonc, double g, double ta); // ((TONC - 293) / 800) * G + Ta
double OpenCircuitVoltageUnderG(double voc, double tc2); // Voc - (Tc2 - 298) * 0.0023
double ShortCircuitCurrentUnderG(double g, double isc); // (G / 1000) * Isc
double MaximumPowerUnderG(double isc2, double voc2, double ff); // (Isc2 * Voc2) * FF
double EfficiencyUnderG(double pm2, double g, double ac); // (Pm2 / (G * Ac)) * 100

} // namespace QUENVARO_ARITHMETIC
} // namespace quenvaro

// Compiled once against each build of the core; QUENVARO_CORE_SIDE names the
// variable that this build defines.
#include "core_side.h"

#include "core/bit_cast.h"
#include "core/decimal_text.h"
#include "core/module_formulas.h"
#include "core/unit_conversions.h"

#include <cstdint>
#include <cstdio>

using namespace quenvaro;

namespace {

// A double's bits: every C library writes these alike (not so "%a", which
// one library writes subnormal and another normalised).
std::string Hex(double v)
{
    char buf[40];
    // Zero padding to 16 digits keeps the sign of zero visible: 1.0 becomes 3ff0000000000000 and
    // -0.0 becomes 8000000000000000.
    std::snprintf(buf, sizeof buf, "%016llx",
                  static_cast<unsigned long long>(BitCast<std::uint64_t>(v)));
    return buf;
}

// Turns a math fault into ordinary text, so that two builds can be compared on failing input too.
// An exception of any other type passes through.
template<typename Compute>
std::string Outcome(Compute compute)
{
    try {
        return compute();
    } catch (const EMathError &e) {
        return e.ClassName();
    }
}

std::string Parse(std::string_view text)
{
    return Outcome([&] {
        const ParseResult r = ParseDecimal(text);
        // A syntax error is a result, not a fault: "12,5" gives "4028000000000000 @3", the 12 read
        // so far and the comma's position.
        return Hex(r.value) + " @" + std::to_string(r.errorPos);
    });
}

std::string Two(TwoResults r)
{
    return Hex(r.first) + " " + Hex(r.second);
}

std::string Figures(const std::array<double, 5> &in)
{
    std::string out;
    // Each call has its own Outcome, so a fault in one formula still lets the later ones run.
    auto add = [&out](auto compute) {
        out += Outcome(compute) + "; ";
    };
    // These four figures share one Outcome: a fault here leaves a single class name in place of
    // all four.
    add([&] {
        const StcFigures f = ComputeStcFigures(in[0], in[1], in[2], in[3], in[4]);
        return Hex(f.pm) + " " + Hex(f.rm) + " " + Hex(f.ff) + " " + Hex(f.ac);
    });
    add([&] { return Hex(CellTemperatureUnderG(in[0], in[1], in[2])); });
    add([&] { return Hex(OpenCircuitVoltageUnderG(in[0], in[1])); });
    add([&] { return Hex(ShortCircuitCurrentUnderG(in[0], in[1])); });
    add([&] { return Hex(MaximumPowerUnderG(in[0], in[1], in[2])); });
    add([&] { return Hex(EfficiencyUnderG(in[0], in[1], in[2])); });
    add([&] { return Two(TemperatureFromCelsius(in[0])); });
    add([&] { return Two(TemperatureFromKelvin(in[0])); });
    add([&] { return Two(TemperatureFromFahrenheit(in[0])); });
    add([&] { return Hex(AreaFromSides(in[0], in[1])); });
    add([&] { return Two(SurfaceFromSquareMetres(in[0])); });
    add([&] { return Two(SurfaceFromSquareCentimetres(in[0])); });
    add([&] { return Two(SurfaceFromSquareMillimetres(in[0])); });
    return out;
}

double ParseValue(std::string_view text)
{
    return ParseDecimal(text).value;
}

// Faults are not caught here, and error positions are dropped: a malformed field counts as the
// value parsed from it. The texts come back as ff, pm, rm, ac, another order than in Figures.
std::array<std::string, 4> StcClick(const std::array<std::string_view, 5> &fields)
{
    double in[5];
    for (int i = 0; i < 5; ++i)
        in[i] = ParseDecimal(fields[i]).value;
    const StcFigures f = ComputeStcFigures(in[0], in[1], in[2], in[3], in[4]);
    return {FormatFixed(f.ff, 6, 2), FormatFixed(f.pm, 6, 2), FormatFixed(f.rm, 6, 2),
            FormatFixed(f.ac, 6, 2)};
}

} // namespace

// Initialised by position, so the order must follow the fields of CoreSide.
extern const CoreSide QUENVARO_CORE_SIDE{Parse, FormatFixed, Figures, ParseValue, StcClick};

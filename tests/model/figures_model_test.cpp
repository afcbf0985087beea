// The random user's reference figures must be right before they can judge the
// window: the independent arithmetic agrees with the program's core, bit for
// bit and fault for fault, over many texts and values of every kind.

#include "core/decimal_text.h"
#include "core/exceptions.h"
#include "core/module_formulas.h"
#include "core/unit_conversions.h"
#include "model/figures_model.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <string>

namespace {

// A result or the fault that stopped it, as the error box would name it.
template<typename T>
struct Outcome
{
    // Holds either a value and an empty fault, or no value and the fault's text.
    std::optional<T> value;
    std::string fault;
};

template<typename T>
Outcome<T> ByCore(const std::function<T()> &f)
{
    try {
        return {f(), {}};
    } catch (const quenvaro::EMathError &e) {
        return {std::nullopt, std::string(e.what())};
    }
}

template<typename T>
Outcome<T> ByModel(const std::function<T()> &f)
{
    try {
        return {f(), {}};
    } catch (const model::FaultRaised &e) {
        std::string text = model::ErrorBoxText(e.fault);
        text.pop_back(); // the box adds the period
        return {std::nullopt, text};
    }
}

// Comparing bits tells -0.0 from 0.0 and lets identical NaNs match, where == does the opposite.
std::uint64_t Bits(double d)
{
    return std::bit_cast<std::uint64_t>(d);
}

// A fixed seed gives the same sequence on each run, so a failure comes back. Adding or dropping a
// draw shifts the ones after it.
class Texts
{
public:
    explicit Texts(std::uint64_t seed) : rng_(seed) { }

    std::string Next()
    {
        std::string t(Pick(3) == 0 ? Pick(3) : 0, ' ');
        if (Pick(3) == 0)
            t += Pick(2) ? '-' : '+';
        // Up to 39 digits outrun a 64-bit significand, so the rounding at each digit is exercised;
        // a length of 0 leaves the integer part out.
        t += Digits(Pick(4) == 0 ? Pick(40) : Pick(8));
        if (Pick(2))
            t += '.' + Digits(Pick(4) == 0 ? Pick(30) : Pick(6));
        if (Pick(2)) {
            t += Pick(2) ? 'e' : 'E';
            if (Pick(2))
                t += Pick(2) ? '-' : '+';
            // The limits let exponents reach past the double range (about 10^308), the extended
            // range (about 10^4932) and Parse's cut-off at 5120.
            const int scale[] = {3, 310, 4940, 5125, 100000};
            t += std::to_string(Pick(scale[Pick(5)]));
        }
        // The position may be the very end. Space, point, e and minus can be legal where they
        // land, so the text may still be read without error.
        if (Pick(8) == 0) // a character outside the syntax somewhere
            t.insert(Pick(static_cast<int>(t.size()) + 1), 1, ",x .e-"[Pick(6)]);
        return t;
    }

    double Value()
    {
        switch (Pick(4)) {
        case 0: // any bit pattern
            return std::bit_cast<double>(rng_());
        case 1: // eighths and hundredths: ties on the kept digits
            // Eighths are exact in binary, so 0.125 is a true tie at two decimals; a thousandth
            // such as 0.005 lies just beside one.
            return static_cast<double>(static_cast<int>(rng_() % 2000001) - 1000000)
                   / (Pick(2) ? 8 : 1000);
        case 2: // around the switch to the scientific form and the double range's ends
            // Exponents run from 100 to 129, across the switch at 2^120, or from -1074 to 1025,
            // where 1024 and above give infinity.
            return std::ldexp(1.0 + static_cast<double>(Pick(1 << 20)) / (1 << 20),
                              Pick(2) ? 100 + Pick(30) : -1074 + Pick(2100));
        default:
            // The mask clears the sign and the top exponent bit, so the magnitude is below 2 and
            // cannot be NaN; the sign is drawn apart.
            return std::bit_cast<double>(rng_() & 0x3FFFFFFFFFFFFFFFULL) * (Pick(2) ? 1 : -1);
        }
    }

    // Gives 0 to n - 1; n must be above zero, or the remainder divides by zero.
    int Pick(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }

private:
    std::string Digits(int n)
    {
        std::string d;
        for (int i = 0; i < n; ++i)
            d += static_cast<char>('0' + Pick(10));
        return d;
    }
    std::mt19937_64 rng_;
};

TEST(FiguresModel, ReadsEveryTextAsTheCoreDoes)
{
    Texts texts(7);
    for (int i = 0; i < 40000; ++i) {
        const std::string t = texts.Next();
        const auto core = ByCore<quenvaro::ParseResult>([&] { return quenvaro::ParseDecimal(t); });
        const auto mine = ByModel<model::Parsed>([&] { return model::Parse(t); });
        // Once the faults agree, either both sides hold a value or neither does, so testing
        // core.value is enough before reading mine.value.
        ASSERT_EQ(core.fault, mine.fault) << '"' << t << '"';
        if (core.value) {
            ASSERT_EQ(core.value->errorPos, mine.value->errorPos) << '"' << t << '"';
            ASSERT_EQ(Bits(core.value->value), Bits(mine.value->value)) << '"' << t << '"';
        }
    }
}

TEST(FiguresModel, WritesEveryValueAsTheCoreDoes)
{
    Texts values(11);
    for (int i = 0; i < 40000; ++i) {
        const double v = values.Value();
        // Width 6 leaves the scientific form its minimum of two digits, and the three counts move
        // the digit that decides the rounding.
        for (int decimals : {2, 6, 8})
            ASSERT_EQ(quenvaro::FormatFixed(v, 6, decimals), model::Format(v, 6, decimals))
                    << std::hexfloat << v << " with " << decimals << " decimals";
    }
}

TEST(FiguresModel, ComputesEveryFormulaAsTheCoreDoes)
{
    using model::Ext;
    Texts values(13);
    auto same = [](const Outcome<double> &a, const Outcome<double> &b) {
        return a.fault == b.fault && (!a.value || Bits(*a.value) == Bits(*b.value));
    };
    for (int i = 0; i < 20000; ++i) {
        double x[5];
        for (double &v : x) {
            const int kind = values.Pick(10);
            // Zeros and infinities get a tenth of the draws each, since Value() seldom gives them
            // and they lead to the invalid and divide-by-zero faults.
            v = kind == 0 ? 0.0 : kind == 1 ? INFINITY * (values.Pick(2) ? 1 : -1) : values.Value();
            if (std::isnan(v)) // no text reads as NaN
                v = 1.0;
        }
        const auto [a, b, c, d, e] = x;
        const std::pair<std::function<double()>, std::function<double()>> formulas[] = {
                {[&] { return quenvaro::ComputeStcFigures(a, b, c, d, e).ac; },
                 [&] {
                     // pm is rounded to a double before it is used again, which drops the extra
                     // bits of the extended product. The two discarded quotients matter for their
                     // faults: a = 1, b = 0 throws DivideByZero although the returned figure does
                     // not need a / b.
                     const double pm = (Ext(a) * Ext(b)).Store();
                     (void)(Ext(a) / Ext(b)).Store();
                     (void)(Ext(pm) / (Ext(c) * Ext(d))).Store();
                     return (Ext(pm) / (Ext(e) * Ext(10.0))).Store();
                 }},
                {[&] { return quenvaro::CellTemperatureUnderG(a, b, c); },
                 [&] {
                     // Rounds at each operator and stores once at the end; regrouping could change
                     // the last bit or the fault.
                     return ((Ext(a) - Ext(293.0)) / Ext(800.0) * Ext(b) + Ext(c)).Store();
                 }},
                {[&] { return quenvaro::OpenCircuitVoltageUnderG(a, b); },
                 [&] {
                     return (Ext(a) - (Ext(b) - Ext(298.0)) * Ext::Nearest("0.0023")).Store();
                 }},
                {[&] { return quenvaro::MaximumPowerUnderG(a, b, c); },
                 [&] {
                     return (Ext(a) * Ext(b) * Ext(c)).Store();
                 }},
                {[&] { return quenvaro::EfficiencyUnderG(a, b, c); },
                 [&] {
                     return (Ext(a) / (Ext(b) * Ext(c)) * Ext(100.0)).Store();
                 }},
                {[&] { return quenvaro::TemperatureFromCelsius(a).second; },
                 [&] {
                     (void)(Ext(a) + Ext(273.0)).Store();
                     return (Ext::Nearest("1.8") * Ext(a) + Ext(32.0)).Store();
                 }},
                {[&] { return quenvaro::TemperatureFromFahrenheit(a).first; },
                 [&] {
                     return ((Ext(a) - Ext(32.0)) / Ext::Nearest("1.8")).Store();
                 }},
                {[&] { return quenvaro::AreaFromSides(a, b); },
                 [&] {
                     return (Ext(b) * Ext(a)).Store();
                 }},
        };
        for (std::size_t f = 0; f < std::size(formulas); ++f) {
            const auto core = ByCore<double>(formulas[f].first);
            const auto mine = ByModel<double>(formulas[f].second);
            // Hexadecimal floats print the inputs exactly, so a failing case can be replayed.
            ASSERT_TRUE(same(core, mine))
                    << "formula " << f << " of " << std::hexfloat << a << ' ' << b << ' ' << c
                    << ' ' << d << ' ' << e << ": core " << core.fault << ' '
                    << core.value.value_or(0) << ", model " << mine.fault << ' '
                    << mine.value.value_or(0);
        }
    }
}

} // namespace

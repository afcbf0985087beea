#pragma once

// The seeded input of the core's differential tests: texts in and around the
// field syntax, doubles to write, and figures' inputs. The same seed gives
// the same input on every platform (std::mt19937_64 is specified exactly).

#include "core/bit_cast.h"

#include <cstdint>
#include <random>
#include <string>

class Source
{
public:
    explicit Source(std::uint64_t seed) : rng_(seed) { }

    std::uint64_t Below(std::uint64_t n) { return rng_() % n; }

    std::string Digits(std::size_t count)
    {
        std::string s;
        for (std::size_t i = 0; i < count; ++i)
            s += static_cast<char>('0' + Below(10));
        return s;
    }

    // Mostly numbers in the field syntax, long mantissas and far exponents
    // included; otherwise any mix of the characters that matter to it.
    std::string Text()
    {
        if (Below(10) < 3) {
            static constexpr char kAlphabet[] = "0123456789.eE+- x,";
            std::string s;
            for (std::uint64_t n = Below(12); n > 0; --n)
                s += kAlphabet[Below(sizeof kAlphabet - 1)];
            return s;
        }
        std::string s(Below(3), ' ');
        if (Below(3) == 0)
            s += Below(2) != 0 ? '-' : '+';
        s += Digits(Below(8) == 0 ? 19 + Below(400) : Below(22));
        if (Below(2) != 0)
            s += '.' + Digits(Below(22));
        if (Below(2) != 0) {
            s += Below(2) != 0 ? 'e' : 'E';
            if (Below(2) != 0)
                s += Below(2) != 0 ? '-' : '+';
            s += Digits(1 + Below(4));
        }
        return s;
    }

    // Any double, decimal-looking ones and values near the ties of the
    // decimal rounding.
    double Value()
    {
        switch (Below(3)) {
        case 0:
            return quenvaro::BitCast<double>(rng_());
        case 1:
            return static_cast<double>(Below(100'000'000)) / Pow10(Below(12));
        default:
            return (static_cast<double>(Below(1'000'000)) + 0.5) / Pow10(Below(9));
        }
    }

private:
    static double Pow10(std::uint64_t n)
    {
        double p = 1;
        while (n-- > 0)
            p *= 10;
        return p;
    }

    std::mt19937_64 rng_;
};

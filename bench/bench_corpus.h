#pragma once

// The corpus of the benchmarks: what users type and what the program writes.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

// Short typed numbers, long mantissas, exponents, and values near rounding ties.
inline std::vector<std::string> BenchTexts()
{
    std::vector<std::string> texts = {
            "17",
            "3",
            "20",
            "3.4",
            "15",
            "298",
            "0.75",
            "  51.00",
            "1000",
            "-40",
            "2.675",
            "0.015",
            "1.005",
            "1e5",
            "1.5e-3",
            "6.02e23",
            "-0.000125",
            "12345.6789",
            "9.995",
            "0.125",
            "3.14159265358979323846",
            "2.7182818284590452353602874713527",
            "1.7976931348623157e308",
            "4.9e-324",
            ".4024198556304662",
            "123456789012345678901234567890",
    };
    std::mt19937_64 rng(1);
    for (int i = 0; i < 74; ++i) {
        char buf[64];
        const double v
                = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 80) - 60);
        std::snprintf(buf, sizeof buf, i % 2 ? "%.17g" : "%.3f", v);
        texts.emplace_back(buf);
    }
    return texts;
}

inline std::vector<double> BenchValues()
{
    std::vector<double> values;
    for (const std::string &t : BenchTexts())
        values.push_back(std::strtod(t.c_str(), nullptr));
    return values;
}

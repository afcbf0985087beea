#pragma once

#include "core/bit_cast.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>

inline constexpr double kInf = std::numeric_limits<double>::infinity();

// Doubles compared bit for bit, so that -0.0 differs from 0.0; printed as
// hex-floats on mismatch.
struct Bits
{
    double value;
    bool operator==(const Bits &other) const
    {
        return quenvaro::BitCast<std::uint64_t>(value)
               == quenvaro::BitCast<std::uint64_t>(other.value);
    }
};

inline std::string HexFloat(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a (%.17g)", v, v);
    return buf;
}

inline void PrintTo(const Bits &b, std::ostream *os)
{
    *os << HexFloat(b.value);
}

// An extended value compared by its x87 image (sign and exponent word, 64-bit
// significand), whichever arithmetic computed it; printed in hex on mismatch.
struct Image
{
    std::uint16_t signExponent;
    std::uint64_t significand;
    bool operator==(const Image &) const = default;
};

template<typename ExtendedType>
Image ImageOf(ExtendedType x)
{
    return {x.SignExponent(), x.Significand()};
}

inline void PrintTo(const Image &i, std::ostream *os)
{
    char buf[48];
    std::snprintf(buf, sizeof buf, "{0x%04x, 0x%016llx}", unsigned{i.signExponent},
                  static_cast<unsigned long long>(i.significand));
    *os << buf;
}

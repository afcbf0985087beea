#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

// Doubles compared bit for bit, so that -0.0 differs from 0.0; printed as
// hex-floats on mismatch.
struct Bits
{
    double value;
    bool operator==(const Bits &other) const
    {
        return std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(other.value);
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

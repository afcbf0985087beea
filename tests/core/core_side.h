#pragma once

#include <array>
#include <string>
#include <string_view>

// The core's public functions, built with one arithmetic, behind plain
// function pointers: the differential test and the benchmark hold one of these
// per build of the core and feed both the same input.
struct CoreSide
{
    // ParseDecimal's value (hex-float) and error position, or the fault.
    std::string (*parse)(std::string_view text);
    std::string (*format)(double value, int width, int decimals);
    // Every formula and conversion on the same five inputs, each figure in
    // hex-float or the fault that stopped it.
    std::string (*figures)(const std::array<double, 5> &in);
    // ParseDecimal's value alone, and the arithmetic of one click on the STC
    // button: five fields read, the four figures computed and written.
    double (*parseValue)(std::string_view text);
    std::array<std::string, 4> (*stcClick)(const std::array<std::string_view, 5> &fields);
};

extern const CoreSide kX87Side;
extern const CoreSide kPortableSide;

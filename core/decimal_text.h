#pragma once

#include "extended.h"

#include <string>
#include <string_view>

namespace quenvaro {
inline namespace QUENVARO_ARITHMETIC {

struct ParseResult
{
    double value;
    int errorPos; // 0: the whole text is a number; else the 1-based position of the fault
};

// Reads the text of a field as a decimal number, point as the separator,
// whatever the locale says:
//   blanks* [+|-] digits* [. digits*] [(e|E) [+|-] digits+]
// Only the blank (code 32) may lead; nothing may trail. Either digit run of the
// mantissa may be empty, so "." and "e5" read as zero.
//
// errorPos is the position of the first character outside that syntax, or the
// length plus 1 when the text ends where a character is still needed:
//   ""        -> {0, 1}       "12,5"   -> {12, 3}     "1e"     -> {1, 3}
//   " 5"      -> {5, 0}       "12.5x"  -> {125, 5}    ".5"     -> {0.5, 0}
//   "-0"      -> {-0.0, 0}    "1e5120" -> {+inf, 0}   "1e-400" -> {0, 0}
// A failed parse delivers the digits read so far as an integer (no point, no
// exponent, no sign).
//
// The value: the digits accumulate as D = D * 10 + digit in the extended
// format, D is scaled by 10^(exponent - digits after the point) through the
// power-of-ten table, signed, and rounded to double. That double rounding can
// land one unit away from the correctly rounded double on near-ties:
//   ".4024198556304662" -> 0.40241985563046623
// A total exponent of 5120 or more reads as an infinity (zero when every digit
// is zero), -5120 or less as zero.
//
// Throws EOverflow, and nothing else, when D or a scaling step leaves the
// extended range, or the value rounds beyond the largest double ("1e400",
// "1e5000", 309 nines followed by "x").
ParseResult ParseDecimal(std::string_view text);

// Writes value with `decimals` digits after the point, blanks on the left up
// to `width` characters; a longer text is never cut. width is clamped to
// 0..255, decimals to at most 216; a negative `decimals` asks for the
// scientific form.
//
// The digits: a is taken with 17 decimals (or 18 to 19 significant digits from
// 10 on), places below that are written as 0, and that decimal number is
// rounded half up (never to even) on its own digits:
//   FormatFixed(0.125, 6, 2)  -> "  0.13"     FormatFixed(1.005, 6, 2) -> "  1.00"
//   FormatFixed(0.015, 6, 2)  -> "  0.02"     FormatFixed(-0.0, 6, 2)  -> " -0.00"
//   FormatFixed(1e20, 6, 2)   -> "100000000000000000000.00"
//   FormatFixed(2.5, 0, 0)    -> "3"
// From 2^120 on, and for every value when decimals < 0, the scientific form:
// sign (blank or '-'), max(2, min(18, width - 8)) significant digits, and a
// four-digit exponent:
//   FormatFixed(1e40, 6, 2)   -> " 1.0E+0040"
// Infinities and NaN: "+Inf", "-Inf", "Nan", right-aligned.
std::string FormatFixed(double value, int width, int decimals);

} // namespace QUENVARO_ARITHMETIC
} // namespace quenvaro

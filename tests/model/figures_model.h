#pragma once

// The figures the window must show, worked out independently of the program:
// every step of the field-text rules and of the formulas is done in
// multiple-precision arithmetic (MPFR) held to the 80-bit extended format
// (64-bit significand, the extended exponent range, gradual underflow), and
// the decimal output is built from exact digit strings. Nothing here shares
// code with the program's own arithmetic.

#include <string>
#include <string_view>

namespace model {

// The three floating-point faults, as the error box names them.
enum class Fault { Invalid, DivideByZero, Overflow };

struct FaultRaised
{
    Fault fault;
};

// What the error box says for a fault, period included.
std::string ErrorBoxText(Fault fault);

struct Parsed
{
    double value;
    int errorPos;
};

// A field text read as a number (throws FaultRaised on overflow).
Parsed Parse(std::string_view text);

// A double written with `decimals` digits, right-aligned in `width` (width
// 0..255, decimals 0..216 as the program calls it).
std::string Format(double value, int width, int decimals);

// An extended value with the faults of the program's arithmetic: each
// operation rounds to the extended format and throws FaultRaised on an
// invalid operation, a division by zero or an overflow.
class Ext
{
public:
    Ext();
    explicit Ext(double value);
    Ext(const Ext &other);
    Ext &operator=(const Ext &other);
    ~Ext();

    friend Ext operator+(const Ext &a, const Ext &b);
    friend Ext operator-(const Ext &a, const Ext &b);
    friend Ext operator*(const Ext &a, const Ext &b);
    friend Ext operator/(const Ext &a, const Ext &b);
    Ext operator-() const;

    // Stored as a double: rounded to nearest, overflow beyond the double range.
    double Store() const;

    // The extended value nearest to a decimal text such as "0.0023".
    static Ext Nearest(const char *decimal);

    struct Impl;
    Impl *impl;
};

} // namespace model

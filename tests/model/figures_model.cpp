/*
 * Does arithmetic on MPFR numbers held to the extended format, and builds number reading and
 * writing on it. The four operators go through Apply, which throws on a fault and settles the
 * result onto the grid. Parse gathers digits in that arithmetic and scales them by a power of ten;
 * Format takes an integer of at most 19 digits and rounds its decimal string. The exponent range
 * is MPFR's state, not a number's, so Apply, Nearest, Power and Format set it before they compute.
 */
#include "figures_model.h"

#include <cstdint>
#define MPFR_USE_INTMAX_T
#include <mpfr.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace model {

namespace {

// The extended format in MPFR's terms: 64 significant bits, values below
// 2^16384, subnormals down to 2^-16445 (MPFR counts exponents from 0.5).
constexpr mpfr_prec_t kBits = 64;
// MPFR's smallest value is 0.5 * 2^-16444 = 2^-16445, hence the difference of one.
constexpr mpfr_exp_t kEmin = -16444;
constexpr mpfr_exp_t kEmax = 16384;

void UseExtendedRange()
{
    mpfr_set_emin(kEmin);
    mpfr_set_emax(kEmax);
}

// Rounds a freshly computed result onto the extended grid, subnormals included.
void Settle(mpfr_ptr r, int ternary)
{
    // The ternary value says which way the result was already rounded; mpfr_subnormalize needs it
    // to avoid rounding a subnormal twice.
    ternary = mpfr_check_range(r, ternary, MPFR_RNDN);
    mpfr_subnormalize(r, ternary, MPFR_RNDN);
}

} // namespace

struct Ext::Impl
{
    mpfr_t v;
    Impl() { mpfr_init2(v, kBits); }
    ~Impl() { mpfr_clear(v); }
};

Ext::Ext() : impl(new Impl)
{
    mpfr_set_zero(impl->v, 1);
}

Ext::Ext(double value) : impl(new Impl)
{
    mpfr_set_d(impl->v, value, MPFR_RNDN); // exact: a double fits
}

Ext::Ext(const Ext &other) : impl(new Impl)
{
    mpfr_set(impl->v, other.impl->v, MPFR_RNDN);
}

Ext &Ext::operator=(const Ext &other)
{
    mpfr_set(impl->v, other.impl->v, MPFR_RNDN);
    return *this;
}

Ext::~Ext()
{
    delete impl;
}

namespace {

enum class Op { Add, Sub, Mul, Div };

Ext Apply(Op op, const Ext &a, const Ext &b)
{
    UseExtendedRange();
    mpfr_srcptr x = a.impl->v;
    mpfr_srcptr y = b.impl->v;
    const bool xInf = mpfr_inf_p(x) != 0;
    const bool yInf = mpfr_inf_p(y) != 0;
    const bool xZero = mpfr_zero_p(x) != 0;
    const bool yZero = mpfr_zero_p(y) != 0;
    // The operations without a meaningful result, and a finite non-zero
    // value divided by zero; an infinity divided by zero is an infinity.
    switch (op) {
    case Op::Add:
    case Op::Sub:
        // Opposite infinities are a fault when added, like ones when subtracted: for +inf - +inf
        // both sides of the comparison are false, so it throws.
        if (xInf && yInf && ((mpfr_signbit(x) != mpfr_signbit(y)) == (op == Op::Add)))
            throw FaultRaised{Fault::Invalid};
        break;
    case Op::Mul:
        if ((xInf && yZero) || (xZero && yInf))
            throw FaultRaised{Fault::Invalid};
        break;
    case Op::Div:
        if ((xZero && yZero) || (xInf && yInf))
            throw FaultRaised{Fault::Invalid};
        if (yZero && !xInf)
            throw FaultRaised{Fault::DivideByZero};
        break;
    }
    Ext r;
    mpfr_ptr out = r.impl->v;
    int t = 0;
    switch (op) {
    case Op::Add:
        t = mpfr_add(out, x, y, MPFR_RNDN);
        break;
    case Op::Sub:
        t = mpfr_sub(out, x, y, MPFR_RNDN);
        break;
    case Op::Mul:
        t = mpfr_mul(out, x, y, MPFR_RNDN);
        break;
    case Op::Div:
        t = mpfr_div(out, x, y, MPFR_RNDN);
        break;
    }
    Settle(out, t);
    // An infinity made from finite operands is an overflow; one carried in by an operand is an
    // ordinary result.
    if (mpfr_inf_p(out) && !xInf && !yInf)
        throw FaultRaised{Fault::Overflow};
    return r;
}

} // namespace

Ext operator+(const Ext &a, const Ext &b)
{
    return Apply(Op::Add, a, b);
}

Ext operator-(const Ext &a, const Ext &b)
{
    return Apply(Op::Sub, a, b);
}

Ext operator*(const Ext &a, const Ext &b)
{
    return Apply(Op::Mul, a, b);
}

Ext operator/(const Ext &a, const Ext &b)
{
    return Apply(Op::Div, a, b);
}

Ext Ext::operator-() const
{
    Ext r(*this);
    mpfr_neg(r.impl->v, r.impl->v, MPFR_RNDN);
    return r;
}

double Ext::Store() const
{
    if (mpfr_nan_p(impl->v))
        return std::numeric_limits<double>::quiet_NaN();
    const double d = mpfr_get_d(impl->v, MPFR_RNDN); // one rounding, subnormals too
    // 1e400 fits the extended format but throws here, beyond the double range; a true infinity is
    // returned.
    if (std::isinf(d) && !mpfr_inf_p(impl->v))
        throw FaultRaised{Fault::Overflow};
    return d;
}

// The text goes straight to 64 bits; passing 0.0023 as a double would round it to 53 bits first.
Ext Ext::Nearest(const char *decimal)
{
    UseExtendedRange();
    Ext r;
    Settle(r.impl->v, mpfr_set_str(r.impl->v, decimal, 10, MPFR_RNDN));
    return r;
}

std::string ErrorBoxText(Fault fault)
{
    switch (fault) {
    case Fault::Invalid:
        return "Operación de coma flotante no válida.";
    case Fault::DivideByZero:
        return "División de coma flotante por cero.";
    case Fault::Overflow:
        break;
    }
    return "Desbordamiento de coma flotante.";
}

namespace {

// 10^n nearest in the extended format, for the three rows of the table.
const Ext &Power(int n)
{
    // Built on first use. The slots filled are 0 to 31, the multiples of 32 below 512 and the
    // multiples of 512; the rest stay zero, so n = 33 would give 0, not 10^33.
    static const std::array<Ext, 4609> *table = [] {
        UseExtendedRange();
        auto *t = new std::array<Ext, 4609>;
        for (int i = 0; i <= 4608; ++i)
            if (i < 32 || (i % 32 == 0 && i < 512) || i % 512 == 0)
                Settle((*t)[static_cast<std::size_t>(i)].impl->v,
                       mpfr_ui_pow_ui((*t)[static_cast<std::size_t>(i)].impl->v, 10,
                                      static_cast<unsigned long>(i), MPFR_RNDN));
        return t;
    }();
    return (*table)[static_cast<std::size_t>(n)];
}

// x scaled by 10^t through the table, each step rounded; |t| < 5120.
Ext Scale(Ext x, long long t)
{
    const bool up = t > 0;
    const int m = static_cast<int>(up ? t : -t);
    auto step = [&](int power) {
        x = up ? x * Power(power) : x / Power(power);
    };
    if (m == 0)
        return x;
    // Splits m to suit the table: 1000 = 8 + 480 + 512. The steps round, so their order can affect
    // the last bit. An m of 5120 would index past the table's end at 4608.
    step(m % 32);
    if ((m / 32) % 16 != 0)
        step(32 * ((m / 32) % 16));
    if (m / 512 != 0)
        step(512 * (m / 512));
    return x;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

// errorPos is 0 on success, otherwise the 1-based place of the first character that does not fit,
// or one past the end: "1e" gives 3.
Parsed Parse(std::string_view text)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    Ext d;
    const Ext ten(10.0);
    auto fail = [&](std::size_t at) {
        // The value is the digits so far, without sign, point or exponent: "-1.5x" gives 15 and
        // position 5. Store can still throw Overflow after a very long run of digits.
        return Parsed{d.Store(), static_cast<int>(at + 1)};
    };
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == n)
        return fail(n);
    long long decimals = 0;
    bool allZero = true;
    auto digit = [&](char c) {
        // Product and sum round separately; past 19 digits or so this shapes the value, so keep
        // them as two operations.
        d = d * ten;
        d = d + Ext(static_cast<double>(c - '0'));
        allZero = allZero && c == '0';
    };
    while (i < n && IsDigit(text[i]))
        digit(text[i++]);
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && IsDigit(text[i])) {
            digit(text[i++]);
            ++decimals;
        }
    }
    long long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            negativeExponent = text[i++] == '-';
        if (i == n)
            return fail(n);
        if (!IsDigit(text[i]))
            return fail(i);
        constexpr long long kFar = 1'000'000'000'000LL; // beyond any bound that matters
        while (i < n && IsDigit(text[i])) {
            // Capped at each digit so that a long exponent cannot overflow the integer.
            exponent = std::min(kFar, exponent * 10 + (text[i++] - '0'));
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    if (i != n)
        return fail(i);
    const long long total = exponent - decimals;
    Ext v;
    // Zero is taken first, so "0e9999" stays 0. From 5120 up the result is an infinity that Store
    // passes without a fault, while "1e5000" overflows inside Scale and "1e400" in Store. At -5120
    // and below v keeps its initial zero.
    if (allZero)
        v = d;
    else if (total >= 5120)
        v = Ext(std::numeric_limits<double>::infinity());
    else if (total > -5120)
        v = Scale(d, total);
    if (negative)
        v = -v;
    return {v.Store(), 0};
}

namespace {

// The decimal number A of the output rules: digits times 10^place.
struct Decimal
{
    std::string digits; // no leading zeros; "0" for zero
    long long place;
};

// Adds one unit at the last digit of a string of decimal digits; may grow.
void Increment(std::string &digits)
{
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// x (1 <= x < 16, or a < 10 itself) times 10^k, as N * 10^(k-17).
Decimal Approximation(const Ext &x, long long k)
{
    // With x below 16 the product is under 1.6 * 10^18, so the rounded integer fits 64 bits
    // exactly.
    const Ext scaled = x * Power(17);
    mpfr_t n;
    mpfr_init2(n, kBits);
    mpfr_rint(n, scaled.impl->v, MPFR_RNDN); // ties to even
    const std::uintmax_t whole = mpfr_get_uj(n, MPFR_RNDN);
    mpfr_clear(n);
    return {std::to_string(whole), k - 17};
}

// a >= 10 (or any non-zero a for the scientific form): x and k.
void Normalise(const Ext &a, Ext &x, long long &k)
{
    x = a;
    k = 0;
    if (mpfr_zero_p(a.impl->v))
        return;
    for (;;) {
        // e is the floor of log2 x, and 19728 / 65536 is about 0.3010, close to log10 of 2, so j
        // estimates the decimal exponent. The loop ends with x in [1, 16): 1000 has e = 9, j = 2
        // and leaves x = 10, k = 2.
        const long long e = mpfr_get_exp(x.impl->v) - 1;
        const long long product = e * 19728;
        // Division truncates towards zero, so the negative branch rounds down by hand: 0.5 has e =
        // -1, j = -1 and becomes 5.
        const long long j = product >= 0 ? product / 65536 : -((-product + 65535) / 65536);
        if (j == 0)
            return;
        k += j;
        x = Scale(x, -j);
    }
}

std::string PadLeft(std::string text, int width)
{
    const auto w = static_cast<std::size_t>(std::clamp(width, 0, 255));
    if (text.size() < w)
        text.insert(0, w - text.size(), ' ');
    return text;
}

std::string Scientific(bool negative, const Decimal &a, int width)
{
    // Eight characters go to the sign, point, E, exponent sign and four exponent digits. Width 20
    // leaves 12 digits; width 6 falls back to 2, and the text comes out 10 long.
    const auto m = static_cast<std::size_t>(std::clamp(std::clamp(width, 0, 255) - 8, 2, 18));
    std::string digits = a.digits;
    long long exponent = 0;
    if (digits != "0") {
        exponent = static_cast<long long>(digits.size()) - 1 + a.place;
        if (digits.size() > m) {
            const bool up = digits[m] >= '5';
            digits.resize(m);
            if (up) {
                Increment(digits);
                // A carry out of the top adds a digit: "996" cut to two becomes "99", then "100",
                // kept as "10" with the exponent one higher.
                if (digits.size() > m) {
                    digits.resize(m);
                    ++exponent;
                }
            }
        }
    }
    digits.resize(m, '0');
    std::string power = std::to_string(exponent < 0 ? -exponent : exponent);
    power.insert(0, power.size() < 4 ? 4 - power.size() : 0, '0');
    std::string text = std::string(negative ? "-" : " ") + digits[0] + '.' + digits.substr(1) + 'E'
                       + (exponent < 0 ? '-' : '+') + power;
    return PadLeft(text, width);
}

} // namespace

std::string Format(double value, int width, int decimals)
{
    UseExtendedRange();
    if (std::isnan(value))
        return PadLeft("Nan", width);
    if (std::isinf(value))
        return PadLeft(value > 0 ? "+Inf" : "-Inf", width);
    // Taken from the sign bit, so values that round to zero keep their minus: -0.001 with two
    // decimals is "-0.00".
    const bool negative = std::signbit(value);
    const Ext a(std::fabs(value));
    Ext x = a;
    long long k = 0;
    if (std::fabs(value) >= 10 || decimals < 0)
        Normalise(a, x, k);
    const Decimal approx = Approximation(x, k);
    // k is an estimate, so with decimals >= 0 the switch falls at 2^120, about 1.33 * 10^36: 10^36
    // itself normalises to about x = 10, k = 35 and stays in fixed form.
    if (k >= 36 || decimals < 0)
        return Scientific(negative, approx, width);

    decimals = std::min(decimals, 216);
    // Integer part and all the fraction digits of A.
    std::string whole;
    std::string fraction;
    const auto length = static_cast<long long>(approx.digits.size());
    if (approx.place >= 0) {
        whole = approx.digits + std::string(static_cast<std::size_t>(approx.place), '0');
    } else if (length + approx.place > 0) {
        whole = approx.digits.substr(0, static_cast<std::size_t>(length + approx.place));
        fraction = approx.digits.substr(static_cast<std::size_t>(length + approx.place));
    } else {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-(length + approx.place)), '0')
                   + approx.digits;
    }
    // Half up on the first digit below the last kept place.
    const auto kept = static_cast<std::size_t>(decimals);
    std::string digits = whole + fraction.substr(0, std::min(kept, fraction.size()));
    // One digit decides, and a tie goes away from zero: 0.125 with two decimals is 0.13.
    const bool up = fraction.size() > kept && fraction[kept] >= '5';
    digits.resize(whole.size() + kept, '0');
    if (up)
        Increment(digits); // may carry into a new leading digit
    // Counted from the end because a carry may have lengthened the string: 9.999 with two decimals
    // becomes "1000", split into 10 and 00.
    std::string integer = digits.substr(0, digits.size() - kept);
    const std::string decimalsText = digits.substr(digits.size() - kept);
    const std::size_t firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? "0" : integer.substr(firstNonZero);
    std::string text = (negative ? "-" : "") + integer;
    if (kept > 0)
        text += '.' + decimalsText;
    return PadLeft(text, width);
}

} // namespace model

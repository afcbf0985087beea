#include "decimal_text.h"

#include "extended.h"
#include "power_of_ten.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>

namespace quenvaro {
inline namespace QUENVARO_ARITHMETIC {

namespace {

constexpr bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// An exponent text may hold any number of digits. Beyond this bound every
// total exponent is far outside +-5120 whatever the count of decimals, so the
// value stops growing without changing the outcome.
constexpr std::int64_t kExponentCap = 100'000'000'000'000'000; // 10^17: times 10 still fits

int Position(std::size_t zeroBased)
{
    return static_cast<int>(std::min<std::size_t>(zeroBased + 1, std::numeric_limits<int>::max()));
}

// The mantissa digits as the extended value D = D * 10 + digit. The first 19
// digits are summed exactly in 64 bits: below 2^64 every step is exact in the
// extended format too, so the result is the same and much faster. D is zero
// exactly when every digit is 0: a sum of digits is never rounded to zero.
class DigitAccumulator
{
public:
    // Takes the run of digits from text[i] on; returns how many there were.
    std::int64_t Read(std::string_view text, std::size_t &i)
    {
        const std::size_t start = i;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            const int digit = text[i] - '0';
            if (count_ < 19) [[likely]] {
                small_ = small_ * 10 + static_cast<std::uint64_t>(digit);
                ++count_;
            } else {
                AddToLarge(digit);
            }
        }
        return static_cast<std::int64_t>(i - start);
    }

    Extended Value() const { return count_ <= 19 ? Extended::FromUInt64(small_) : large_; }
    bool IsZero() const { return count_ <= 19 ? small_ == 0 : large_.IsZero(); }

private:
    void AddToLarge(int digit)
    {
        if (count_ == 19) {
            large_ = Extended::FromUInt64(small_);
            ++count_;
        }
        large_ = large_ * 10;
        large_ = large_ + digit;
    }

    std::uint64_t small_ = 0;
    Extended large_;
    int count_ = 0;
};

} // namespace

ParseResult ParseDecimal(std::string_view text)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    DigitAccumulator digits;
    auto fail = [&](std::size_t zeroBased) {
        return ParseResult{StoreDouble(digits.Value()), Position(zeroBased)};
    };

    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == n)
        return fail(n);

    digits.Read(text, i);
    std::int64_t decimals = 0;
    if (i < n && text[i] == '.') {
        ++i;
        decimals = digits.Read(text, i);
    }

    std::int64_t exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exponentNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            exponentNegative = text[i] == '-';
            ++i;
        }
        if (i == n)
            return fail(n);
        if (!IsDigit(text[i]))
            return fail(i);
        for (; i < n && IsDigit(text[i]); ++i)
            if (exponent < kExponentCap)
                exponent = exponent * 10 + (text[i] - '0');
        if (exponentNegative)
            exponent = -exponent;
    }
    if (i < n)
        return fail(i);

    // Zero digits stay zero at any exponent, also beyond the infinite bound.
    Extended v = digits.IsZero() ? Extended()
                                 : detail::ScaleByPowerOfTen(digits.Value(), exponent - decimals);
    if (negative)
        v = -v;
    return ParseResult{StoreDouble(v), 0};
}

namespace {

constexpr int kMaxWidth = 255;
constexpr int kMaxDecimals = 216;

// 10^0 to 10^19: every power of ten that 64 bits hold.
constexpr std::array<std::uint64_t, 20> kPow10Integers = [] {
    std::array<std::uint64_t, 20> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

// A string for a text of `length` characters right-aligned in `width`: blanks,
// of which the caller overwrites the last `length` (from Body on). It is the
// one string a call allocates, and the short texts of the program's fields
// fit in the string itself.
std::string Blanks(int length, int width)
{
    return std::string(static_cast<std::size_t>(std::max(length, width)), ' ');
}

char *Body(std::string &text, int length)
{
    return text.data() + text.size() - static_cast<std::size_t>(length);
}

std::string PadLeft(std::string_view body, int width)
{
    std::string text = Blanks(static_cast<int>(body.size()), width);
    std::copy(body.begin(), body.end(), Body(text, static_cast<int>(body.size())));
    return text;
}

// A, the decimal number that stands for the value: N * 10^exponent, where N is
// x * 10^17 rounded to extended and then to an integer, ties to even. With
// 1 <= x < 16 (or x = a < 10), N < 1.6 * 10^18: at most 19 digits.
struct DecimalNumber
{
    std::uint64_t n;
    int exponent; // the power of ten of N's last digit
};

DecimalNumber Digits17(Extended x, int k)
{
    return {(x * detail::kPow10Units[17]).RoundToUInt64(), k - 17};
}

// n rounded half up on its decimal digits after dropping the last `drop`
// (1 to 20) of them: the first digit dropped decides, 5 or more adds one.
std::uint64_t DropDigitsHalfUp(std::uint64_t n, int drop)
{
    const std::uint64_t t = n / kPow10Integers[static_cast<std::size_t>(drop - 1)];
    return t / 10 + (t % 10 >= 5 ? 1 : 0);
}

int DigitCount(std::uint64_t n)
{
    int count = 1;
    while (count < 20 && n >= kPow10Integers[static_cast<std::size_t>(count)])
        ++count;
    return count;
}

std::string Scientific(bool negative, Extended a, int width)
{
    const int significant = std::clamp(width - 8, 2, 18);
    // The significant digits as an integer of exactly `significant` digits
    // (zero for a zero value).
    std::uint64_t kept = 0;
    int exponent = 0;
    if (!a.IsZero()) {
        const detail::Normalised norm = detail::Normalise(a);
        const DecimalNumber d = Digits17(norm.x, norm.k);
        const int count = DigitCount(d.n);
        exponent = d.exponent + count - 1;
        if (count <= significant) {
            kept = d.n * kPow10Integers[static_cast<std::size_t>(significant - count)];
        } else {
            kept = DropDigitsHalfUp(d.n, count - significant);
            // A carry out of the first digit: 1 and zeros, one place up.
            if (kept == kPow10Integers[static_cast<std::size_t>(significant)]) {
                kept /= 10;
                ++exponent;
            }
        }
    }
    const int magnitude = exponent < 0 ? -exponent : exponent;
    const int exponentDigits = std::max(DigitCount(static_cast<std::uint64_t>(magnitude)), 4);
    const int length = 1 + significant + 1 + 2 + exponentDigits;
    std::string text = Blanks(length, width);
    char *p = Body(text, length);
    *p++ = negative ? '-' : ' ';
    std::array<char, 20> digits;
    std::fill_n(digits.data(), significant, '0');
    std::to_chars(digits.data(), digits.data() + significant, kept);
    *p++ = digits[0];
    *p++ = '.';
    p = std::copy_n(digits.data() + 1, significant - 1, p);
    *p++ = 'E';
    *p++ = exponent < 0 ? '-' : '+';
    p = std::fill_n(p, exponentDigits - DigitCount(static_cast<std::uint64_t>(magnitude)), '0');
    std::to_chars(p, p + exponentDigits, magnitude);
    return text;
}

// The fixed form of the magnitude x * 10^k (a < 2^120), with its sign.
std::string Fixed(bool negative, detail::Normalised norm, int width, int decimals)
{
    const DecimalNumber d = Digits17(norm.x, norm.k);

    // A rounded half up to `decimals` places, as the integer
    // Q = A * 10^decimals: the integer q followed by `zeros` zeros.
    std::uint64_t q = 0;
    int zeros = 0;
    const int shift = d.exponent + decimals;
    if (shift >= 0) {
        q = d.n;
        zeros = q != 0 ? shift : 0;
    } else if (shift >= -20) {
        q = DropDigitsHalfUp(d.n, -shift);
    }
    std::array<char, 20> digits;
    const int count = static_cast<int>(
            std::to_chars(digits.data(), digits.data() + digits.size(), q).ptr - digits.data());
    // Q's digits, the last `decimals` of them after the point; a zero before
    // the point when there are no others, and zeros after it up to Q's first.
    const int qLength = count + zeros;
    const int whole = qLength - decimals;
    auto digit = [&](int i) {
        return i >= 0 && i < count ? digits[static_cast<std::size_t>(i)] : '0';
    };

    const int length = (negative ? 1 : 0) + std::max(whole, 1) + (decimals > 0 ? 1 + decimals : 0);
    std::string text = Blanks(length, width);
    char *p = Body(text, length);
    if (negative)
        *p++ = '-';
    if (whole <= 0)
        *p++ = '0';
    for (int i = 0; i < whole; ++i)
        *p++ = digit(i);
    if (decimals > 0) {
        *p++ = '.';
        for (int i = whole; i < qLength; ++i)
            *p++ = digit(i);
    }
    return text;
}

} // namespace

std::string FormatFixed(double value, int width, int decimals)
{
    width = std::clamp(width, 0, kMaxWidth);
    decimals = std::min(decimals, kMaxDecimals);
    if (std::isnan(value))
        return PadLeft("Nan", width);
    if (std::isinf(value))
        return PadLeft(value > 0 ? "+Inf" : "-Inf", width);

    const bool negative = std::signbit(value);
    const Extended a = Extended(value).Abs();
    if (decimals < 0)
        return Scientific(negative, a, width);

    detail::Normalised norm{0, a};
    if (!(a < Extended(10))) {
        norm = detail::Normalise(a);
        if (norm.k >= 36)
            return Scientific(negative, a, width);
    }
    return Fixed(negative, norm, width, decimals);
}

} // namespace QUENVARO_ARITHMETIC
} // namespace quenvaro

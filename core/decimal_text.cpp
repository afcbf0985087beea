#include "decimal_text.h"

#include "extended.h"
#include "power_of_ten.h"

#include <algorithm>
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
// extended format too, so the result is the same and much faster.
class DigitAccumulator
{
public:
    void Add(int digit)
    {
        if (count_ < 19) {
            small_ = small_ * 10 + static_cast<std::uint64_t>(digit);
            ++count_;
            return;
        }
        if (count_ == 19) {
            large_ = Extended::FromUInt64(small_);
            ++count_;
        }
        large_ = large_ * 10;
        large_ = large_ + digit;
    }

    Extended Value() const { return count_ <= 19 ? Extended::FromUInt64(small_) : large_; }

private:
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

    bool nonZero = false;
    auto readDigits = [&]() -> std::int64_t {
        std::int64_t count = 0;
        for (; i < n && IsDigit(text[i]); ++i, ++count) {
            nonZero = nonZero || text[i] != '0';
            digits.Add(text[i] - '0');
        }
        return count;
    };
    readDigits();
    std::int64_t decimals = 0;
    if (i < n && text[i] == '.') {
        ++i;
        decimals = readDigits();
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
    Extended v
            = nonZero ? detail::ScaleByPowerOfTen(digits.Value(), exponent - decimals) : Extended();
    if (negative)
        v = -v;
    return ParseResult{StoreDouble(v), 0};
}

namespace {

std::string PadLeft(std::string text, int width)
{
    if (static_cast<int>(text.size()) < width)
        text = std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
    return text;
}

// Adds one unit at the last place of a string of decimal digits; returns true
// when the carry ran out of the first digit (the string grew by one).
bool IncrementDigits(std::string &digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    digits = '1' + digits;
    return true;
}

// A, the decimal number that stands for the value: N * 10^exponent, where N is
// x * 10^17 rounded to extended and then to an integer, ties to even.
struct DecimalDigits
{
    std::string digits; // N in decimal, no leading zeros ("0" for zero)
    int exponent; // the power of ten of N's last digit
};

DecimalDigits Digits17(Extended x, int k)
{
    const Extended scaled = x * detail::kPow10Units[17];
    return {std::to_string(scaled.RoundToUInt64()), k - 17};
}

std::string Scientific(bool negative, Extended a, int width)
{
    const int significant = std::clamp(width - 8, 2, 18);
    std::string kept(static_cast<std::size_t>(significant), '0');
    int exponent = 0;
    if (!a.IsZero()) {
        const detail::Normalised norm = detail::Normalise(a);
        const DecimalDigits d = Digits17(norm.x, norm.k);
        exponent = d.exponent + static_cast<int>(d.digits.size()) - 1;
        kept = d.digits.substr(0, static_cast<std::size_t>(significant));
        kept.resize(static_cast<std::size_t>(significant), '0');
        if (d.digits.size() > kept.size() && d.digits[kept.size()] >= '5'
            && IncrementDigits(kept)) {
            kept.pop_back();
            ++exponent;
        }
    }
    std::string text;
    text += negative ? '-' : ' ';
    text += kept[0];
    text += '.';
    text.append(kept, 1);
    text += 'E';
    text += exponent < 0 ? '-' : '+';
    std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
    text.append(magnitude.size() < 4 ? 4 - magnitude.size() : 0, '0');
    text += magnitude;
    return PadLeft(std::move(text), width);
}

} // namespace

std::string FormatFixed(double value, int width, int decimals)
{
    width = std::clamp(width, 0, 255);
    decimals = std::min(decimals, 216);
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
    DecimalDigits d = Digits17(norm.x, norm.k);

    // Round A half up to `decimals` places, as the integer A * 10^decimals.
    std::string q = std::move(d.digits);
    const int shift = d.exponent + decimals;
    if (shift >= 0) {
        q.append(static_cast<std::size_t>(shift), '0');
    } else {
        const auto drop = static_cast<std::size_t>(-shift);
        if (drop > q.size()) {
            q.assign(1, '0');
        } else {
            const bool up = q[q.size() - drop] >= '5';
            q.resize(q.size() - drop);
            if (q.empty())
                q.assign(1, '0');
            if (up)
                IncrementDigits(q);
        }
    }
    const std::size_t firstNonZero = std::min(q.find_first_not_of('0'), q.size() - 1);
    q.erase(0, firstNonZero);
    const auto places = static_cast<std::size_t>(decimals);
    if (q.size() <= places)
        q = std::string(places + 1 - q.size(), '0') + q;

    std::string text;
    if (negative)
        text += '-';
    text.append(q, 0, q.size() - places);
    if (places > 0) {
        text += '.';
        text.append(q, q.size() - places, places);
    }
    return PadLeft(std::move(text), width);
}

} // namespace QUENVARO_ARITHMETIC
} // namespace quenvaro

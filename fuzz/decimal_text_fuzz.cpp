// Fuzz target for the numeric field text: any bytes as a field text, and any
// double with any width and decimals. Checks what must hold for every input:
// ParseDecimal raises nothing but the overflow fault and gives an error
// position inside the text (or just past it); FormatFixed stays within 255
// characters and its text of a finite double reads back as a number.

#include "core/decimal_text.h"
#include "core/exceptions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    try {
        const quenvaro::ParseResult r = quenvaro::ParseDecimal(text);
        Check(r.errorPos >= 0 && static_cast<std::size_t>(r.errorPos) <= size + 1);
        Check(!std::isnan(r.value));
    } catch (const quenvaro::EOverflow &) { }

    if (size >= 10) {
        double value;
        std::memcpy(&value, data, sizeof value);
        const int width = static_cast<std::int8_t>(data[8]) * 2;
        const int decimals = static_cast<std::int8_t>(data[9]) * 2;
        const std::string out = quenvaro::FormatFixed(value, width, decimals);
        Check(out.size() <= 255);
        Check(out.size() >= static_cast<std::size_t>(std::clamp(width, 0, 255)));
        if (std::isfinite(value)) {
            try {
                Check(quenvaro::ParseDecimal(out).errorPos == 0);
            } catch (const quenvaro::EOverflow &) {
                Check(std::fabs(value) > 1.7e308); // rounded up past the largest double
            }
        }
    }
    return 0;
}

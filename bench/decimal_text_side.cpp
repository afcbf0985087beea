// Compiled once against each build of the core; QUENVARO_TEXT_SIDE names the
// variable that this build defines.
#include "decimal_text_side.h"

#include "core/decimal_text.h"

#include <benchmark/benchmark.h>

namespace {

void ParseAll(const std::vector<std::string> &texts)
{
    for (const std::string &t : texts)
        benchmark::DoNotOptimize(quenvaro::ParseDecimal(t));
}

void FormatAll(const std::vector<double> &values, int width, int decimals)
{
    for (double v : values)
        benchmark::DoNotOptimize(quenvaro::FormatFixed(v, width, decimals));
}

} // namespace

extern const DecimalTextSide QUENVARO_TEXT_SIDE = {ParseAll, FormatAll};

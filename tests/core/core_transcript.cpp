// What one build of the core makes of the differential tests' seeded input,
// one line per case: the texts read, the values written, the figures. Built
// for WebAssembly (run under node) and for this machine's x87 unit, the two
// transcripts must be the same, byte for byte: the page computes as the
// desktop program does. QUENVARO_DIFFERENTIAL_PAIRS and _SEED as for the
// differential tests; QUENVARO_TRANSCRIPT_SIDE names the core_side variable
// this program links.

#include "core_side.h"
#include "differential_settings.h"
#include "differential_source.h"

#include <array>
#include <cstdio>
#include <string>

extern const CoreSide QUENVARO_TRANSCRIPT_SIDE;

namespace {

void Line(char kind, const std::string &text)
{
    std::fputc(kind, stdout);
    std::fputc(' ', stdout);
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
}

} // namespace

int main()
{
    const CoreSide &side = QUENVARO_TRANSCRIPT_SIDE;
    Source texts(kSeed);
    for (std::uint64_t i = 0; i < kPairs / 5; ++i)
        Line('P', side.parse(texts.Text()));
    Source values(kSeed + 1);
    for (std::uint64_t i = 0; i < kPairs / 5; ++i) {
        const double value = values.Value();
        const int width = static_cast<int>(values.Below(14));
        const int decimals = values.Below(20) == 0 ? static_cast<int>(values.Below(230))
                                                   : static_cast<int>(values.Below(12)) - 1;
        Line('F', side.format(value, width, decimals));
    }
    Source figures(kSeed + 2);
    for (std::uint64_t i = 0; i < kPairs / 20; ++i) {
        std::array<double, 5> in{};
        for (double &v : in)
            v = figures.Value();
        Line('G', side.figures(in));
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

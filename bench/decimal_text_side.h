#pragma once

#include <string>
#include <vector>

// ParseDecimal and FormatFixed of one build of the core, each over a whole
// corpus, so that the benchmark can hold the x87 and the portable build side
// by side without a call through a pointer per item.
struct DecimalTextSide
{
    void (*parseAll)(const std::vector<std::string> &texts);
    void (*formatAll)(const std::vector<double> &values, int width, int decimals);
};

extern const DecimalTextSide kX87Text;
extern const DecimalTextSide kPortableText;

#pragma once

#include <cstdint>
#include <cstdlib>

// How much the differential tests compare, and from which seed:
//   QUENVARO_DIFFERENTIAL_PAIRS  operand pairs per operation (1,000,000 by
//                                default; 100,000,000 for a long run)
//   QUENVARO_DIFFERENTIAL_SEED   another seed than the fixed one
inline std::uint64_t DifferentialSetting(const char *name, std::uint64_t fallback)
{
    const char *text = std::getenv(name);
    return text != nullptr ? std::strtoull(text, nullptr, 10) : fallback;
}

inline const std::uint64_t kPairs = DifferentialSetting("QUENVARO_DIFFERENTIAL_PAIRS", 1'000'000);
inline const std::uint64_t kSeed = DifferentialSetting("QUENVARO_DIFFERENTIAL_SEED", 20261216);

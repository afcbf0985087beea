#pragma once

#include "extended_portable.h"
#include "extended_x87.h"

// Every figure is specified in the 80-bit extended format. Where `long double`
// is that format the x87 unit computes it; elsewhere, or when the build asks
// for it (QUENVARO_PORTABLE_EXTENDED), integer code does, with the same bits.
// The core's functions sit in an inline namespace named after the arithmetic,
// so that a test can link the core built both ways and compare them.
#if QUENVARO_PORTABLE_EXTENDED || !QUENVARO_HAS_X87_EXTENDED
#define QUENVARO_ARITHMETIC portable
#else
#define QUENVARO_ARITHMETIC x87
#endif

namespace quenvaro {
inline namespace QUENVARO_ARITHMETIC {

#if QUENVARO_PORTABLE_EXTENDED || !QUENVARO_HAS_X87_EXTENDED
using Extended = PortableExtended;
#else
using Extended = X87Extended;
#endif

} // namespace QUENVARO_ARITHMETIC
} // namespace quenvaro

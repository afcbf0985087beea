#pragma once

#include <bit>

namespace quenvaro {

// std::bit_cast where the standard library has it; the compiler's own
// otherwise (the WebAssembly toolchain's library lacks it).
template<typename To, typename From>
constexpr To BitCast(const From &from) noexcept
{
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

} // namespace quenvaro

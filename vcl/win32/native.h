#pragma once

// The Windows headers, for the backend's own sources only.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>
#include <windowsx.h>

#include <string_view>

namespace vcl {

// The system's wide text and the shared rules' UTF-16 text are the same code
// units on Windows, under two character types: viewed as each other, not copied.
static_assert(sizeof(wchar_t) == sizeof(char16_t));
inline std::u16string_view AsUtf16(std::wstring_view text)
{
    return {reinterpret_cast<const char16_t *>(text.data()), text.size()};
}
inline std::wstring_view AsWide(std::u16string_view text)
{
    return {reinterpret_cast<const wchar_t *>(text.data()), text.size()};
}

} // namespace vcl

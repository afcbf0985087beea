#pragma once

#include "vcl/win32/native.h"

#include <string>

namespace vcl {

// The answer to a screen reader's WM_GETOBJECT for a control's client area:
// the system's own accessible object of the window, with the name and
// description the program gives it (an empty one leaves the system's). The
// system's accessibility libraries are loaded on the first request, so a
// start without a screen reader never loads them. 0 when they cannot be had:
// the system then answers as for any window.
// An editable text answers as one, its value the window's text.
LRESULT AccessibleObject(HWND window, WPARAM wParam, const std::wstring &name,
                         const std::wstring &description, bool editableText = false);

} // namespace vcl

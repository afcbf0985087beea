#pragma once

// The form of the platform layer, from the backend this build draws with.
#if defined(QUENVARO_VCL_WIN32)
#include "vcl/win32/form.h"
#else
#include "vcl/qt/form.h"
#endif

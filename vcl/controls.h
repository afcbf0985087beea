#pragma once

// The controls of the platform layer, from the backend this build draws with.
#if defined(QUENVARO_VCL_WIN32)
#include "vcl/win32/controls.h"
#else
#include "vcl/qt/controls.h"
#endif

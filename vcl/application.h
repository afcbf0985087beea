#pragma once

// The application object, the message box and the error box, from the backend this build draws
// with.
#if defined(QUENVARO_VCL_WIN32)
#include "vcl/win32/application.h"
#else
#include "vcl/qt/application.h"
#endif

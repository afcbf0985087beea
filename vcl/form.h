#pragma once

// The form of the platform layer, from the backend this build draws with,
// checked against the face (vcl/face.h).
#include "vcl/controls.h"
#if defined(QUENVARO_VCL_WIN32)
#include "vcl/win32/form.h"
#elif defined(QUENVARO_VCL_WEB)
#include "vcl/web/form.h"
#else
#include "vcl/qt/form.h"
#endif

static_assert(vcl::face::Form<vcl::TForm, vcl::TWinControl>);

#pragma once

// The application object, the message box and the error box, from the
// backend this build draws with, checked against the face (vcl/face.h).
#include "vcl/form.h"
#if defined(QUENVARO_VCL_WIN32)
#include "vcl/win32/application.h"
#elif defined(QUENVARO_VCL_WEB)
#include "vcl/web/application.h"
#else
#include "vcl/qt/application.h"
#endif

// Requirement expressions laid out by hand.
// clang-format off
static_assert(vcl::face::Application<vcl::TApplication, vcl::TForm>);
static_assert(requires(std::string_view text, int argc, char **argv) {
    vcl::ShowMessage(text);
    { vcl::RunProgram(argc, argv, [] { }) } -> std::same_as<int>;
    vcl::Guarded([] { });
});
// clang-format on

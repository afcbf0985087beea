#pragma once

// The controls of the platform layer, from the backend this build draws with,
// checked against the face (vcl/face.h).
#include "vcl/face.h"
#if defined(QUENVARO_VCL_WIN32)
#include "vcl/win32/controls.h"
#elif defined(QUENVARO_VCL_WEB)
#include "vcl/web/controls.h"
#else
#include "vcl/qt/controls.h"
#endif

// Requirement expressions laid out by hand.
// clang-format off
static_assert(vcl::face::Label<vcl::TLabel>);
static_assert(vcl::face::Edit<vcl::TEdit>);
static_assert(vcl::face::LabeledEdit<vcl::TLabeledEdit>);
static_assert(vcl::face::Button<vcl::TButton>);
static_assert(vcl::face::CheckBox<vcl::TCheckBox>);
static_assert(vcl::face::RadioButton<vcl::TRadioButton>);
static_assert(vcl::face::GroupBox<vcl::TGroupBox>);
static_assert(requires(vcl::TWinControl *control, std::string_view text) {
    { vcl::CanFocus(control) } -> std::same_as<bool>;
    vcl::SetFocusTo(control);
    vcl::SetControlEnabled(control, true);
    vcl::SetAccessibleText(control, text, text);
    vcl::CopyToClipboard(text);
});
// clang-format on

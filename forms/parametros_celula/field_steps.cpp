/*
 * Gives the form's handlers their common steps: testing for empty fields, enabling controls,
 * reading numbers and writing results.
 */
#include "field_steps.h"

#include "core/decimal_text.h"
#include "vcl/application.h"

namespace field_steps {

bool AnyEmpty(std::span<vcl::TEdit *const> fields)
{
    for (const vcl::TEdit *field : fields)
        if (field->TextIsEmpty())
            return true;
    return false;
}

void SetAllEnabled(std::initializer_list<vcl::TWinControl *> controls, bool enabled)
{
    for (vcl::TWinControl *control : controls)
        vcl::SetControlEnabled(control, enabled);
}

std::optional<double> ReadOrComplain(vcl::TEdit *field, const char *message)
{
    const quenvaro::ParseResult r = quenvaro::ParseDecimal(field->Text());
    // An errorPos of 0 means the whole text was read; r.value is used only then.
    if (r.errorPos == 0)
        return r.value;
    vcl::ShowMessage(message);
    field->SetFocus();
    return std::nullopt;
}

void Write(vcl::TEdit *field, double value, int decimals)
{
    // Width 6 pads short numbers on the left: 0.75 gets two leading blanks.
    field->SetText(quenvaro::FormatFixed(value, 6, decimals));
}

} // namespace field_steps

#include "field_steps.h"

#include "core/decimal_text.h"
#include "vcl/application.h"

namespace field_steps {

bool AnyEmpty(std::initializer_list<const vcl::TEdit *> fields)
{
    for (const vcl::TEdit *field : fields)
        if (field->TextIsEmpty())
            return true;
    return false;
}

std::optional<double> ReadOrComplain(vcl::TEdit *field, const char *message)
{
    const quenvaro::ParseResult r = quenvaro::ParseDecimal(field->Text());
    if (r.errorPos == 0)
        return r.value;
    vcl::ShowMessage(message);
    field->SetFocus();
    return std::nullopt;
}

void Write(vcl::TEdit *field, double value, int decimals)
{
    field->SetText(quenvaro::FormatFixed(value, 6, decimals));
}

} // namespace field_steps

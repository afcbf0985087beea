#pragma once

#include "vcl/controls.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <span>

// The steps every handler takes around the numbers in its fields.
namespace field_steps {

// True when the text of any of the fields has length 0 (blanks are not empty).
bool AnyEmpty(std::span<vcl::TEdit *const> fields);
inline bool AnyEmpty(std::initializer_list<vcl::TEdit *> fields)
{
    return AnyEmpty(std::span(fields.begin(), fields.size()));
}

// Sets the enabled flag of controls of any kind, in the order given.
void SetAllEnabled(std::initializer_list<vcl::TWinControl *> controls, bool enabled);

// The field's number, or, when its text is not a number, the message box with
// `message`, the focus in the field and no value. A value beyond the double
// range raises the overflow fault instead.
std::optional<double> ReadOrComplain(vcl::TEdit *field, const char *message);

// The numbers of several fields read in order; at the first that is not a
// number, the message box with `message`, the focus in that field, and no
// values (the later fields are not read).
template<std::size_t N>
std::optional<std::array<double, N>> ReadEachOrComplain(const std::array<vcl::TEdit *, N> &fields,
                                                        const char *message)
{
    std::array<double, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::optional<double> value = ReadOrComplain(fields[i], message);
        if (!value)
            return std::nullopt;
        values[i] = *value;
    }
    return values;
}

// Writes a result at width 6 with `decimals` decimals.
void Write(vcl::TEdit *field, double value, int decimals = 2);

} // namespace field_steps

// The two unit tools: the temperature converter and the surface calculator
// and converter. Each has a section switch, three unit selectors whose field
// is the known one, and its buttons.

#include "core/decimal_text.h"
#include "core/unit_conversions.h"
#include "field_steps.h"
#include "parametros_celula.h"
#include "vcl/application.h"

using namespace field_steps;

namespace {

// What ConvertFrom needs for one unit. The fields are paired with the results by position, so
// first and second must follow the order in which convert returns them: cm² and then m² for
// SurfaceFromSquareMillimetres.
struct Conversion
{
    quenvaro::TwoResults (*convert)(double);
    TEdit *first;
    int firstDecimals;
    TEdit *second;
    int secondDecimals;
};

// Reads the known field and writes both results, computed before either is
// written, so a fault changes no field.
void ConvertFrom(TEdit *known, const char *missing, const char *unreadable, const Conversion &c)
{
    // Tested before parsing, so that a blank field gets the prompt for a missing value and not the
    // one for an unreadable number.
    if (AnyEmpty({known})) {
        vcl::ShowMessage(missing);
        known->SetFocus();
        return;
    }
    // No value means the text did not read as a number; the handler ends with both result fields
    // as they were.
    const auto value = ReadOrComplain(known, unreadable);
    if (!value)
        return;
    const quenvaro::TwoResults r = c.convert(*value);
    Write(c.first, r.first, c.firstDecimals);
    Write(c.second, r.second, c.secondDecimals);
}

// A unit selector's field becomes the known one: enabled and focused, then
// the two others disabled. No text changes.
void SelectUnitField(TEdit *own, TEdit *other1, TEdit *other2)
{
    // Enabling comes first because the VCL gives no focus to a disabled control. The others are
    // disabled last, once the focus has moved off them; disabling the focused control would leave
    // the window without a focus.
    own->SetEnabled(true);
    own->SetFocus();
    other1->SetEnabled(false);
    other2->SetEnabled(false);
}

// Shared by the three temperature units, so the wording names none. The surface converter shares
// its unreadable text but names the unit when the value is missing.
constexpr const char kTemperatureMissing[] = "Introduzca el valor de temperatura conocido";
constexpr const char kTemperatureUnreadable[] = "Introduzca un valor de temperatura válido";
constexpr const char kSurfaceUnreadable[] = "Introduzca un valor de superficie válido";

} // namespace

void TF_parametrosCelula::Cb_temperaturasClick(TObject *)
{
    if (Cb_temperaturas->Checked()) {
        SetAllEnabled({L_kelvin, L_centigrados, L_farenheit, B_convertir, RB_centigrados, RB_kelvin,
                       RB_farenheit},
                      true);
        // Each switch-on starts from Celsius as the known unit, whatever was selected before the
        // section was switched off.
        RB_centigrados->SetChecked(true);
        E_centigrados->SetEnabled(true);
        E_centigrados->SetFocus();
    } else {
        // The three fields are disabled together because any one of them may be the enabled known
        // field.
        SetAllEnabled({E_centigrados, E_farenheit, E_kelvin, L_kelvin, L_centigrados, L_farenheit,
                       B_convertir},
                      false);
        for (TEdit *field : {E_centigrados, E_farenheit, E_kelvin})
            field->SetText("");
        for (TRadioButton *unit : {RB_centigrados, RB_kelvin, RB_farenheit})
            unit->SetEnabled(false);
        // With no unit selected, the three tests in B_convertirClick fail and a conversion does
        // nothing.
        for (TRadioButton *unit : {RB_centigrados, RB_kelvin, RB_farenheit})
            unit->SetChecked(false);
    }
}

void TF_parametrosCelula::RB_centigradosClick(TObject *)
{
    SelectUnitField(E_centigrados, E_kelvin, E_farenheit);
}

void TF_parametrosCelula::RB_kelvinClick(TObject *)
{
    SelectUnitField(E_kelvin, E_centigrados, E_farenheit);
}

void TF_parametrosCelula::RB_farenheitClick(TObject *)
{
    SelectUnitField(E_farenheit, E_kelvin, E_centigrados);
}

void TF_parametrosCelula::B_convertirClick(TObject *)
{
    // Radio buttons of one group exclude each other, so at most one of the three conversions runs.
    if (RB_centigrados->Checked())
        ConvertFrom(E_centigrados, kTemperatureMissing, kTemperatureUnreadable,
                    {quenvaro::TemperatureFromCelsius, E_kelvin, 2, E_farenheit, 2});
    if (RB_kelvin->Checked())
        ConvertFrom(E_kelvin, kTemperatureMissing, kTemperatureUnreadable,
                    {quenvaro::TemperatureFromKelvin, E_centigrados, 2, E_farenheit, 2});
    if (RB_farenheit->Checked())
        ConvertFrom(E_farenheit, kTemperatureMissing, kTemperatureUnreadable,
                    {quenvaro::TemperatureFromFahrenheit, E_centigrados, 2, E_kelvin, 2});
}

void TF_parametrosCelula::CB_superficieClick(TObject *)
{
    const bool on = CB_superficie->Checked();
    // E_m2, E_cm2 and E_mm2 are missing from this list on purpose of the selectors:
    // SelectUnitField decides which of them is enabled.
    SetAllEnabled({B_convertirSuperficie, B_calcularSuperficie, LE_largo, LE_ancho, L_m2, L_cm2,
                   L_mm2, RB_m2, RB_Cm2, RB_mm2},
                  on);
    if (on) {
        // Nothing here enables E_m2 directly; that is the work of RB_m2Click, which the VCL runs
        // when the button becomes checked. It also moves the focus to E_m2, so the focus on
        // LE_largo must be set afterwards.
        RB_m2->SetChecked(true);
        LE_largo->SetFocus();
    } else {
        // The unit field the last selector enabled stays enabled.
        for (TRadioButton *unit : {RB_m2, RB_Cm2, RB_mm2})
            unit->SetChecked(false);
        // The casts give the braced list a single element type, without which the loop does not
        // compile.
        for (TEdit *field :
             {static_cast<TEdit *>(LE_largo), static_cast<TEdit *>(LE_ancho), E_m2, E_cm2, E_mm2})
            field->SetText("");
    }
}

void TF_parametrosCelula::RB_m2Click(TObject *)
{
    SelectUnitField(E_m2, E_cm2, E_mm2);
}

void TF_parametrosCelula::RB_Cm2Click(TObject *)
{
    SelectUnitField(E_cm2, E_m2, E_mm2);
}

void TF_parametrosCelula::RB_mm2Click(TObject *)
{
    SelectUnitField(E_mm2, E_m2, E_cm2);
}

void TF_parametrosCelula::B_calcularSuperficieClick(TObject *)
{
    // A missing side ends the click without a message; the focus goes to LE_largo whichever side
    // is empty.
    if (AnyEmpty({LE_largo, LE_ancho})) {
        LE_largo->SetFocus();
        return;
    }
    // Both sides are parsed before either is checked, so two bad sides give one message. An
    // errorPos of 0 means the whole text was read as a number.
    const quenvaro::ParseResult length = quenvaro::ParseDecimal(LE_largo->Text());
    const quenvaro::ParseResult width = quenvaro::ParseDecimal(LE_ancho->Text());
    if (length.errorPos != 0 || width.errorPos != 0) {
        vcl::ShowMessage("Introduzca valores adecuados");
        LE_largo->SetFocus();
        return;
    }
    // Sides 2 and 3.5 give 7, which lands in E_cm2 under RB_Cm2; the other two fields keep their
    // texts until a conversion.
    const double area = quenvaro::AreaFromSides(length.value, width.value);
    // No conversion: the product goes to the field of the selected unit.
    if (RB_m2->Checked())
        Write(E_m2, area);
    if (RB_Cm2->Checked())
        Write(E_cm2, area);
    if (RB_mm2->Checked())
        Write(E_mm2, area);
}

void TF_parametrosCelula::B_convertirSuperficieClick(TObject *)
{
    if (RB_m2->Checked())
        ConvertFrom(E_m2, "Introduzca el valor de superficie en metros cuadrados",
                    kSurfaceUnreadable, {quenvaro::SurfaceFromSquareMetres, E_cm2, 2, E_mm2, 2});
    if (RB_Cm2->Checked())
        ConvertFrom(E_cm2, "Introduzca el valor de superficie en centímetros cuadrados",
                    kSurfaceUnreadable,
                    {quenvaro::SurfaceFromSquareCentimetres, E_m2, 6, E_mm2, 2});
    // Small results need more decimals: 1 mm² is 0.000001 m², which two decimals would show as
    // 0.00 and eight show as 0.00000100.
    if (RB_mm2->Checked())
        ConvertFrom(E_mm2, "Introduzca el valor de superficie en milímetros cuadrados",
                    kSurfaceUnreadable,
                    {quenvaro::SurfaceFromSquareMillimetres, E_cm2, 6, E_m2, 8});
}

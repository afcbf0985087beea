// The module calculator: its section switch, the clear button, and the two
// calculations, at standard test conditions and under an irradiance G.

#include "core/decimal_text.h"
#include "core/module_formulas.h"
#include "field_steps.h"
#include "parametros_celula.h"
#include "vcl/application.h"

#include <algorithm>
#include <string>
#include <utility>

using namespace field_steps;

namespace {
constexpr const char kMissing[] = "Introduzca los datos necesarios";
constexpr const char kUnreadable[] = "Introduzca datos válidos";

// What both calculations do before computing: with any field empty, the
// message box and the caret in Isc, whichever field it was; then each field
// read in order, the first unreadable one named and focused. No values when
// the user has something to mend.
std::optional<std::array<double, 5>> ReadInputs(const std::array<TEdit *, 5> &fields, TEdit *isc)
{
    if (AnyEmpty(fields)) {
        vcl::ShowMessage(kMissing);
        isc->SetFocus();
        return std::nullopt;
    }
    return ReadEachOrComplain(fields, kUnreadable);
}
} // namespace

std::string TF_parametrosCelula::ModuleResultsText() const
{
    const std::pair<const TLabel *, const TEdit *> results[] = {
            {F_factorforma, E_FF}, {L_tempCelula, E_Tc},
            {L_areaCelula, E_Ac},  {L_pm, E_Pm},
            {L_Rm, E_Rm},          {L_TCelula2, E_Tc2},
            {L_Voc2, E_Voc2},      {L_Isc2, E_Isc2},
            {L_pmp2, E_pmp2},      {L_eficiencia2, E_eficiencia2},
    };
    // One line per result, "label<TAB>value", for a spreadsheet: the value
    // without the blanks that right-align it in its field.
    std::string text;
    for (const auto &[label, field] : results) {
        const std::string value = field->Text(); // digits, signs and blanks: ASCII
        const std::size_t start = std::min(value.find_first_not_of(' '), value.size());
        text += label->Caption() + '\t' + value.substr(start) + '\n';
    }
    return text;
}

void TF_parametrosCelula::CB_datosCelulaClick(TObject *)
{
    if (CB_datosCelula->Checked()) {
        E_Isc->SetEnabled(true);
        E_Isc->SetFocus();
        B_calcular->SetEnabled(true);
        B_limpiar->SetEnabled(true);
    } else {
        E_Isc->SetEnabled(false);
        B_calcular->SetEnabled(false);
        B_calcular2->SetEnabled(false);
        B_limpiar->SetEnabled(false);
    }
    for (TEdit *field : {E_Voc, E_eficiencia, E_Vm, E_Im, E_Ta, E_irradiancia, E_TONC})
        field->SetEnabled(E_Isc->Enabled());
}

void TF_parametrosCelula::B_limpiarClick(TObject *)
{
    for (TEdit *field :
         {E_Isc, E_Voc, E_eficiencia, E_Pm, E_FF, E_Tc, E_Vm, E_Im, E_Ta, E_irradiancia, E_Ac,
          E_TONC, E_Rm, E_Tc2, E_Voc2, E_Isc2, E_eficiencia2, E_pmp2})
        field->SetText("");
    B_calcular2->SetEnabled(false);
}

void TF_parametrosCelula::B_calcularClick(TObject *)
{
    const auto values = ReadInputs({E_Vm, E_Im, E_Voc, E_Isc, E_eficiencia}, E_Isc);
    if (!values)
        return;
    const auto [vm, im, voc, isc, efficiency] = *values;

    const quenvaro::StcFigures f = quenvaro::ComputeStcFigures(vm, im, voc, isc, efficiency);
    Write(E_FF, f.ff);
    Write(E_Pm, f.pm);
    Write(E_Rm, f.rm);
    Write(E_Ac, f.ac);
    E_Tc->SetText("298");
    B_calcular2->SetEnabled(true);
}

void TF_parametrosCelula::B_calcular2Click(TObject *)
{
    const auto values = ReadInputs({E_Ta, E_TONC, E_irradiancia, E_Voc, E_Isc}, E_Isc);
    if (!values)
        return;
    const auto [ta, tonc, g, voc, isc] = *values;

    // Each figure is written as soon as it is known: a fault leaves the
    // earlier ones on screen.
    const double tc2 = quenvaro::CellTemperatureUnderG(tonc, g, ta);
    Write(E_Tc2, tc2);
    const double voc2 = quenvaro::OpenCircuitVoltageUnderG(voc, tc2);
    Write(E_Voc2, voc2);
    const double isc2 = quenvaro::ShortCircuitCurrentUnderG(g, isc);
    Write(E_Isc2, isc2);
    // The fill factor and the area as the STC calculation displayed them.
    const double ff = quenvaro::ParseDecimal(E_FF->Text()).value;
    const double pm2 = quenvaro::MaximumPowerUnderG(isc2, voc2, ff);
    Write(E_pmp2, pm2);
    const double ac = quenvaro::ParseDecimal(E_Ac->Text()).value;
    Write(E_eficiencia2, quenvaro::EfficiencyUnderG(pm2, g, ac));
}

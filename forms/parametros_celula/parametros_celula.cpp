/*
 * Builds the calculator window from two constant tables instead of hand-written set-up code for
 * each control. The constructor sets the window's own properties, then CreateControls walks the
 * first table, creates each control and stores it in the window field that the click handlers use.
 * A second pass walks the other table and gives screen readers a name and description for the
 * controls it lists. Pointers to members link the two tables: the same value says which field to
 * fill and finds a control's caption. Row order matters, because a group box has to exist before
 * the controls placed in it.
 */
#include "parametros_celula.h"

#include "vcl/rules.h"

#include <string>
#include <string_view>
#include <variant>

// Null until it is assigned. The constructor below does not set it, so the existence of a window
// object does not by itself make this pointer usable.
TF_parametrosCelula *F_parametrosCelula = nullptr;

namespace {

using TF = TF_parametrosCelula;
using Handler = void (TF::*)(TObject *);
using Member = std::variant<TGroupBox * TF::*, TLabel * TF::*, TEdit * TF::*, TLabeledEdit * TF::*,
                            TButton * TF::*, TCheckBox * TF::*, TRadioButton * TF::*>;

// One control of the window: kind (by its field), parent, place and size in
// pixels relative to the parent, caption (a labelled edit's is its label's),
// font height in pixels (Arial bold; 0 where no text is shown), tab order
// among its siblings (-1 for labels), enabled at start, click handler.
struct ControlRow
{
    // Does two jobs: the alternative held selects the class that CreateControls constructs, and
    // the value is the key CaptionOf searches for. A field must therefore appear in one row only;
    // a second row would overwrite the stored pointer, while lookups would still return the first
    // row's caption.
    Member member;
    // Filled by the CONTROL macro from the field's identifier and handed to SetName.
    const char *name;
    // A pointer to member rather than to an object, because the table exists independently of any
    // window; it is resolved against the window being built.
    TGroupBox *TF::*parent; // nullptr: the window
    // Moving a group box moves its content with it. E_Isc at 19, 35 inside GB_SCT at 376, 16 lies
    // at 395, 51 in the window.
    int left, top, width, height;
    // An ampersand marks the following character as the access letter, so "C&ONVERTIR" answers to
    // O.
    const char *caption;
    int textHeight;
    // Restarts at 0 within each parent and is independent of row order: E_Voc is created before
    // E_Isc, yet E_Isc has 0 and E_Voc has 1.
    int tabOrder;
    // Input fields start disabled and wait for their section's switch, which starts enabled. For
    // the module section, CB_datosCelulaClick does the enabling; it leaves the result fields
    // alone, so they stay disabled.
    bool enabled;
    // Null leaves the control without a click action. A handler given to a kind of control that
    // has no OnClick would be dropped silently, see CreateControls.
    Handler onClick;
};

// Expands to the first two initialisers of a row, so CONTROL(E_Isc) gives &TF::E_Isc, "E_Isc" and
// the name cannot drift from the field.
#define CONTROL(field) &TF::field, #field

// In creation order: the order decides which control an access letter reaches.
const ControlRow kControls[] = {
        // clang-format off
    {CONTROL(GB_SCT), nullptr, 376, 16, 329, 217, " STANDAR CONDITIONS TEST", 11, 0, true, nullptr},
    {CONTROL(L_Isc), &TF::GB_SCT, 106, 36, 198, 16, "(Isc) Intensidad de cortocircuito", 13, -1, true, nullptr},
    {CONTROL(L_Voc), &TF::GB_SCT, 106, 67, 206, 16, "(Voc) Tensión de circuito abierto", 13, -1, true, nullptr},
    {CONTROL(L_Vm), &TF::GB_SCT, 106, 94, 116, 16, "(Vm) Tensión PMP", 13, -1, true, nullptr},
    {CONTROL(l_Im), &TF::GB_SCT, 106, 122, 131, 16, "(Im) Intensidad  PMP", 13, -1, true, nullptr},
    {CONTROL(L_eficiencia), &TF::GB_SCT, 106, 153, 84, 16, "Eficiencia (%)", 13, -1, true, nullptr},
    {CONTROL(Label4), &TF::GB_SCT, 106, 179, 211, 16, "(TONC) Tª operación nominal (ºK)", 13, -1, true, nullptr},
    {CONTROL(E_Voc), &TF::GB_SCT, 19, 64, 81, 22, "", 11, 1, false, nullptr},
    {CONTROL(E_Isc), &TF::GB_SCT, 19, 35, 81, 22, "", 11, 0, false, nullptr},
    {CONTROL(E_Vm), &TF::GB_SCT, 19, 94, 81, 22, "", 11, 2, false, nullptr},
    {CONTROL(E_Im), &TF::GB_SCT, 19, 122, 81, 22, "", 11, 3, false, nullptr},
    {CONTROL(E_eficiencia), &TF::GB_SCT, 19, 150, 81, 22, "", 11, 4, false, nullptr},
    {CONTROL(E_TONC), &TF::GB_SCT, 19, 178, 81, 22, "", 11, 5, false, nullptr},

    {CONTROL(GB_datosCelula), nullptr, 24, 16, 329, 217, " DATOS DEL MÓDULO PARA STC", 11, 1, true, nullptr},
    {CONTROL(F_factorforma), &TF::GB_datosCelula, 104, 35, 129, 16, "(FF) Factor de forma", 13, -1, true, nullptr},
    {CONTROL(L_tempCelula), &TF::GB_datosCelula, 104, 69, 200, 16, "(Tc) Temperatura de Célula (ºK)", 13, -1, true, nullptr},
    {CONTROL(L_areaCelula), &TF::GB_datosCelula, 104, 107, 89, 16, "(Ac) Área (m2)", 13, -1, true, nullptr},
    {CONTROL(L_pm), &TF::GB_datosCelula, 107, 145, 169, 16, "(Pm) Máxima Potencia (W)", 13, -1, true, nullptr},
    {CONTROL(L_Rm), &TF::GB_datosCelula, 107, 180, 175, 16, "(Rm) Resistencia  para PMP", 13, -1, true, nullptr},
    {CONTROL(E_FF), &TF::GB_datosCelula, 16, 32, 81, 22, "", 11, 0, false, nullptr},
    {CONTROL(E_Tc), &TF::GB_datosCelula, 16, 69, 81, 22, "", 11, 1, false, nullptr},
    {CONTROL(E_Ac), &TF::GB_datosCelula, 16, 106, 81, 22, "", 11, 2, false, nullptr},
    {CONTROL(E_Pm), &TF::GB_datosCelula, 16, 143, 81, 22, "", 11, 3, false, nullptr},
    {CONTROL(E_Rm), &TF::GB_datosCelula, 17, 180, 81, 22, "", 11, 4, false, nullptr},

    {CONTROL(GB_DatosAmbientales), nullptr, 376, 248, 329, 105, " DATOS AMBIENTALES", 11, 2, true, nullptr},
    {CONTROL(L_TempAmbiente), &TF::GB_DatosAmbientales, 104, 67, 212, 16, "(Ta) Temperatura ambiente en ºK", 13, -1, true, nullptr},
    {CONTROL(L_irradiancia), &TF::GB_DatosAmbientales, 104, 34, 151, 16, "(G) Irradiancia en W/m2", 13, -1, true, nullptr},
    {CONTROL(E_Ta), &TF::GB_DatosAmbientales, 16, 64, 81, 22, "", 11, 1, false, nullptr},
    {CONTROL(E_irradiancia), &TF::GB_DatosAmbientales, 16, 31, 81, 22, "", 11, 0, false, nullptr},

    {CONTROL(B_calcular), nullptr, 376, 464, 193, 20, "&CALCULAR DATOS SCT", 11, 3, false, &TF::B_calcularClick},
    {CONTROL(CB_datosCelula), nullptr, 376, 371, 201, 25, "Introducir datos conocidos", 13, 5, true, &TF::CB_datosCelulaClick},
    {CONTROL(B_salir), nullptr, 420, 429, 105, 23, "&SALIR", 13, 6, true, &TF::B_salirClick},

    {CONTROL(GB_temperaturas), nullptr, 584, 416, 121, 145, "TEMPERATURAS", 11, 7, true, nullptr},
    {CONTROL(L_centigrados), &TF::GB_temperaturas, 90, 27, 16, 18, "ºC", 15, -1, false, nullptr},
    {CONTROL(L_kelvin), &TF::GB_temperaturas, 90, 51, 16, 18, "ºK", 15, -1, false, nullptr},
    {CONTROL(L_farenheit), &TF::GB_temperaturas, 90, 75, 14, 18, "ºF", 15, -1, false, nullptr},
    {CONTROL(E_centigrados), &TF::GB_temperaturas, 37, 29, 49, 22, "", 11, 0, false, nullptr},
    {CONTROL(E_kelvin), &TF::GB_temperaturas, 37, 53, 49, 22, "", 11, 1, false, nullptr},
    {CONTROL(E_farenheit), &TF::GB_temperaturas, 37, 77, 49, 22, "", 11, 2, false, nullptr},
    {CONTROL(B_convertir), &TF::GB_temperaturas, 38, 112, 68, 17, "C&ONVERTIR", 11, 3, false, &TF::B_convertirClick},
    {CONTROL(Cb_temperaturas), &TF::GB_temperaturas, 12, 112, 17, 17, "", 0, 4, true, &TF::Cb_temperaturasClick},
    {CONTROL(RB_farenheit), &TF::GB_temperaturas, 17, 79, 16, 17, "", 0, 7, false, &TF::RB_farenheitClick},
    {CONTROL(RB_centigrados), &TF::GB_temperaturas, 17, 31, 16, 17, "", 0, 5, false, &TF::RB_centigradosClick},
    {CONTROL(RB_kelvin), &TF::GB_temperaturas, 17, 55, 16, 17, "", 0, 6, false, &TF::RB_kelvinClick},

    {CONTROL(B_calcular2), nullptr, 376, 496, 193, 20, "C&ALCULAR DATOS IRRADIANCIA G", 11, 4, false, &TF::B_calcular2Click},

    {CONTROL(Gb_conciciones2), nullptr, 24, 247, 329, 194, "DATOS EN CONDICIONES DE IRRADIANCIA \"G\"", 11, 8, true, nullptr},
    {CONTROL(L_Isc2), &TF::Gb_conciciones2, 104, 96, 206, 16, "(Isc2) Intensidad cortocircuito (A)", 13, -1, true, nullptr},
    {CONTROL(L_Voc2), &TF::Gb_conciciones2, 104, 65, 114, 16, "(Voc2) Tensión (V)", 13, -1, true, nullptr},
    {CONTROL(L_TCelula2), &TF::Gb_conciciones2, 104, 33, 118, 16, "(Tc2) Tª Célula (ºK)", 13, -1, true, nullptr},
    {CONTROL(L_pmp2), &TF::Gb_conciciones2, 107, 128, 176, 16, "(Pm2) Máxima Potencia (W)", 13, -1, true, nullptr},
    {CONTROL(L_eficiencia2), &TF::Gb_conciciones2, 108, 160, 129, 16, "Eficiencia con G  (%)", 13, -1, true, nullptr},
    {CONTROL(E_Tc2), &TF::Gb_conciciones2, 16, 30, 81, 22, "", 11, 0, false, nullptr},
    {CONTROL(E_Voc2), &TF::Gb_conciciones2, 16, 62, 81, 22, "", 11, 1, false, nullptr},
    {CONTROL(E_Isc2), &TF::Gb_conciciones2, 16, 94, 81, 22, "", 11, 2, false, nullptr},
    {CONTROL(E_pmp2), &TF::Gb_conciciones2, 16, 126, 81, 22, "", 11, 3, false, nullptr},
    {CONTROL(E_eficiencia2), &TF::Gb_conciciones2, 16, 157, 81, 22, "", 11, 4, false, nullptr},

    {CONTROL(B_limpiar), nullptr, 420, 530, 105, 23, "&LIMPIAR DATOS", 11, 9, false, &TF::B_limpiarClick},

    {CONTROL(GB_superficie), nullptr, 24, 456, 329, 105, "SUPERFICIE", 11, 10, true, nullptr},
    {CONTROL(L_m2), &TF::GB_superficie, 119, 24, 20, 18, "m2", 15, -1, false, nullptr},
    {CONTROL(L_cm2), &TF::GB_superficie, 119, 49, 28, 18, "cm2", 15, -1, false, nullptr},
    {CONTROL(L_mm2), &TF::GB_superficie, 119, 75, 32, 18, "mm2", 15, -1, false, nullptr},
    {CONTROL(E_m2), &TF::GB_superficie, 36, 22, 80, 22, "", 11, 0, false, nullptr},
    {CONTROL(E_cm2), &TF::GB_superficie, 36, 47, 81, 22, "", 11, 1, false, nullptr},
    {CONTROL(E_mm2), &TF::GB_superficie, 36, 73, 81, 22, "", 11, 2, false, nullptr},
    {CONTROL(B_convertirSuperficie), &TF::GB_superficie, 242, 76, 69, 18, "C&onvertir", 11, 3, false, &TF::B_convertirSuperficieClick},
    {CONTROL(CB_superficie), &TF::GB_superficie, 266, 16, 20, 25, "", 0, 4, true, &TF::CB_superficieClick},
    {CONTROL(RB_mm2), &TF::GB_superficie, 16, 75, 16, 17, "", 0, 7, false, &TF::RB_mm2Click},
    {CONTROL(RB_m2), &TF::GB_superficie, 16, 29, 16, 12, "", 0, 5, false, &TF::RB_m2Click},
    {CONTROL(RB_Cm2), &TF::GB_superficie, 16, 49, 16, 17, "", 0, 6, false, &TF::RB_Cm2Click},
    {CONTROL(LE_largo), &TF::GB_superficie, 173, 30, 53, 22, "Largo", 11, 8, false, nullptr},
    {CONTROL(LE_ancho), &TF::GB_superficie, 173, 72, 53, 22, "Ancho", 11, 9, false, nullptr},
    {CONTROL(B_calcularSuperficie), &TF::GB_superficie, 242, 45, 69, 18, "&Superficie", 11, 10, false, &TF::B_calcularSuperficieClick},
        // clang-format on
};

#undef CONTROL

// Stops compilation when a row is added or lost without this number being changed too. It counts
// rows only and would not notice one field listed twice.
static_assert(std::size(kControls) == 72);

// What a screen reader says of the controls that carry no caption of their
// own. The name begins with the text the window shows beside the control, as
// the user reads it (a label's caption, or the frame's for a tool's switch),
// so that whoever says or looks for what they see finds it; where a unit
// selector and its field share one unit label, or a switch its frame's
// caption, a word after it tells them apart. The description gives the long
// form where the shown text is short, and says that a result is only read.
struct AccessibleText
{
    // Must be a field that kControls creates, since its pointer is read after the creation loop.
    Member control;
    // Looked up in kControls, not read from the live control, so a caption changed at run time
    // would not reach the spoken name. The labelled edits name themselves here because their
    // caption is their label's.
    Member shownBy; // the label, labelled edit or group box whose caption is shown beside it
    // Joined with a comma and a blank: RB_kelvin is announced as "ºK", E_kelvin as "ºK,
    // temperatura".
    const char *after; // after the shown text, "" for nothing
    const char *longForm; // "" where the shown text says it all
    // Adds the read-only remark to the description. The rows marked true are the same ten fields
    // that ModuleResultsText copies.
    bool result; // a field the program writes and the user only reads
};

// Row order has no effect here. Buttons and CB_datosCelula are absent because they show a caption
// of their own.
const AccessibleText kAccessibleTexts[] = {
        // clang-format off
    {&TF::E_Isc, &TF::L_Isc, "", "", false},
    {&TF::E_Voc, &TF::L_Voc, "", "", false},
    {&TF::E_Vm, &TF::L_Vm, "", "Tensión en el punto de máxima potencia", false},
    {&TF::E_Im, &TF::l_Im, "", "Intensidad en el punto de máxima potencia", false},
    {&TF::E_eficiencia, &TF::L_eficiencia, "", "", false},
    {&TF::E_TONC, &TF::Label4, "", "Temperatura de operación nominal de la célula", false},
    {&TF::E_irradiancia, &TF::L_irradiancia, "", "", false},
    {&TF::E_Ta, &TF::L_TempAmbiente, "", "", false},
    {&TF::E_FF, &TF::F_factorforma, "", "", true},
    {&TF::E_Tc, &TF::L_tempCelula, "", "", true},
    {&TF::E_Ac, &TF::L_areaCelula, "", "", true},
    {&TF::E_Pm, &TF::L_pm, "", "", true},
    {&TF::E_Rm, &TF::L_Rm, "", "Resistencia para el punto de máxima potencia", true},
    {&TF::E_Tc2, &TF::L_TCelula2, "", "Temperatura de célula con irradiancia G", true},
    {&TF::E_Voc2, &TF::L_Voc2, "", "Tensión de circuito abierto con irradiancia G", true},
    {&TF::E_Isc2, &TF::L_Isc2, "", "Intensidad de cortocircuito con irradiancia G", true},
    {&TF::E_pmp2, &TF::L_pmp2, "", "Máxima potencia con irradiancia G", true},
    {&TF::E_eficiencia2, &TF::L_eficiencia2, "", "", true},
    {&TF::Cb_temperaturas, &TF::GB_temperaturas, "activar", "Activar temperaturas", false},
    {&TF::RB_centigrados, &TF::L_centigrados, "", "Grados Celsius", false},
    {&TF::RB_kelvin, &TF::L_kelvin, "", "Kelvin", false},
    {&TF::RB_farenheit, &TF::L_farenheit, "", "Grados Fahrenheit", false},
    {&TF::E_centigrados, &TF::L_centigrados, "temperatura", "Temperatura en grados Celsius", false},
    {&TF::E_kelvin, &TF::L_kelvin, "temperatura", "Temperatura en kelvin", false},
    {&TF::E_farenheit, &TF::L_farenheit, "temperatura", "Temperatura en grados Fahrenheit", false},
    {&TF::CB_superficie, &TF::GB_superficie, "activar", "Activar superficie", false},
    {&TF::RB_m2, &TF::L_m2, "", "Metros cuadrados", false},
    {&TF::RB_Cm2, &TF::L_cm2, "", "Centímetros cuadrados", false},
    {&TF::RB_mm2, &TF::L_mm2, "", "Milímetros cuadrados", false},
    {&TF::E_m2, &TF::L_m2, "superficie", "Superficie en metros cuadrados", false},
    {&TF::E_cm2, &TF::L_cm2, "superficie", "Superficie en centímetros cuadrados", false},
    {&TF::E_mm2, &TF::L_mm2, "superficie", "Superficie en milímetros cuadrados", false},
    {&TF::LE_largo, &TF::LE_largo, "", "", false},
    {&TF::LE_ancho, &TF::LE_ancho, "", "", false},
        // clang-format on
};

// The text a caption shows, without the blank some frames' captions start
// with.
std::string ShownText(std::string_view caption)
{
    const std::string shown = vcl::rules::ShownCaption(caption);
    const std::size_t first = shown.find_first_not_of(' ');
    // A caption that is empty or all blanks gives npos, and substr(npos) would throw, so that case
    // returns an empty string first.
    return first == std::string::npos ? std::string() : shown.substr(first);
}

// The caption the window's table gives a control.
std::string_view CaptionOf(const Member &member)
{
    // Variants compare equal only when they hold the same alternative and the same pointer, so
    // fields of different control classes cannot be confused.
    for (const ControlRow &row : kControls)
        if (row.member == member)
            return row.caption;
    // A member without a row yields an empty caption, and the control's spoken name would then
    // lack its visible part.
    return {};
}

constexpr vcl::TFont ArialBold(int pixels)
{
    return {"Arial", pixels, true};
}

} // namespace

// The client area leaves a margin around the table's layout: the rightmost frames end at 376 + 329
// = 705 of 726 pixels, the lowest at 456 + 105 = 561 of 574. A control moved or enlarged beyond
// that needs a larger size here. The menu action builds its text when it is chosen, so it copies
// what the result fields hold at that moment.
TF_parametrosCelula::TF_parametrosCelula()
{
    SetName("F_parametrosCelula");
    SetCaption("Quenvaro");
    SetFixedClientSize(726, 574, true);
    CreateControls();
    SetFieldMenuItems({{"Copiar todos los &resultados del módulo", [this] {
                            vcl::CopyToClipboard(ModuleResultsText());
                        }}});
}

// Works in two passes, because the accessible texts need the pointers that the first pass stores.
// Each row goes through std::visit, which compiles the body once per control class; the constexpr
// branches pick the calls that class supports.
void TF_parametrosCelula::CreateControls()
{
    for (const ControlRow &row : kControls) {
        // A group box comes before its content in the table, so it exists here.
        vcl::TWinControl *parent
                = row.parent ? static_cast<vcl::TWinControl *>(this->*row.parent) : this;
        std::visit(
                [&](auto member) {
                    using Control = std::remove_pointer_t<
                            std::remove_reference_t<decltype(this->*member)>>;
                    // The class comes from the field's declared type: a TEdit * member makes this
                    // a new TEdit.
                    auto *control = new Control(parent);
                    // Stored at once, since later rows reach a group box through this field when
                    // they resolve their parent.
                    this->*member = control;
                    control->SetName(row.name);
                    // Height 0 marks the check boxes and radio buttons without text; they keep the
                    // font they were created with.
                    if (row.textHeight > 0)
                        control->SetFont(ArialBold(row.textHeight));
                    control->SetBounds(row.left, row.top, row.width, row.height);
                    const std::string_view caption = row.caption;
                    // The labelled edit is tested first because its caption belongs to its
                    // attached label. A class without SetCaption matches neither branch, and its
                    // row's caption is ignored.
                    if constexpr (std::is_same_v<Control, TLabeledEdit>)
                        control->SetLabelCaption(caption);
                    else if constexpr (requires { control->SetCaption(caption); })
                        control->SetCaption(caption);
                    control->SetEnabled(row.enabled);
                    if constexpr (requires { control->OnClick; }) {
                        // The handler is copied into the closure, which passes the clicked control
                        // as the sender. Rows with a null handler must be skipped, as calling
                        // through a null member pointer is undefined.
                        if (row.onClick)
                            control->OnClick = [this, control, handler = row.onClick] {
                                (this->*handler)(control);
                            };
                    }
                    RegisterControl(control, row.tabOrder);
                },
                row.member);
    }
    FinishCreation();
    for (const AccessibleText &a : kAccessibleTexts) {
        // The explicit return type is needed because std::visit requires one result type for all
        // alternatives; every class in the variant must therefore convert to TWinControl.
        vcl::TWinControl *control = std::visit(
                [this](auto member) -> vcl::TWinControl * { return this->*member; }, a.control);
        std::string description = a.longForm;
        // The separator depends on whether a long form precedes it: E_FF gets the remark alone,
        // while E_Rm gets "Resistencia para el punto de máxima potencia. Resultado calculado, solo
        // lectura".
        if (a.result)
            description += description.empty() ? "Resultado calculado, solo lectura"
                                               : ". Resultado calculado, solo lectura";
        std::string name = ShownText(CaptionOf(a.shownBy));
        // Tests the first character, so an empty string adds no comma. CB_superficie becomes
        // "SUPERFICIE, activar".
        if (*a.after)
            name = name + ", " + a.after;
        vcl::SetAccessibleText(control, name, description);
    }
}

// Wired to B_salir alone, so the sender is ignored. That button starts enabled, and leaving does
// not depend on first switching a section on.
void TF_parametrosCelula::B_salirClick(TObject *)
{
    Close();
}

/*
 * Registers with GoogleTest a set of scripted uses of the window and checks what the window shows
 * after them. RegisterScenarios stores the functions that hand out and release the driver, then
 * turns each scenario function and each table row into a test of its own. When such a test runs,
 * it gets the driver, restarts the window and passes a User to the scenario, which acts on
 * controls by name and compares texts, enabled states, focus and boxes. The scenarios share one
 * driver but start from a fresh window, so they count on all sections being off and all fields
 * empty. Reading the boxes takes them, so each check of boxes covers those shown since the check
 * before.
 */
#include "scenarios.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace behaviour {

namespace {

using model::Key;
using Texts = std::vector<std::string>;

// The box texts as the window shows them, in UTF-8, compared byte for byte. The missing and
// invalid messages come in boxes without an icon, the three floating-point ones in boxes with the
// error icon.
constexpr const char kMissing[] = "Introduzca los datos necesarios";
constexpr const char kInvalid[] = "Introduzca datos válidos";
constexpr const char kDivide[] = "División de coma flotante por cero.";
constexpr const char kInvalidOp[] = "Operación de coma flotante no válida.";
constexpr const char kOverflow[] = "Desbordamiento de coma flotante.";
constexpr const char kTemperatureMissing[] = "Introduzca el valor de temperatura conocido";
constexpr const char kTemperatureInvalid[] = "Introduzca un valor de temperatura válido";
constexpr const char kSurfaceInvalid[] = "Introduzca un valor de superficie válido";

// A user at the window: controls by name, actions as a person does them.
class User
{
public:
    // The names are read once, here, and their order gives the control numbers. The driver is held
    // by reference and must outlive the user.
    explicit User(WindowDriver &driver) : d_(driver), names_(driver.ControlNames()) { }

    int Id(std::string_view name) const
    {
        for (std::size_t i = 0; i < names_.size(); ++i)
            if (names_[i] == name)
                return static_cast<int>(i);
        // A misspelt name ends the scenario with an exception instead of acting on some other
        // control.
        throw std::logic_error("no control " + std::string(name));
    }

    void Click(std::string_view name) { d_.Click(Id(name)); }
    void Press(Key key, unsigned modifiers = 0, char16_t character = 0)
    {
        d_.Press(key, modifiers, character);
    }
    void Letter(char16_t letter, unsigned modifiers = 0)
    {
        Press(Key::Character, modifiers, letter);
    }
    // Replaces a field's text: a click into it, Ctrl+A, then the text typed.
    void Enter(std::string_view field, std::string_view text)
    {
        Click(field);
        // With the whole text selected, the first typed character replaces it. An empty text types
        // nothing, so Delete has to remove the selection instead.
        Letter(u'a', model::kControl);
        if (text.empty())
            Press(Key::Delete);
        // Each byte is typed as one character, so the text must be ASCII: a letter such as "í"
        // would arrive as two characters. The cast keeps bytes above 127 from turning negative
        // first.
        for (char c : text)
            d_.Type(static_cast<unsigned char>(c));
    }
    // Tab until `name` holds the focus.
    void TabTo(std::string_view name)
    {
        // The focus is looked at before the first Tab, so nothing is pressed when it is already
        // there. The limit of 80 is well above the 23 stops of the cycle with every section on,
        // and it ends the loop for a control that Tab skips.
        for (int i = 0; i < 80 && Focus() != name; ++i)
            Press(Key::Tab);
        if (Focus() != name)
            throw std::logic_error("Tab never reaches " + std::string(name));
    }

    std::string Text(std::string_view name) const { return Utf8(d_.Text(Id(name))); }
    Texts TextsOf(std::initializer_list<const char *> names) const
    {
        Texts texts;
        for (const char *n : names)
            texts.push_back(Text(n));
        return texts;
    }
    bool Enabled(std::string_view name) const { return d_.Enabled(Id(name)); }
    // '+' or '-' per control, enabled or not.
    std::string EnabledOf(std::initializer_list<const char *> names) const
    {
        // The signs stand in the order of the names, so a whole state table fits in one string and
        // a difference shows by its position.
        std::string s;
        for (const char *n : names)
            s += Enabled(n) ? '+' : '-';
        return s;
    }
    bool Checked(std::string_view name) const { return d_.Checked(Id(name)); }
    bool LabelEnabled(std::string_view name) const { return d_.LabelEnabled(Id(name)); }
    Caret CaretOf(std::string_view name) const { return d_.CaretOf(Id(name)); }
    std::string Focus() const
    {
        const int f = d_.Focus();
        // A negative number means that no control holds the focus. The text given for it contains
        // brackets, so a comparison with a control's name fails readably instead of indexing out
        // of range.
        return f < 0 ? std::string("(none)") : names_[static_cast<std::size_t>(f)];
    }
    bool Closed() const { return d_.Closed(); }
    std::vector<ShownBox> Boxes() { return d_.TakeBoxes(); }
    void AnswerBoxes(BoxAnswer answer) { d_.SetBoxAnswer(answer); }

    // The texts of the boxes shown since the last look.
    Texts BoxTexts()
    {
        Texts texts;
        // Boxes() takes the boxes from the driver, so a second call right after this one gives an
        // empty list.
        for (const ShownBox &b : Boxes())
            texts.push_back(b.text);
        return texts;
    }

private:
    WindowDriver &d_;
    std::vector<std::string> names_;
};

// ---------------------------------------------------------------------------
// The module calculator

const std::initializer_list<const char *> kStcOutputs = {"E_FF", "E_Pm", "E_Rm", "E_Ac", "E_Tc"};
// The outputs of the second calculation, in the order in which the expected texts are listed.
const std::initializer_list<const char *> kGOutputs
        = {"E_Tc2", "E_Voc2", "E_Isc2", "E_pmp2", "E_eficiencia2"};
// The eight inputs come first, then the ten outputs. The scenarios that clear everything expect 18
// empty texts, a count that has to change together with this list.
const std::initializer_list<const char *> kModuleFields
        = {"E_Isc",         "E_Voc", "E_Vm",   "E_Im",   "E_eficiencia", "E_TONC",
           "E_irradiancia", "E_Ta",  "E_FF",   "E_Tc",   "E_Ac",         "E_Pm",
           "E_Rm",          "E_Tc2", "E_Voc2", "E_Isc2", "E_pmp2",       "E_eficiencia2"};

// Types the five inputs of the first calculation, which the section switch must have enabled
// before. The order is Vm, Im, Voc, Isc, efficiency and differs from the Tab order. Nothing is
// calculated until the caller clicks B_calcular.
void TypeStc(User &u, const char *vm, const char *im, const char *voc, const char *isc,
             const char *eff)
{
    u.Enter("E_Vm", vm);
    u.Enter("E_Im", im);
    u.Enter("E_Voc", voc);
    u.Enter("E_Isc", isc);
    u.Enter("E_eficiencia", eff);
}

// The worked example: Vm 17, Im 3, Voc 20, Isc 3.4, efficiency 15; then
// TONC 318, G 800, Ta 298.
void WorkedExample(User &u)
{
    // A click toggles the switch, so the section must be off at this point, as it is after a
    // restart.
    u.Click("CB_datosCelula");
    TypeStc(u, "17", "3", "20", "3.4", "15");
    u.Click("B_calcular");
    u.Enter("E_TONC", "318");
    u.Enter("E_irradiancia", "800");
    u.Enter("E_Ta", "298");
    // This button becomes enabled only through a first calculation that went well, so the order of
    // the two clicks matters.
    u.Click("B_calcular2");
}

// Follows the first calculation by hand: Pm = 17 * 3 = 51, FF = 51 / (20 * 3.4) = 0.75, Rm = 17 /
// 3 = 5.67 and Ac = 51 / (1000 * 0.15) = 0.34.
void StcWorkedExample(User &u)
{
    u.Click("CB_datosCelula");
    TypeStc(u, "17", "3", "20", "3.4", "15");
    u.Click("B_calcular");
    EXPECT_TRUE(u.Boxes().empty());
    // Results are padded with blanks to six characters, and the blanks are part of the text. Tc is
    // the plain "298", without decimals or padding.
    EXPECT_EQ(u.TextsOf(kStcOutputs), (Texts{"  0.75", " 51.00", "  5.67", "  0.34", "298"}));
    EXPECT_TRUE(u.Enabled("B_calcular2"));
    // A clicked button keeps the focus when its handler does not move it elsewhere.
    EXPECT_EQ(u.Focus(), "B_calcular");
}

void IrradianceGWorkedExample(User &u)
{
    // The 25 in Tc2 is TONC less 293, that is 318 - 293, at an irradiance of 800. The later
    // results use the unrounded values: 2.72 * 19.9425 * 0.75 = 40.68, and 40.68 / 272 * 100 =
    // 14.96.
    WorkedExample(u);
    EXPECT_TRUE(u.Boxes().empty());
    // Tc2 = 25 + 298; Voc2 = 20 - 25 * 0.0023; Isc2 = 0.8 * 3.4;
    // Pm2 = Isc2 * Voc2 * 0.75; efficiency = Pm2 / (800 * 0.34) * 100.
    EXPECT_EQ(u.TextsOf(kGOutputs), (Texts{"323.00", " 19.94", "  2.72", " 40.68", " 14.96"}));
    EXPECT_EQ(u.Focus(), "B_calcular2");
}

// One row of input that the first calculation must refuse: the texts in the order TypeStc takes
// them, the single box expected and the control that holds the focus afterwards. `errorBox` tells
// a floating-point error, which leaves the focus on the button, from a message about the input,
// which moves it into a field.
struct StcFailure
{
    const char *name;
    const char *vm, *im, *voc, *isc, *eff;
    const char *box;
    bool errorBox;
    const char *focused;
};

// An empty field sends the focus to E_Isc whichever one it is, an unreadable text to its own
// field, and with two unreadable ones the focus goes to E_Im before E_Voc. A single blank counts
// as unreadable, not as empty. 17 / 0 is a division by zero but 0 / 0 an invalid operation. 1e400
// overflows, while 1e5120 is read as infinity without an error, so that only the product with 0
// fails.
const StcFailure kStcFailures[] = {
        {"VmEmpty", "", "3", "20", "3.4", "15", kMissing, false, "E_Isc"},
        {"ImEmpty", "17", "", "20", "3.4", "15", kMissing, false, "E_Isc"},
        {"VocEmpty", "17", "3", "", "3.4", "15", kMissing, false, "E_Isc"},
        {"IscEmpty", "17", "3", "20", "", "15", kMissing, false, "E_Isc"},
        {"EfficiencyEmpty", "17", "3", "20", "3.4", "", kMissing, false, "E_Isc"},
        {"VmBlank", " ", "3", "20", "3.4", "15", kInvalid, false, "E_Vm"},
        {"ImComma", "17", "12,5", "20", "3.4", "15", kInvalid, false, "E_Im"},
        {"VocLetters", "17", "3", "veinte", "3.4", "15", kInvalid, false, "E_Voc"},
        {"IscSign", "17", "3", "20", "-", "15", kInvalid, false, "E_Isc"},
        {"EfficiencyTrailingBlank", "17", "3", "20", "3.4", "15 ", kInvalid, false, "E_eficiencia"},
        {"TwoUnreadable", "17", "3x", "2,0", "3.4", "15", kInvalid, false, "E_Im"},
        {"ImZero", "17", "0", "20", "3.4", "15", kDivide, true, "B_calcular"},
        {"VmAndImZero", "0", "0", "20", "3.4", "15", kInvalidOp, true, "B_calcular"},
        {"VocZero", "17", "3", "0", "3.4", "15", kDivide, true, "B_calcular"},
        {"EfficiencyZero", "17", "3", "20", "3.4", "0", kDivide, true, "B_calcular"},
        {"VmBeyondDoubles", "1e400", "3", "20", "3.4", "15", kOverflow, true, "B_calcular"},
        {"PmBeyondDoubles", "1e200", "1e200", "20", "3.4", "15", kOverflow, true, "B_calcular"},
        {"InfinityTimesZero", "1e5120", "0", "20", "3.4", "15", kInvalidOp, true, "B_calcular"},
};

// The outputs hold a calculation that went well first; the failure leaves
// them as they were.
void StcFails(User &u, const StcFailure &c)
{
    u.Click("CB_datosCelula");
    TypeStc(u, "-50", "40", "60", "45", "20");
    // This first run fills the outputs with values that none of the failing rows would give, so a
    // failure that wrote even one output would show. Here Pm = -50 * 40 = -2000 and Ac = -2000 /
    // (1000 * 0.2) = -10.
    u.Click("B_calcular");
    const Texts before = u.TextsOf(kStcOutputs);
    // Stops the scenario on a difference: without known outputs, the comparison at the end would
    // prove nothing.
    ASSERT_EQ(before, (Texts{" -0.74", "-2000.00", " -1.25", "-10.00", "298"}));
    TypeStc(u, c.vm, c.im, c.voc, c.isc, c.eff);
    u.Click("B_calcular");
    const auto seen = u.Boxes();
    // Must stop the scenario when it fails, because the next lines read seen[0].
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, c.box);
    EXPECT_EQ(seen[0].icon, c.errorBox ? ShownBox::Error : ShownBox::None);
    EXPECT_EQ(seen[0].caption, "Quenvaro");
    EXPECT_EQ(seen[0].buttons, Texts{"Aceptar"});
    EXPECT_EQ(u.Focus(), c.focused);
    EXPECT_EQ(u.TextsOf(kStcOutputs), before);
}

// Numbers as large as 1e5120 are read as infinity, which passes through every product and quotient
// here without an error. Tc does not depend on the typed values and stays at 298.
void InfinitiesAreWrittenAsInf(User &u)
{
    u.Click("CB_datosCelula");
    TypeStc(u, "1e5120", "3", "20", "3.4", "15");
    u.Click("B_calcular");
    EXPECT_EQ(u.TextsOf(kStcOutputs), (Texts{"  +Inf", "  +Inf", "  +Inf", "  +Inf", "298"}));
    TypeStc(u, "-1e9999", "3", "20", "3.4", "15");
    u.Click("B_calcular");
    // Infinity keeps its sign and is padded to six characters like other results.
    EXPECT_EQ(u.Text("E_Pm"), "  -Inf");
    // Covers both calculations, as nothing has taken the boxes before.
    EXPECT_TRUE(u.Boxes().empty());
}

void ResultsOfAThousandOrMoreAreShownWhole(User &u)
{
    u.Click("CB_datosCelula");
    TypeStc(u, "-50", "40", "60", "45", "20");
    u.Click("B_calcular");
    // -50 * 40 gives eight characters: the width of six is a minimum that longer results exceed,
    // and no thousands separator is put in.
    EXPECT_EQ(u.Text("E_Pm"), "-2000.00");
    EXPECT_EQ(u.Text("E_Rm"), " -1.25");
}

void UnderGUserErrorsWriteNothing(User &u)
{
    WorkedExample(u);
    // The worked example has filled these outputs, so a handler that cleared or rewrote them
    // before checking its input would be noticed.
    const Texts before = u.TextsOf(kGOutputs);
    u.Enter("E_TONC", "");
    u.Click("B_calcular2"); // TONC empty
    u.Enter("E_TONC", "318");
    u.Enter("E_irradiancia", "8,0");
    u.Click("B_calcular2");
    // Both boxes are read in one look, so this also checks their order: first the empty TONC, then
    // the decimal comma in "8,0".
    EXPECT_EQ(u.BoxTexts(), (Texts{kMissing, kInvalid}));
    EXPECT_EQ(u.Focus(), "E_irradiancia");
    EXPECT_EQ(u.TextsOf(kGOutputs), before);
}

// Both calculations run first so that there is something to clear in all inputs and outputs, not
// only in those of the first calculation.
void ClearingAfterBothCalculationsEmptiesEveryModuleField(User &u)
{
    WorkedExample(u);
    ASSERT_EQ(u.Text("E_eficiencia2"), " 14.96");
    u.Click("B_limpiar");
    EXPECT_EQ(u.TextsOf(kModuleFields), Texts(18, ""));
    // Without a first result the second calculation has nothing to work on, so its button closes
    // again, while the first stays open.
    EXPECT_FALSE(u.Enabled("B_calcular2"));
    EXPECT_TRUE(u.Enabled("B_calcular"));
    EXPECT_EQ(u.Focus(), "B_limpiar");
}

void SectionSwitchAndClearButtonFollowTheirStateTable(User &u)
{
    // Eight signs for the input fields, then B_calcular, B_limpiar and B_calcular2. The last sign
    // thus tells whether a usable first result exists.
    auto state = [&u] {
        return u.EnabledOf({"E_Isc", "E_Voc", "E_Vm", "E_Im", "E_eficiencia", "E_TONC",
                            "E_irradiancia", "E_Ta", "B_calcular", "B_limpiar", "B_calcular2"});
    };
    // After the restart the section is off and nothing in it can be used.
    EXPECT_EQ(state(), "-----------");
    u.Click("CB_datosCelula");
    EXPECT_EQ(state(), "++++++++++-"); // on, no usable result
    EXPECT_EQ(u.Focus(), "E_Isc");
    TypeStc(u, "17", "3", "20", "3.4", "15");
    u.Click("B_calcular");
    EXPECT_EQ(state(), "+++++++++++");
    u.Click("CB_datosCelula"); // off: texts stay
    EXPECT_EQ(state(), "-----------");
    EXPECT_EQ(u.Text("E_Pm"), " 51.00");
    EXPECT_EQ(u.Text("E_Vm"), "17");
    u.Click("CB_datosCelula"); // on again: no result usable until the next run
    // The result texts are still on show, yet switching off has made the result unusable.
    // B_calcular2 therefore follows the last run since switching on, not the text in the fields.
    EXPECT_EQ(state(), "++++++++++-");
    u.Click("B_calcular");
    u.Click("Cb_temperaturas");
    // A value in a tool's field, to show that B_limpiar empties only the module fields.
    u.Enter("E_centigrados", "21");
    u.Click("B_limpiar");
    // Clearing leads to the same state as switching on: the inputs open and no usable result.
    EXPECT_EQ(state(), "++++++++++-");
    EXPECT_EQ(u.TextsOf(kModuleFields), Texts(18, ""));
    EXPECT_EQ(u.Text("E_centigrados"), "21");
    EXPECT_EQ(u.Focus(), "B_limpiar");
}

// Real modules typed from their data sheets.
struct Module
{
    // Kept as the texts of the file, so that the scenario types exactly the digits listed there.
    std::string name, isc, voc, imp, vmp;
    // Kept as numbers, because the expected results and two of the inputs are worked out from
    // them.
    double area, noct, stc;
};

// Reads one module per line after the header. Cells are split at each comma, so quoted commas are
// not understood; rows with fewer than nine cells are skipped, and a cell that is no number makes
// std::stod throw. A file that cannot be opened gives an empty list, which the caller's count
// catches.
std::vector<Module> LoadModules()
{
    std::ifstream in(QUENVARO_DATA_DIR "/cec_modules_sample.csv");
    std::vector<Module> modules;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');)
            cells.push_back(cell);
        if (cells.size() < 9)
            continue;
        modules.push_back({cells[0], cells[2], cells[3], cells[4], cells[5], std::stod(cells[6]),
                           std::stod(cells[7]), std::stod(cells[8])});
    }
    return modules;
}

// Reads a result back as a number. strtod skips the padding blanks, and a text that is no number
// gives 0.
double Shown(const User &u, const char *field)
{
    return std::strtod(u.Text(field).c_str(), nullptr);
}

void RealModulesGiveTheirRatedPowerAndArea(User &u)
{
    const std::vector<Module> modules = LoadModules();
    // Guards against a file that is not found or cut short, with which the loop below would pass
    // without checking much or anything.
    ASSERT_EQ(modules.size(), 31u);
    u.Click("CB_datosCelula");
    for (const Module &m : modules) {
        // Adds the module's name to each failure in this pass, as the checks are the same for all
        // modules.
        SCOPED_TRACE(m.name);
        char efficiency[32];
        // The efficiency in percent is the rated power over what falls on the area at 1000 per
        // square metre: a module of 300 with an area of 1.6 gives 100 * 300 / 1600 = 18.75.
        std::snprintf(efficiency, sizeof efficiency, "%.2f", 100 * m.stc / (1000 * m.area));
        char tonc[32];
        // The file's value plus 273 gives kelvin, the unit that the TONC field takes: 45 becomes
        // "318.0".
        std::snprintf(tonc, sizeof tonc, "%.1f", m.noct + 273);
        TypeStc(u, m.vmp.c_str(), m.imp.c_str(), m.voc.c_str(), m.isc.c_str(), efficiency);
        u.Click("B_calcular");
        ASSERT_TRUE(u.Boxes().empty());
        // A result with two decimals lies within 0.005 of the exact value; the 1e-9 allows for the
        // rounding of the doubles in the comparison itself.
        EXPECT_NEAR(Shown(u, "E_Pm"), m.stc, 0.005 + 1e-9);
        // The typed efficiency carries at most 0.005 points of rounding.
        const double typed = std::atof(efficiency);
        // An error of 0.005 in an efficiency of 18.75 shifts the area by 0.005 / 18.75 of itself.
        // The second 0.005 is the rounding of the shown result.
        EXPECT_NEAR(Shown(u, "E_Ac"), m.area, m.area * 0.005 / typed + 0.005 + 1e-9);

        u.Enter("E_TONC", tonc);
        u.Enter("E_irradiancia", "800");
        // With an irradiance of 800 and an ambient temperature of 293, the cell temperature comes
        // out as TONC itself, so the typed text is also the expected result.
        u.Enter("E_Ta", "293");
        u.Click("B_calcular2");
        ASSERT_TRUE(u.Boxes().empty());
        EXPECT_NEAR(Shown(u, "E_Tc2"), std::atof(tonc), 0.005 + 1e-9);
        // The current scales with the irradiance, 800 / 1000 = 0.8, and the short-circuit current
        // needs no temperature term.
        EXPECT_NEAR(Shown(u, "E_Isc2"), 0.8 * std::stod(m.isc), 0.005 + 1e-9);
    }
}

// ---------------------------------------------------------------------------
// The two tools

const char *const kTemperatureFields[] = {"E_centigrados", "E_kelvin", "E_farenheit"};
// Runs parallel to kTemperatureFields: entry i is the selector that opens field i for typing. The
// surface arrays follow the same rule.
const char *const kTemperatureUnits[] = {"RB_centigrados", "RB_kelvin", "RB_farenheit"};
const char *const kSurfaceFields[] = {"E_m2", "E_cm2", "E_mm2"};
// Id compares names exactly, so the capital C in "RB_Cm2" must stay, although the field beside it
// is "E_cm2".
const char *const kSurfaceUnits[] = {"RB_m2", "RB_Cm2", "RB_mm2"};

// Describes a converter by its control names, so that one scenario can serve both. `section` is
// the check box and `convert` the button; `fields` and `units` point to parallel arrays of three,
// where entry 0 is the unit selected when the section is switched on.
struct Tool
{
    const char *section, *convert;
    const char *const *fields, *const *units;
};
const Tool kTemperature{"Cb_temperaturas", "B_convertir", kTemperatureFields, kTemperatureUnits};
const Tool kSurface{"CB_superficie", "B_convertirSuperficie", kSurfaceFields, kSurfaceUnits};

Texts FieldsOf(const User &u, const Tool &t)
{
    // Reads the three fields in the order of the unit index, the order in which the tables list
    // the expected texts.
    return {u.Text(t.fields[0]), u.Text(t.fields[1]), u.Text(t.fields[2])};
}

// One conversion: `unit` selects both the selector and the field typed into, and `shown` holds all
// three fields afterwards. The field of the known unit keeps its text as typed, without padding or
// added decimals.
struct Conversion
{
    const char *name;
    const Tool *tool;
    int unit;
    const char *typed;
    Texts shown;
};

// Made on first use: the scenarios may be registered while other files are
// still being initialised.
const std::vector<Conversion> &Conversions()
{
    // Kelvin is Celsius plus 273 and Fahrenheit is 1.8 * Celsius + 32, so 0 kelvin gives -273 *
    // 1.8 + 32 = -459.40. Surfaces turned into a larger unit show more decimals: 0.025 square
    // centimetres are 0.0000025 square metres, shown with six decimals as 0.000003, while results
    // from square millimetres show eight decimals in square metres and six in square centimetres.
    static const std::vector<Conversion> table = {
            {"Celsius100", &kTemperature, 0, "100", {"100", "373.00", "212.00"}},
            {"Celsius0", &kTemperature, 0, "0", {"0", "273.00", " 32.00"}},
            {"CelsiusMinus40", &kTemperature, 0, "-40", {"-40", "233.00", "-40.00"}},
            {"Kelvin273", &kTemperature, 1, "273", {"  0.00", "273", " 32.00"}},
            {"Kelvin0", &kTemperature, 1, "0", {"-273.00", "0", "-459.40"}},
            {"Fahrenheit212", &kTemperature, 2, "212", {"100.00", "373.00", "212"}},
            {"Fahrenheit32", &kTemperature, 2, "32", {"  0.00", "273.00", "32"}},
            {"CelsiusHuge", &kTemperature, 0, "1e5120", {"1e5120", "  +Inf", "  +Inf"}},
            {"SquareMetre", &kSurface, 0, "1", {"1", "10000.00", "1000000.00"}},
            {"SquareCentimetres", &kSurface, 1, "10000", {"1.000000", "10000", "1000000.00"}},
            {"SquareMillimetres",
             &kSurface,
             2,
             "1000000",
             {"1.00000000", "10000.000000", "1000000"}},
            {"NegativeHuge", &kSurface, 2, "-1e9999", {"  -Inf", "  -Inf", "-1e9999"}},
            // Ties at the sixth and the eighth decimal go up.
            {"TieAtTheSixthDecimal", &kSurface, 1, "0.025", {"0.000003", "0.025", "  2.50"}},
            {"TieAtTheEighthDecimal", &kSurface, 2, "0.025", {"0.00000003", "0.000250", "0.025"}},
            {"TieOfFortyFive", &kSurface, 2, "0.45", {"0.00000045", "0.004500", "0.45"}},
    };
    return table;
}

void Converts(User &u, const Conversion &c)
{
    const Tool &t = *c.tool;
    u.Click(t.section);
    // For unit 0 this selector is already chosen by switching the section on and the click changes
    // nothing; for the others it opens the field that the next line types into.
    u.Click(t.units[c.unit]);
    u.Enter(t.fields[c.unit], c.typed);
    u.Click(t.convert);
    EXPECT_TRUE(u.Boxes().empty());
    EXPECT_EQ(FieldsOf(u, t), c.shown);
    EXPECT_EQ(u.Focus(), t.convert);
}

void SurfaceCalculatorWritesIntoTheSelectedUnitOnly(User &u)
{
    u.Click("CB_superficie");
    u.Enter("LE_largo", "2");
    u.Enter("LE_ancho", "3");
    u.Click("B_calcularSuperficie");
    // 2 * 3 goes into the square metres alone, and the other two fields are not converted along
    // with it.
    EXPECT_EQ(FieldsOf(u, kSurface), (Texts{"  6.00", "", ""}));
    EXPECT_EQ(u.Focus(), "B_calcularSuperficie");
    // Converted as it stands, leading blanks and all.
    u.Click("B_convertirSuperficie");
    EXPECT_EQ(FieldsOf(u, kSurface), (Texts{"  6.00", "60000.00", "6000000.00"}));
    // Square centimetres: no conversion, the other fields keep the old area.
    u.Click("RB_Cm2");
    // The sides are taken in the selected unit: 10 * 10 is written as 100.00 square centimetres
    // with no factor. The fields around it still show the 6 square metres from before.
    u.Enter("LE_largo", "10");
    u.Enter("LE_ancho", "10");
    u.Click("B_calcularSuperficie");
    EXPECT_EQ(FieldsOf(u, kSurface), (Texts{"  6.00", "100.00", "6000000.00"}));
    EXPECT_EQ(u.Text("LE_largo"), "10");
}

void SurfaceCalculatorRejectsMissingAndUnreadableSides(User &u)
{
    u.Click("CB_superficie");
    u.Enter("LE_largo", "2");
    u.Click("B_calcularSuperficie"); // width empty: the caret to the length, no message
    EXPECT_TRUE(u.Boxes().empty());
    EXPECT_EQ(u.Focus(), "LE_largo");
    // An unreadable width also sends the focus to the length, so both orders expect the same
    // result.
    for (auto [length, width] : {std::pair{"2,5", "3"}, std::pair{"3", "2,5"}}) {
        u.Enter("LE_largo", length);
        u.Enter("LE_ancho", width);
        u.Click("B_calcularSuperficie");
        EXPECT_EQ(u.BoxTexts(), Texts{"Introduzca valores adecuados"});
        EXPECT_EQ(u.Focus(), "LE_largo");
        // Neither a missing nor an unreadable side has written an area.
        EXPECT_EQ(FieldsOf(u, kSurface), Texts(3, ""));
    }
}

void ConvertingAResultBack(User &u)
{
    u.Click("Cb_temperaturas");
    u.Enter("E_centigrados", "100");
    u.Click("B_convertir");
    u.Click("RB_kelvin");
    // Choosing another unit moves the right to type from the old field to the new one and takes
    // the focus along.
    EXPECT_TRUE(u.Enabled("E_kelvin"));
    EXPECT_FALSE(u.Enabled("E_centigrados"));
    EXPECT_EQ(u.Focus(), "E_kelvin");
    u.Click("B_convertir");
    // The Celsius field held the typed "100"; now that it is a result, it is written anew as
    // "100.00". The known kelvin field keeps the text of the earlier result.
    EXPECT_EQ(FieldsOf(u, kTemperature), (Texts{"100.00", "373.00", "212.00"}));
    u.Click("RB_centigrados");
    u.Enter("E_centigrados", "0");
    u.Click("B_convertir");
    u.Click("RB_farenheit"); // " 32.00" with its leading blank
    u.Click("B_convertir");
    EXPECT_TRUE(u.Boxes().empty());
    EXPECT_EQ(FieldsOf(u, kTemperature), (Texts{"  0.00", "273.00", " 32.00"}));

    u.Click("CB_superficie");
    u.Click("RB_Cm2");
    u.Enter("E_cm2", "10000");
    u.Click("B_convertirSuperficie");
    u.Click("RB_mm2");
    u.Click("B_convertirSuperficie");
    // The first conversion wrote "1000000.00" into the square millimetres, which the second reads
    // back and leaves as it is. The other two are written with the decimals used for results from
    // square millimetres, eight and six.
    EXPECT_EQ(FieldsOf(u, kSurface), (Texts{"1.00000000", "10000.000000", "1000000.00"}));
}

// One text in the known field that the converter must refuse. `unit` names the selector as well as
// the field, and `message` is the text of the single box expected.
struct KnownFieldProblem
{
    const char *name;
    const Tool *tool;
    int unit;
    const char *typed;
    const char *message;
};

// The temperature tool has one message for an empty field whatever the unit, the surface tool one
// per unit. A field of blanks counts as unreadable, not as empty. A blank after the number is
// refused too, although results with blanks before the number can be converted.
const KnownFieldProblem kKnownFieldProblems[] = {
        {"CelsiusEmpty", &kTemperature, 0, "", kTemperatureMissing},
        {"KelvinEmpty", &kTemperature, 1, "", kTemperatureMissing},
        {"FahrenheitEmpty", &kTemperature, 2, "", kTemperatureMissing},
        {"CelsiusComma", &kTemperature, 0, "37,5", kTemperatureInvalid},
        {"KelvinBlanks", &kTemperature, 1, "   ", kTemperatureInvalid},
        {"FahrenheitUnit", &kTemperature, 2, "98.6F", kTemperatureInvalid},
        {"SquareMetresEmpty", &kSurface, 0, "",
         "Introduzca el valor de superficie en metros cuadrados"},
        {"SquareCentimetresEmpty", &kSurface, 1, "",
         "Introduzca el valor de superficie en centímetros cuadrados"},
        {"SquareMillimetresEmpty", &kSurface, 2, "",
         "Introduzca el valor de superficie en milímetros cuadrados"},
        {"SquareMetresComma", &kSurface, 0, "2,5", kSurfaceInvalid},
        {"SquareCentimetresTrailingBlank", &kSurface, 1, "1 ", kSurfaceInvalid},
        {"SquareMillimetresWord", &kSurface, 2, "mil", kSurfaceInvalid},
};

// The other fields hold the results of a conversion that went well first;
// the problem leaves them as they were.
void KnownFieldProblemShowsTheMessage(User &u, const KnownFieldProblem &c)
{
    const Tool &t = *c.tool;
    u.Click(t.section);
    // Typing into field 0 needs no click on a selector, as that unit is selected when the section
    // is switched on.
    u.Enter(t.fields[0], "1");
    u.Click(t.convert);
    u.Click(t.units[c.unit]);
    // Read after the change of unit, so that the comparison below sees only what the refused
    // conversion does.
    const Texts before = FieldsOf(u, t);
    u.Enter(t.fields[c.unit], c.typed);
    u.Click(t.convert);
    const auto seen = u.Boxes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, c.message);
    EXPECT_EQ(seen[0].icon, ShownBox::None);
    // The message sends the user back to the field that has the problem, not to a fixed first
    // field.
    EXPECT_EQ(u.Focus(), t.fields[c.unit]);
    const Texts after = FieldsOf(u, t);
    for (int i = 0; i < 3; ++i) {
        // The known field itself holds the refused text, so only the other two can be compared
        // with the earlier results.
        if (i != c.unit) {
            EXPECT_EQ(after[static_cast<std::size_t>(i)], before[static_cast<std::size_t>(i)]);
        }
    }
}

void OverflowsShowTheErrorBoxAndChangeNoField(User &u)
{
    u.Click("Cb_temperaturas");
    u.Click("CB_superficie");
    u.Enter("E_centigrados", "1e308"); // its kelvin would fit; its Fahrenheit not
    u.Click("B_convertir");
    // In square centimetres this is 1e307, which still fits a double, but in square millimetres it
    // is 1e309, which does not.
    u.Enter("E_m2", "1e303");
    u.Click("B_convertirSuperficie");
    // The product of the sides is 1e400, beyond the largest double of about 1.8e308.
    u.Enter("LE_largo", "1e200");
    u.Enter("LE_ancho", "1e200");
    u.Click("B_calcularSuperficie");
    const auto seen = u.Boxes();
    // The three boxes are taken together, one from each button above.
    ASSERT_EQ(seen.size(), 3u);
    for (const ShownBox &b : seen) {
        EXPECT_EQ(b.text, kOverflow);
        EXPECT_EQ(b.icon, ShownBox::Error);
    }
    // Not even the result that fits is written: a conversion works out both values before it
    // touches a field.
    EXPECT_EQ(FieldsOf(u, kTemperature), (Texts{"1e308", "", ""}));
    EXPECT_EQ(FieldsOf(u, kSurface), (Texts{"1e303", "", ""}));
}

void TemperatureSectionSwitchesOffAndStartsAgainFromCelsius(User &u)
{
    // Three labels, the button, three selectors, then the three fields. The last three signs
    // therefore show which field is open.
    const auto section
            = {"L_centigrados", "L_kelvin",     "L_farenheit",   "B_convertir", "RB_centigrados",
               "RB_kelvin",     "RB_farenheit", "E_centigrados", "E_kelvin",    "E_farenheit"};
    u.Click("Cb_temperaturas");
    EXPECT_EQ(u.EnabledOf(section), "++++++++--");
    EXPECT_TRUE(u.Checked("RB_centigrados"));
    EXPECT_EQ(u.Focus(), "E_centigrados");
    u.Click("RB_kelvin");
    u.Enter("E_kelvin", "300");
    u.Click("B_convertir");
    u.Click("RB_kelvin"); // already selected: nothing runs
    // Field 1 is still the open one: a second click on the chosen selector neither closes it nor
    // brings back Celsius.
    EXPECT_EQ(u.EnabledOf(section), "+++++++-+-");
    u.Click("Cb_temperaturas");
    EXPECT_EQ(u.EnabledOf(section), "----------");
    EXPECT_EQ(FieldsOf(u, kTemperature), Texts(3, ""));
    // Switching off also takes the mark from the selector, so that no unit is chosen while the
    // section is off.
    EXPECT_FALSE(u.Checked("RB_kelvin"));
    EXPECT_EQ(u.Focus(), "Cb_temperaturas");
    u.Click("Cb_temperaturas");
    // Kelvin was the last unit used, but it is not remembered.
    EXPECT_TRUE(u.Checked("RB_centigrados"));
    EXPECT_EQ(u.EnabledOf(section), "++++++++--");
}

void SurfaceSectionSwitchedOffKeepsTheLastUnitFieldOpen(User &u)
{
    // The last three signs are the fields E_m2, E_cm2 and E_mm2; the ones before them are the
    // buttons, sides, labels and selectors.
    const auto section = {"B_convertirSuperficie",
                          "B_calcularSuperficie",
                          "LE_largo",
                          "LE_ancho",
                          "L_m2",
                          "L_cm2",
                          "L_mm2",
                          "RB_m2",
                          "RB_Cm2",
                          "RB_mm2",
                          "E_m2",
                          "E_cm2",
                          "E_mm2"};
    u.Click("CB_superficie");
    EXPECT_EQ(u.EnabledOf(section), "+++++++++++--");
    EXPECT_TRUE(u.Checked("RB_m2"));
    EXPECT_EQ(u.Focus(), "LE_largo");
    u.Click("RB_Cm2");
    u.Enter("E_cm2", "5");
    u.Enter("LE_largo", "2");
    u.Click("CB_superficie");
    // All but E_cm2 closes. In the temperature section the same switch closes the unit field as
    // well, so the two sections must not be given one common expectation.
    EXPECT_EQ(u.EnabledOf(section), "-----------+-");
    EXPECT_EQ(FieldsOf(u, kSurface), Texts(3, ""));
    EXPECT_EQ(u.Text("LE_largo"), "");
    EXPECT_FALSE(u.LabelEnabled("LE_largo"));
    u.Enter("E_cm2", "77"); // still open to typing
    u.Click("CB_superficie");
    EXPECT_EQ(u.EnabledOf(section), "+++++++++++--");
    EXPECT_TRUE(u.LabelEnabled("LE_largo"));
    // The text typed while the section was off survives switching on, although its field closes
    // and square metres become the chosen unit.
    EXPECT_EQ(FieldsOf(u, kSurface), (Texts{"", "77", ""}));
    EXPECT_EQ(u.Focus(), "LE_largo");
}

void ToolsLeaveTheModuleCalculatorAlone(User &u)
{
    // Puts the enabled states, the texts and the switch of the module calculator into one string,
    // so that one comparison covers them all. The ";" keeps a text that moved from one field to
    // the next from looking the same.
    auto snapshot = [&u] {
        std::string s = u.EnabledOf(
                {"E_Isc",     "E_Voc",         "E_Vm",          "E_Im",       "E_eficiencia",
                 "E_TONC",    "E_irradiancia", "E_Ta",          "E_FF",       "E_Tc",
                 "E_Ac",      "E_Pm",          "E_Rm",          "E_Tc2",      "E_Voc2",
                 "E_Isc2",    "E_pmp2",        "E_eficiencia2", "B_calcular", "B_calcular2",
                 "B_limpiar", "CB_datosCelula"});
        for (const std::string &text : u.TextsOf(kModuleFields))
            s += text + ";";
        return s + (u.Checked("CB_datosCelula") ? "on" : "off");
    };
    u.Click("CB_datosCelula");
    // An input that has been typed but not yet calculated gives the tools something they could
    // disturb.
    u.Enter("E_Isc", "3.4");
    const std::string before = snapshot();
    u.Click("Cb_temperaturas");
    u.Enter("E_centigrados", "25");
    u.Click("B_convertir");
    u.Click("CB_superficie");
    u.Enter("LE_largo", "1");
    u.Enter("LE_ancho", "2");
    u.Click("B_calcularSuperficie");
    u.Click("B_convertirSuperficie");
    // The sections are also switched off again, since that clears their own fields and must not
    // clear those of the calculator.
    u.Click("Cb_temperaturas");
    u.Click("CB_superficie");
    EXPECT_EQ(snapshot(), before);
}

// ---------------------------------------------------------------------------
// The keyboard

void AllSectionsOn(User &u)
{
    // Each click toggles, so all three sections must be off before. The last one leaves the focus
    // in LE_largo.
    for (const char *s : {"CB_datosCelula", "Cb_temperaturas", "CB_superficie"})
        u.Click(s);
}

// Presses Tab, or Shift+Tab for backwards, and notes the focus after each step. The starting
// control is not in the list unless the walk comes back to it.
Texts TabWalk(User &u, int steps, bool forward)
{
    Texts names;
    for (int i = 0; i < steps; ++i) {
        u.Press(Key::Tab, forward ? 0u : unsigned{model::kShift});
        names.push_back(u.Focus());
    }
    return names;
}

void TabCyclesThroughTheSwitchesAndExitAtStart(User &u)
{
    EXPECT_EQ(u.Focus(), "CB_datosCelula");
    // Four steps lead round to the start, so the list shows the whole cycle and that it closes.
    EXPECT_EQ(TabWalk(u, 4, true),
              (Texts{"B_salir", "Cb_temperaturas", "CB_superficie", "CB_datosCelula"}));
    // The walk backwards gives the same stops in reverse, again from CB_datosCelula.
    EXPECT_EQ(TabWalk(u, 4, false),
              (Texts{"CB_superficie", "Cb_temperaturas", "B_salir", "CB_datosCelula"}));
    u.Press(Key::Tab, model::kControl); // Ctrl+Tab does nothing
    EXPECT_EQ(u.Focus(), "CB_datosCelula");
}

void TabCycleWithEverySectionOnReachesOnlyTheSelectedUnit(User &u)
{
    AllSectionsOn(u);
    // Starting at the last stop of the list makes the walk end where it began, which proves that
    // the 23 stops are the complete cycle.
    u.Click("LE_ancho");
    // B_calcular2 is left out because no result exists yet. The result fields, the two unselected
    // units and their closed fields are no stops either.
    const Texts expected = {"B_calcularSuperficie",
                            "E_Isc",
                            "E_Voc",
                            "E_Vm",
                            "E_Im",
                            "E_eficiencia",
                            "E_TONC",
                            "E_irradiancia",
                            "E_Ta",
                            "B_calcular",
                            "CB_datosCelula",
                            "B_salir",
                            "E_centigrados",
                            "B_convertir",
                            "Cb_temperaturas",
                            "RB_centigrados",
                            "B_limpiar",
                            "E_m2",
                            "B_convertirSuperficie",
                            "CB_superficie",
                            "RB_m2",
                            "LE_largo",
                            "LE_ancho"};
    EXPECT_EQ(TabWalk(u, static_cast<int>(expected.size()), true), expected);
}

bool SelectsAll(const Caret &c, std::size_t length)
{
    // The caret can stand at either end of a selection, depending on the direction in which it was
    // made, so the two ends are compared in order of size. For an empty text the answer is true
    // when both are 0.
    return std::min(c.position, c.anchor) == 0 && std::max(c.position, c.anchor) == length;
}

void TabIntoAFieldSelectsItsTextAndAClickOnlyPlacesTheCaret(User &u)
{
    u.Click("CB_datosCelula");
    u.Enter("E_Voc", "20");
    u.Click("E_Isc");
    u.Press(Key::Tab);
    EXPECT_EQ(u.Focus(), "E_Voc");
    EXPECT_TRUE(SelectsAll(u.CaretOf("E_Voc"), 2));
    u.Click("E_Vm");
    u.Click("E_Voc");
    // Equal ends mean that nothing is selected, in contrast to the same field reached by Tab
    // above.
    EXPECT_EQ(u.CaretOf("E_Voc").position, u.CaretOf("E_Voc").anchor);
    // SetFocus from a handler enters a field as the keyboard does.
    u.Enter("E_Isc", "3.4");
    u.Click("B_limpiar");
    u.Click("B_calcular"); // "Introduzca los datos necesarios", focus to E_Isc
    EXPECT_EQ(u.BoxTexts(), Texts{kMissing});
    EXPECT_EQ(u.Focus(), "E_Isc");
    EXPECT_EQ(u.Text("E_Isc"), "");
    // The round before had an empty field, in which a selection cannot be seen. With "3.4" in
    // place, the other inputs still cause the box, and the focus set by the handler must select
    // all three characters.
    u.Enter("E_Isc", "3.4");
    u.Click("B_calcular");
    EXPECT_EQ(u.BoxTexts(), Texts{kMissing});
    EXPECT_EQ(u.Focus(), "E_Isc");
    EXPECT_TRUE(SelectsAll(u.CaretOf("E_Isc"), 3));
}

void ArrowKeysMoveAmongSiblingsInTabOrder(User &u)
{
    u.Press(Key::Right);
    EXPECT_EQ(u.Focus(), "B_salir");
    u.Press(Key::Down);
    EXPECT_EQ(u.Focus(), "GB_temperaturas"); // a group box among the window's children
    u.Press(Key::Up);
    u.Press(Key::Left);
    EXPECT_EQ(u.Focus(), "CB_datosCelula");
    // With Alt held, an arrow key does not move the focus.
    u.Press(Key::Right, model::kAlt);
    EXPECT_EQ(u.Focus(), "CB_datosCelula");
    for (int i = 0; i < 3; ++i) // past the disabled buttons, to the first group box
        u.Press(Key::Left);
    EXPECT_EQ(u.Focus(), "GB_SCT");
    u.Press(Key::Left); // round to the last of the window's children, and back
    EXPECT_EQ(u.Focus(), "GB_superficie");
    u.Press(Key::Right);
    EXPECT_EQ(u.Focus(), "GB_SCT");
    for (int i = 0; i < 3; ++i) // the group boxes hand the arrows on among their siblings
        u.Press(Key::Right);
    EXPECT_EQ(u.Focus(), "CB_datosCelula");

    // Reached by the arrows, a unit selector is selected and runs its handler.
    u.Click("Cb_temperaturas");
    // The focus has to be on a selector for the arrows to move among its siblings, and the click
    // on the chosen one puts it there without running a handler.
    u.Click("RB_centigrados"); // already selected: it takes the focus, nothing runs
    EXPECT_EQ(u.Focus(), "RB_centigrados");
    u.Press(Key::Down);
    EXPECT_TRUE(u.Checked("RB_kelvin"));
    EXPECT_FALSE(u.Checked("RB_centigrados"));
    // The handler of the newly chosen unit has moved the focus on into its field, so it does not
    // stay on RB_kelvin.
    EXPECT_EQ(u.Focus(), "E_kelvin");
}

void AltSClosesTheWindowFromAField(User &u)
{
    u.Click("CB_superficie"); // "&Superficie" enabled: "&SALIR" still comes first
    u.Click("LE_largo");
    // In an edit field the letter alone is text; only with Alt does it serve as an access key.
    u.Letter(u's');
    EXPECT_EQ(u.Text("LE_largo"), "s"); // typed in a field
    EXPECT_FALSE(u.Closed());
    u.Letter(u's', model::kAlt);
    EXPECT_TRUE(u.Closed());
}

void SAloneClosesTheWindowOutsideFields(User &u)
{
    // The focus starts on a check box, which takes no text, so the letter needs no Alt here.
    EXPECT_EQ(u.Focus(), "CB_datosCelula");
    u.Letter(u's');
    EXPECT_TRUE(u.Closed());
}

void AltOReachesTheTemperatureConverterFirst(User &u)
{
    u.Letter(u'o', model::kAlt); // both sections off: nothing
    EXPECT_TRUE(u.Boxes().empty());
    u.Click("CB_superficie");
    // With the temperature section off its button is disabled, and the letter passes on to the
    // surface converter.
    u.Letter(u'o', model::kAlt);
    EXPECT_EQ(u.BoxTexts(), Texts{"Introduzca el valor de superficie en metros cuadrados"});
    u.Click("Cb_temperaturas");
    // Both converters now answer to the letter and the temperature one wins. The message tells
    // which button was clicked, as their fields are empty.
    u.Letter(u'o', model::kAlt);
    EXPECT_EQ(u.BoxTexts(), Texts{kTemperatureMissing});
}

void AccessKeysOfDisabledButtonsDoNothingAndEnabledOnesKeepTheFocus(User &u)
{
    // With the sections off the buttons for these letters are disabled, so neither a box nor a
    // change of focus may follow.
    for (char16_t letter : {u'c', u'a', u'l'})
        u.Letter(letter, model::kAlt);
    EXPECT_TRUE(u.Boxes().empty());
    EXPECT_EQ(u.Focus(), "CB_datosCelula");
    u.Click("CB_datosCelula");
    u.Enter("E_Voc", "20");
    u.Letter(u'l', model::kAlt); // "&LIMPIAR DATOS"
    EXPECT_EQ(u.Text("E_Voc"), "");
    // An access key clicks the button without taking the focus, whereas a mouse click on B_limpiar
    // leaves the focus there.
    EXPECT_EQ(u.Focus(), "E_Voc");
}

void EnterAndSpaceClickTheFocusedButtonOnlyEscapeNothing(User &u)
{
    u.Click("CB_datosCelula");
    u.Click("E_Ta");
    // The button is reached by Tab, because a mouse click would already run its handler and show a
    // box.
    u.Press(Key::Tab);
    ASSERT_EQ(u.Focus(), "B_calcular");
    u.Press(Key::Return);
    EXPECT_EQ(u.BoxTexts(), Texts{kMissing});
    // The handler has moved the focus to E_Isc after its box, so the way to the button starts
    // again.
    u.Click("E_Ta");
    u.Press(Key::Tab);
    u.Press(Key::Space);
    EXPECT_EQ(u.BoxTexts(), Texts{kMissing});
    u.Click("E_Isc");
    // From a field, Enter must not fall through to a default button, nor may Escape close the
    // window.
    u.Press(Key::Return);
    u.Press(Key::Escape);
    EXPECT_TRUE(u.Boxes().empty());
    EXPECT_FALSE(u.Closed());
    // Enter clicks buttons only: a check box keeps its state.
    u.TabTo("CB_datosCelula");
    u.Press(Key::Return);
    EXPECT_TRUE(u.Checked("CB_datosCelula"));
    EXPECT_FALSE(u.Closed());
}

// Where the focus can be when a key arrives, with every section on or all off.
enum class Holder { Edit, Button, CheckBox, Radio, GroupBox };

// One letter pressed from one place. The last three fields state what must follow: a box or none,
// the window closed or open, and whether the letter ended up in the field. All three are checked
// in each case.
struct KeyCase
{
    const char *name;
    bool sectionsOn;
    Holder holder;
    char16_t letter;
    unsigned modifiers;
    const char *box; // the message the key leads to; nullptr: none
    bool closes; // "&SALIR" clicked
    bool typed; // the letter went into the edit field
};

constexpr unsigned kAlt = model::kAlt;
constexpr unsigned kAltGr = model::kControl | model::kAlt; // as Windows reports AltGr
// The same text as kMissing. It shows that the first calculation was clicked, as its fields are
// empty in these cases.
constexpr char kModule[] = "Introduzca los datos necesarios";

// Only an edit field takes the plain letter as text; from the other places the letter works
// without Alt. Cases with Edit or Radio have the sections on, because Hold clicks controls that
// are closed otherwise.
const KeyCase kKeyCases[] = {
        // Every section on: "C&ONVERTIR" comes before "C&onvertir".
        {"OnEditS", true, Holder::Edit, u's', 0, nullptr, false, true},
        {"OnEditAltS", true, Holder::Edit, u's', kAlt, nullptr, true, false},
        {"OnEditO", true, Holder::Edit, u'o', 0, nullptr, false, true},
        {"OnEditAltO", true, Holder::Edit, u'o', kAlt, kTemperatureMissing, false, false},
        {"OnEditAltC", true, Holder::Edit, u'c', kAlt, kModule, false, false},
        {"OnButtonS", true, Holder::Button, u's', 0, nullptr, true, false},
        {"OnButtonO", true, Holder::Button, u'o', 0, kTemperatureMissing, false, false},
        {"OnCheckBoxS", true, Holder::CheckBox, u's', 0, nullptr, true, false},
        {"OnCheckBoxC", true, Holder::CheckBox, u'c', 0, kModule, false, false},
        {"OnRadioS", true, Holder::Radio, u's', 0, nullptr, true, false},
        {"OnRadioAltO", true, Holder::Radio, u'o', kAlt, kTemperatureMissing, false, false},
        {"OnGroupBoxS", true, Holder::GroupBox, u's', 0, nullptr, true, false},
        {"OnGroupBoxC", true, Holder::GroupBox, u'c', 0, kModule, false, false},
        // Every section off: only "&SALIR" takes a letter.
        {"OffButtonS", false, Holder::Button, u's', 0, nullptr, true, false},
        {"OffButtonAltO", false, Holder::Button, u'o', kAlt, nullptr, false, false},
        {"OffCheckBoxS", false, Holder::CheckBox, u's', 0, nullptr, true, false},
        {"OffCheckBoxC", false, Holder::CheckBox, u'c', 0, nullptr, false, false},
        {"OffGroupBoxS", false, Holder::GroupBox, u's', 0, nullptr, true, false},
        {"OffGroupBoxAltS", false, Holder::GroupBox, u's', kAlt, nullptr, true, false},
        // Ctrl+Alt is AltGr on Windows: it never clicks a button.
        {"OnButtonAltGrS", true, Holder::Button, u's', kAltGr, nullptr, false, false},
        {"OnCheckBoxAltGrC", true, Holder::CheckBox, u'c', kAltGr, nullptr, false, false},
};

// Puts the focus where the case wants it, by the keyboard and the mouse.
void Hold(User &u, Holder h, bool on)
{
    switch (h) {
    case Holder::Edit:
        u.Click("E_Voc");
        break;
    case Holder::Button:
        // Reached by Tab, since a click on this button would close the window.
        u.TabTo("B_salir");
        break;
    case Holder::CheckBox:
        // With the sections off the focus starts on CB_datosCelula, so the other check box gives a
        // different place to press from.
        u.TabTo(on ? "CB_datosCelula" : "Cb_temperaturas");
        break;
    case Holder::Radio:
        // This unit is already chosen once the sections are on, so the click only gives it the
        // focus. An unselected one would pass the focus on to its field.
        u.Click("RB_centigrados");
        break;
    case Holder::GroupBox:
        if (on) {
            u.TabTo("B_salir");
            u.Press(Key::Down); // GB_temperaturas
        } else {
            u.TabTo("CB_datosCelula");
            // The same way as in the arrow scenario: three steps back from the switch, past the
            // disabled buttons, to the first group box.
            for (int i = 0; i < 3; ++i)
                u.Press(Key::Left); // GB_SCT
        }
        break;
    }
}

void AccessLetterFromFocus(User &u, const KeyCase &c)
{
    if (c.sectionsOn)
        AllSectionsOn(u);
    Hold(u, c.holder, c.sectionsOn);
    // Noted before the letter is pressed, because the handler it leads to can move the focus; it
    // names the starting place in a failure.
    const std::string holder = u.Focus();
    u.Letter(c.letter, c.modifiers);
    const Texts seen = u.BoxTexts();
    EXPECT_EQ(seen, c.box ? Texts{c.box} : Texts{}) << "from " << holder;
    EXPECT_EQ(u.Closed(), c.closes) << "from " << holder;
    // The field is empty in all cases before the letter, so any text in it must be the letter.
    EXPECT_EQ(u.Text("E_Voc").empty(), !c.typed) << "from " << holder;
}

// A message box and an error box, answered each way: the handler goes on
// after the box, and the focus lands where it puts it.
void BoxesAnsweredEachWay(User &u, BoxAnswer answer)
{
    // Set before the first click: the box opens while the click is being handled, so the answer
    // must be ready by then.
    u.AnswerBoxes(answer);
    u.Click("CB_datosCelula");
    u.Click("B_calcular");
    auto seen = u.Boxes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Quenvaro");
    EXPECT_EQ(seen[0].text, kMissing);
    EXPECT_EQ(seen[0].icon, ShownBox::None);
    EXPECT_EQ(seen[0].buttons, Texts{"Aceptar"});
    EXPECT_EQ(u.Focus(), "E_Isc"); // the handler's SetFocus, after the box
    EXPECT_FALSE(u.Closed());

    // Vm / Im is 17 / 0 here, which brings up the error box instead of the plain message.
    TypeStc(u, "17", "0", "20", "3.4", "15");
    u.Click("B_calcular");
    seen = u.Boxes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, "Quenvaro");
    EXPECT_EQ(seen[0].text, kDivide);
    EXPECT_EQ(seen[0].icon, ShownBox::Error);
    EXPECT_EQ(seen[0].buttons, Texts{"Aceptar"});
    EXPECT_EQ(u.Focus(), "B_calcular");
    // The window goes on as before.
    u.Enter("E_Im", "3");
    u.Click("B_calcular");
    EXPECT_TRUE(u.Boxes().empty());
    EXPECT_EQ(u.Text("E_Pm"), " 51.00");
}

// ---------------------------------------------------------------------------

class ScenarioTest : public testing::Test
{
public:
    // Takes the function that hands out the driver instead of the driver itself, so registering
    // starts nothing and the driver is asked for when the test body runs. `release` may be null,
    // which means that there is nothing to let go of after a scenario.
    ScenarioTest(WindowDriver &(*driver)(), void (*release)(), std::function<void(User &)> run)
        : driver_(driver), release_(release), run_(std::move(run))
    { }
    void TearDown() override
    {
        // GoogleTest calls this after the body even when an assertion in it has failed, so a
        // driver handed out is given back in that case too.
        if (release_)
            release_();
    }
    void TestBody() override
    {
        WindowDriver &d = driver_();
        // The driver is shared and may still hold the answer set by the scenario before, so it is
        // put back to the plain click on the button.
        d.SetBoxAnswer(BoxAnswer::ClickButton);
        d.Restart();
        // Created after the restart, because the constructor already asks the window for the names
        // of its controls.
        User user(d);
        run_(user);
    }

private:
    WindowDriver &(*driver_)();
    void (*release_)();
    std::function<void(User &)> run_;
};

// Hold the functions given to RegisterScenarios while it runs. Both must be set before the first
// Add, which copies them into each test.
WindowDriver &(*scenarioDriver)() = nullptr;
void (*releaseDriver)() = nullptr;

// Registers one scenario at run time as "suite.name". This must happen before RUN_ALL_TESTS. As
// file and line are the same for all of them, a scenario is told apart by its name.
void Add(const std::string &suite, const std::string &name, std::function<void(User &)> run)
{
    testing::RegisterTest(
            suite.c_str(), name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
            [run, driver = scenarioDriver, release = releaseDriver]() -> testing::Test * {
                // GoogleTest owns the object and deletes it after the test. The return type
                // testing::Test * also sets the fixture class of the suite, which has to be the
                // same for all its tests.
                return new ScenarioTest(driver, release, run);
            });
}

using Named = std::pair<const char *, void (*)(User &)>;

// For scenarios that take nothing but the user; those driven by a table are added one by one with
// a lambda that carries their row.
void AddAll(const char *suite, std::initializer_list<Named> scenarios)
{
    for (const auto &[name, run] : scenarios)
        Add(suite, name, run);
}

} // namespace

void RegisterScenarios(WindowDriver &(*driver)(), void (*release)())
{
    // Stored first, since the calls below copy both pointers as they register.
    scenarioDriver = driver;
    releaseDriver = release;
    AddAll("Module",
           {
                   {"StcWorkedExample", StcWorkedExample},
                   {"IrradianceGWorkedExample", IrradianceGWorkedExample},
                   {"InfinitiesAreWrittenAsInf", InfinitiesAreWrittenAsInf},
                   {"ResultsOfAThousandOrMoreAreShownWhole", ResultsOfAThousandOrMoreAreShownWhole},
                   {"UnderGUserErrorsWriteNothing", UnderGUserErrorsWriteNothing},
                   {"ClearingAfterBothCalculationsEmptiesEveryModuleField",
                    ClearingAfterBothCalculationsEmptiesEveryModuleField},
                   {"SectionSwitchAndClearButtonFollowTheirStateTable",
                    SectionSwitchAndClearButtonFollowTheirStateTable},
           });
    Add("Module", "RealModulesGiveTheirRatedPowerAndArea", RealModulesGiveTheirRatedPowerAndArea);
    // The lambdas keep a reference to the row and run long after this loop. That works because the
    // table has static storage; a local table would be gone by then.
    for (const StcFailure &c : kStcFailures)
        Add("StcFailure", c.name, [&c](User &u) { StcFails(u, c); });

    AddAll("Tools",
           {
                   {"SurfaceCalculatorWritesIntoTheSelectedUnitOnly",
                    SurfaceCalculatorWritesIntoTheSelectedUnitOnly},
                   {"SurfaceCalculatorRejectsMissingAndUnreadableSides",
                    SurfaceCalculatorRejectsMissingAndUnreadableSides},
                   {"ConvertingAResultBack", ConvertingAResultBack},
                   {"OverflowsShowTheErrorBoxAndChangeNoField",
                    OverflowsShowTheErrorBoxAndChangeNoField},
                   {"TemperatureSectionSwitchesOffAndStartsAgainFromCelsius",
                    TemperatureSectionSwitchesOffAndStartsAgainFromCelsius},
                   {"SurfaceSectionSwitchedOffKeepsTheLastUnitFieldOpen",
                    SurfaceSectionSwitchedOffKeepsTheLastUnitFieldOpen},
                   {"ToolsLeaveTheModuleCalculatorAlone", ToolsLeaveTheModuleCalculatorAlone},
           });
    // These references point into the static vector inside Conversions(), which is const, so its
    // rows do not move.
    for (const Conversion &c : Conversions())
        Add("Conversion", c.name, [&c](User &u) { Converts(u, c); });
    for (const KnownFieldProblem &c : kKnownFieldProblems)
        Add("KnownFieldProblem", c.name, [&c](User &u) { KnownFieldProblemShowsTheMessage(u, c); });

    AddAll("Keyboard",
           {
                   {"TabCyclesThroughTheSwitchesAndExitAtStart",
                    TabCyclesThroughTheSwitchesAndExitAtStart},
                   {"TabCycleWithEverySectionOnReachesOnlyTheSelectedUnit",
                    TabCycleWithEverySectionOnReachesOnlyTheSelectedUnit},
                   {"TabIntoAFieldSelectsItsTextAndAClickOnlyPlacesTheCaret",
                    TabIntoAFieldSelectsItsTextAndAClickOnlyPlacesTheCaret},
                   {"ArrowKeysMoveAmongSiblingsInTabOrder", ArrowKeysMoveAmongSiblingsInTabOrder},
                   {"AltSClosesTheWindowFromAField", AltSClosesTheWindowFromAField},
                   {"SAloneClosesTheWindowOutsideFields", SAloneClosesTheWindowOutsideFields},
                   {"AltOReachesTheTemperatureConverterFirst",
                    AltOReachesTheTemperatureConverterFirst},
                   {"AccessKeysOfDisabledButtonsDoNothingAndEnabledOnesKeepTheFocus",
                    AccessKeysOfDisabledButtonsDoNothingAndEnabledOnesKeepTheFocus},
                   {"EnterAndSpaceClickTheFocusedButtonOnlyEscapeNothing",
                    EnterAndSpaceClickTheFocusedButtonOnlyEscapeNothing},
           });
    for (const KeyCase &c : kKeyCases)
        Add("AccessLetter", c.name, [&c](User &u) { AccessLetterFromFocus(u, c); });

    // A local array, unlike the tables above, so the lambdas must not refer to its entries.
    const std::pair<const char *, BoxAnswer> answers[] = {{"ClickButton", BoxAnswer::ClickButton},
                                                          {"Enter", BoxAnswer::Enter},
                                                          {"Escape", BoxAnswer::Escape},
                                                          {"Space", BoxAnswer::Space},
                                                          {"CloseBox", BoxAnswer::CloseBox}};
    // The answer is copied into the lambda, which outlives the array. The explicit initialiser is
    // needed because C++17 does not let a lambda capture a structured binding by its name alone.
    for (const auto &[name, answer] : answers)
        Add("BoxAnswered", name, [answer = answer](User &u) { BoxesAnsweredEachWay(u, answer); });
}

} // namespace behaviour

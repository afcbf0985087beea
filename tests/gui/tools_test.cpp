// The two unit tools through the real window: the temperature converter and
// the surface calculator and converter.

#include "gui_fixture.h"

namespace {

using Texts = std::vector<std::string>;

// The helpers list the fields and the unit selectors in one shared order, Celsius, kelvin,
// Fahrenheit and m2, cm2, mm2, so a single index 0 to 2 picks a field together with its radio
// button. Reordering one list without the other would make the tables below type into a field
// whose unit is not selected.
class ToolsTest : public FormTest
{
protected:
    std::vector<vcl::TEdit *> Temperatures() const
    {
        return {form->E_centigrados, form->E_kelvin, form->E_farenheit};
    }
    std::vector<vcl::TEdit *> Surfaces() const { return {form->E_m2, form->E_cm2, form->E_mm2}; }
    static Texts TextsOf(const std::vector<vcl::TEdit *> &fields)
    {
        Texts texts;
        for (vcl::TEdit *f : fields)
            texts.push_back(f->Text());
        return texts;
    }
    // Gives one character per control, 'E' for enabled and '-' for disabled, so a whole section
    // compares as one string and a mismatch shows by its position which control differs.
    static std::string Enabled(const std::vector<QWidget *> &controls)
    {
        std::string s;
        for (QWidget *c : controls)
            s += c->isEnabled() ? 'E' : '-';
        return s;
    }
    // The index is not checked: i must be 0, 1 or 2, in the order of Temperatures().
    vcl::TRadioButton *TemperatureUnit(int i) const
    {
        return std::array{form->RB_centigrados, form->RB_kelvin, form->RB_farenheit}[i];
    }
    vcl::TRadioButton *SurfaceUnit(int i) const
    {
        return std::array{form->RB_m2, form->RB_Cm2, form->RB_mm2}[i];
    }
    // Everything the module calculator shows and allows.
    std::string ModuleSnapshot() const
    {
        std::string s;
        // findChildren searches the whole subtree of each group box, so the snapshot holds the
        // name and enabled state of its widgets, and the text as well where the widget is a line
        // edit. The casts give the braced list a single element type.
        for (QObject *o :
             {static_cast<QObject *>(form->GB_SCT), static_cast<QObject *>(form->GB_datosCelula),
              static_cast<QObject *>(form->GB_DatosAmbientales),
              static_cast<QObject *>(form->Gb_conciciones2)})
            for (QWidget *w : o->findChildren<QWidget *>())
                s += w->objectName().toStdString() + (w->isEnabled() ? "+" : "-")
                     + (dynamic_cast<QLineEdit *>(w)
                                ? static_cast<QLineEdit *>(w)->text().toStdString()
                                : "")
                     + ";";
        // These four sit directly on the window, not in one of the group boxes above, so the loop
        // over the groups does not reach them.
        for (QWidget *w :
             {static_cast<QWidget *>(form->B_calcular), static_cast<QWidget *>(form->B_calcular2),
              static_cast<QWidget *>(form->B_limpiar),
              static_cast<QWidget *>(form->CB_datosCelula)})
            s += w->isEnabled() ? "+" : "-";
        return s + (form->CB_datosCelula->Checked() ? "on" : "off");
    }
};

enum class Tool { Temperature, Surface };

// One worked example: the value typed into the known field and the texts expected in the three
// fields, listed in the order of the unit index.
struct Conversion
{
    Tool tool;
    int unit; // 0, 1, 2: the unit selector of the known field
    const char *typed;
    Texts shown; // the tool's three fields afterwards
};

class Conversions : public ToolsTest, public testing::WithParamInterface<Conversion>
{
};

TEST_P(Conversions, ConvertTheKnownValue)
{
    const Conversion &c = GetParam();
    const bool surface = c.tool == Tool::Surface;
    const std::vector<vcl::TEdit *> fields = surface ? Surfaces() : Temperatures();
    vcl::TButton *convert = surface ? form->B_convertirSuperficie : form->B_convertir;
    // The section starts switched off with its selectors disabled, so it has to be switched on
    // before a unit can be chosen.
    Click(surface ? form->CB_superficie : form->Cb_temperaturas);
    Click(surface ? SurfaceUnit(c.unit) : TemperatureUnit(c.unit));
    Type(fields[static_cast<std::size_t>(c.unit)], QString::fromLatin1(c.typed));
    Click(convert);
    // The comparison includes the known field, which must keep the text exactly as typed: "100"
    // stays "100" and does not become "100.00".
    EXPECT_EQ(TextsOf(fields), c.shown);
    EXPECT_EQ(Focused(), convert);
}

constexpr Tool kT = Tool::Temperature;
constexpr Tool kS = Tool::Surface;

INSTANTIATE_TEST_SUITE_P(
        WorkedExamples, Conversions,
        testing::Values(Conversion{kT, 0, "100", {"100", "373.00", "212.00"}},
                        Conversion{kT, 0, "0", {"0", "273.00", " 32.00"}},
                        Conversion{kT, 0, "-40", {"-40", "233.00", "-40.00"}},
                        Conversion{kT, 1, "273", {"  0.00", "273", " 32.00"}},
                        Conversion{kT, 1, "0", {"-273.00", "0", "-459.40"}},
                        Conversion{kT, 2, "212", {"100.00", "373.00", "212"}},
                        Conversion{kT, 2, "32", {"  0.00", "273.00", "32"}},
                        Conversion{kT, 0, "1e5120", {"1e5120", "  +Inf", "  +Inf"}},
                        Conversion{kS, 0, "1", {"1", "10000.00", "1000000.00"}},
                        Conversion{kS, 1, "10000", {"1.000000", "10000", "1000000.00"}},
                        Conversion{kS, 2, "1000000", {"1.00000000", "10000.000000", "1000000"}},
                        Conversion{kS, 2, "-1e9999", {"  -Inf", "  -Inf", "-1e9999"}},
                        // Ties at the sixth and the eighth decimal go up.
                        Conversion{kS, 1, "0.025", {"0.000003", "0.025", "  2.50"}},
                        Conversion{kS, 2, "0.025", {"0.00000003", "0.000250", "0.025"}},
                        Conversion{kS, 2, "0.45", {"0.00000045", "0.004500", "0.45"}}));

TEST_F(ToolsTest, SurfaceCalculatorWritesIntoTheSelectedUnitOnly)
{
    Click(form->CB_superficie);
    Type(form->LE_largo, QStringLiteral("2"));
    Type(form->LE_ancho, QStringLiteral("3"));
    Click(form->B_calcularSuperficie);
    // 2 * 3 = 6 goes into the m2 field, the unit selected when the section is switched on; the
    // other two fields stay empty until a conversion is asked for.
    EXPECT_EQ(TextsOf(Surfaces()), (Texts{"  6.00", "", ""}));
    EXPECT_EQ(Focused(), form->B_calcularSuperficie);

    // Converted as it stands, leading blanks and all.
    Click(form->B_convertirSuperficie);
    EXPECT_EQ(TextsOf(Surfaces()), (Texts{"  6.00", "60000.00", "6000000.00"}));

    // Square centimetres: no conversion, the other fields keep the old area.
    Click(form->RB_Cm2);
    Type(form->LE_largo, QStringLiteral("10"));
    Type(form->LE_ancho, QStringLiteral("10"));
    Click(form->B_calcularSuperficie);
    // 10 * 10 = 100 is written as it is, because the sides are taken to be in the selected unit.
    // 6.00 and 6000000.00 are left from the earlier conversion, so the three fields no longer
    // describe the same area.
    EXPECT_EQ(TextsOf(Surfaces()), (Texts{"  6.00", "100.00", "6000000.00"}));
    EXPECT_EQ(form->LE_largo->Text(), "10");
}

TEST_F(ToolsTest, SurfaceCalculatorRejectsMissingAndUnreadableSides)
{
    Click(form->CB_superficie);
    Type(form->LE_largo, QStringLiteral("2"));
    Click(form->B_calcularSuperficie); // width empty: the caret to the length, no message
    EXPECT_TRUE(TakeBoxes().empty());
    EXPECT_EQ(Focused(), form->LE_largo);
    // A decimal comma is not accepted. Each side is tried in turn as the unreadable one, and in
    // both cases the caret goes to the length, even when the width is at fault.
    for (auto [length, width] : {std::pair{"2,5", "3"}, std::pair{"3", "2,5"}}) {
        Type(form->LE_largo, QString::fromLatin1(length));
        Type(form->LE_ancho, QString::fromLatin1(width));
        Click(form->B_calcularSuperficie);
        const auto seen = TakeBoxes();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, QStringLiteral("Introduzca valores adecuados"));
        EXPECT_EQ(Focused(), form->LE_largo);
        // Three empty strings: a rejected calculation writes no area. The parentheses matter,
        // since they select the constructor that takes a count and a value.
        EXPECT_EQ(TextsOf(Surfaces()), Texts(3, ""));
    }
}

TEST_F(ToolsTest, ConvertingAResultBack)
{
    Click(form->Cb_temperaturas);
    Type(form->E_centigrados, QStringLiteral("100"));
    Click(form->B_convertir);
    // Choosing another unit opens its field and moves the caret there, while the converted text
    // stays, so "373.00" becomes the known value of the next conversion.
    Click(form->RB_kelvin);
    EXPECT_TRUE(form->E_kelvin->isEnabled());
    EXPECT_EQ(Focused(), form->E_kelvin);
    Click(form->B_convertir);
    // Celsius now reads "100.00" and no longer the typed "100", which shows that it was recomputed
    // from kelvin.
    EXPECT_EQ(TextsOf(Temperatures()), (Texts{"100.00", "373.00", "212.00"}));
    Type(form->E_centigrados, QString()); // disabled: typing reaches nothing
    Click(form->RB_centigrados);
    Type(form->E_centigrados, QStringLiteral("0"));
    Click(form->B_convertir);
    Click(form->RB_farenheit); // " 32.00" with its leading blank
    Click(form->B_convertir);
    EXPECT_TRUE(TakeBoxes().empty());
    // " 32.00" is read as 32 in spite of its blank and gives 0 Celsius and 273 kelvin, while the
    // Fahrenheit field keeps its own text.
    EXPECT_EQ(TextsOf(Temperatures()), (Texts{"  0.00", "273.00", " 32.00"}));

    Click(form->CB_superficie);
    Click(form->RB_Cm2);
    Type(form->E_cm2, QStringLiteral("10000"));
    Click(form->B_convertirSuperficie);
    Click(form->RB_mm2);
    Click(form->B_convertirSuperficie);
    // The first conversion writes 1.000000 into m2 and 1000000.00 into mm2. The second starts from
    // mm2, so m2 is rewritten with eight decimals and cm2 with six; the longer texts prove that
    // the second one ran.
    EXPECT_EQ(TextsOf(Surfaces()), (Texts{"1.00000000", "10000.000000", "1000000.00"}));
}

// One rejected entry: the tool, the index of the known field, what is typed there and the exact
// message expected.
struct KnownFieldProblem
{
    bool temperature;
    int unit;
    const char *typed;
    const char *message;
};

class KnownFieldProblems : public ToolsTest, public testing::WithParamInterface<KnownFieldProblem>
{
};

TEST_P(KnownFieldProblems, ShowTheMessageAndTheCaretGoesBackToTheKnownField)
{
    const KnownFieldProblem &c = GetParam();
    Click(c.temperature ? form->Cb_temperaturas : form->CB_superficie);
    Click(c.temperature ? TemperatureUnit(c.unit) : SurfaceUnit(c.unit));
    const std::vector<vcl::TEdit *> fields = c.temperature ? Temperatures() : Surfaces();
    // The marker tells a field left alone from one that was cleared or overwritten. It has to
    // reach the two disabled fields as well, which typing cannot do.
    for (vcl::TEdit *f : fields)
        Put(f, "7");
    vcl::TEdit *known = fields[static_cast<std::size_t>(c.unit)];
    // Typing replaces the marker, so the rows with an empty string leave the known field empty.
    Type(known, QString::fromLatin1(c.typed));
    Click(c.temperature ? form->B_convertir : form->B_convertirSuperficie);
    const auto seen = TakeBoxes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text.toStdString(), c.message);
    EXPECT_EQ(Focused(), known);
    for (vcl::TEdit *f : fields) {
        if (f != known) {
            EXPECT_EQ(f->Text(), "7");
        }
    }
}

constexpr const char kTemperatureMissing[] = "Introduzca el valor de temperatura conocido";
constexpr const char kTemperatureInvalid[] = "Introduzca un valor de temperatura válido";
constexpr const char kSurfaceInvalid[] = "Introduzca un valor de superficie válido";

// An empty field counts as missing, but one with blanks alone counts as invalid. A trailing blank,
// as in "1 ", is refused although leading blanks are accepted in a result that is converted back.
// The missing message is the same for the three temperatures, whereas for surfaces it names the
// unit.
INSTANTIATE_TEST_SUITE_P(
        Table, KnownFieldProblems,
        testing::Values(
                KnownFieldProblem{true, 0, "", kTemperatureMissing},
                KnownFieldProblem{true, 1, "", kTemperatureMissing},
                KnownFieldProblem{true, 2, "", kTemperatureMissing},
                KnownFieldProblem{true, 0, "37,5", kTemperatureInvalid},
                KnownFieldProblem{true, 1, "   ", kTemperatureInvalid},
                KnownFieldProblem{true, 2, "98.6F", kTemperatureInvalid},
                KnownFieldProblem{false, 0, "",
                                  "Introduzca el valor de superficie en metros cuadrados"},
                KnownFieldProblem{false, 1, "",
                                  "Introduzca el valor de superficie en centímetros cuadrados"},
                KnownFieldProblem{false, 2, "",
                                  "Introduzca el valor de superficie en milímetros cuadrados"},
                KnownFieldProblem{false, 0, "2,5", kSurfaceInvalid},
                KnownFieldProblem{false, 1, "1 ", kSurfaceInvalid},
                KnownFieldProblem{false, 2, "mil", kSurfaceInvalid}));

// A finite entry whose result overflows raises the error box, unlike an entry that is itself out
// of range, which is shown as an infinity.
TEST_F(ToolsTest, OverflowsShowTheErrorBoxAndChangeNoField)
{
    Click(form->Cb_temperaturas);
    Click(form->CB_superficie);
    // 1e308 * 1.8 exceeds the largest double, about 1.797e308. The kelvin field must stay empty
    // too, so the results have to be worked out before the first one is written.
    Type(form->E_centigrados, QStringLiteral("1e308")); // its kelvin would fit; its Fahrenheit not
    Click(form->B_convertir);
    // In cm2 this is 1e307, which fits; in mm2 it would be 1e309, which does not.
    Type(form->E_m2, QStringLiteral("1e303"));
    Click(form->B_convertirSuperficie);
    // The product of the sides would be 1e400. The m2 field must keep 1e303 from the step before.
    Type(form->LE_largo, QStringLiteral("1e200"));
    Type(form->LE_ancho, QStringLiteral("1e200"));
    Click(form->B_calcularSuperficie);
    const auto seen = TakeBoxes();
    ASSERT_EQ(seen.size(), 3u);
    for (const SeenBox &b : seen) {
        EXPECT_EQ(b.text, QStringLiteral("Desbordamiento de coma flotante."));
        EXPECT_EQ(b.icon, QMessageBox::Critical);
    }
    EXPECT_EQ(TextsOf(Temperatures()), (Texts{"1e308", "", ""}));
    EXPECT_EQ(TextsOf(Surfaces()), (Texts{"1e303", "", ""}));
}

TEST_F(ToolsTest, TemperatureSectionSwitchesOffAndStartsAgainFromCelsius)
{
    // The positions in the strings below follow this order: three labels, the convert button,
    // three selectors, then the three fields. "EEEEEEEE--" therefore means that Celsius is the one
    // open field.
    std::vector<QWidget *> section
            = {form->L_centigrados,  form->L_kelvin,   form->L_farenheit,  form->B_convertir,
               form->RB_centigrados, form->RB_kelvin,  form->RB_farenheit, form->E_centigrados,
               form->E_kelvin,       form->E_farenheit};
    Click(form->Cb_temperaturas);
    EXPECT_EQ(Enabled(section), "EEEEEEEE--");
    EXPECT_TRUE(form->RB_centigrados->Checked());
    EXPECT_EQ(Focused(), form->E_centigrados);
    Click(form->RB_kelvin);
    Type(form->E_kelvin, QStringLiteral("300"));
    Click(form->B_convertir);
    Click(form->RB_kelvin); // already selected: nothing runs
    EXPECT_EQ(Enabled(section), "EEEEEEE-E-");
    Click(form->Cb_temperaturas);
    EXPECT_EQ(Enabled(section), "----------");
    EXPECT_EQ(TextsOf(Temperatures()), Texts(3, ""));
    EXPECT_FALSE(form->RB_kelvin->Checked());
    EXPECT_EQ(Focused(), form->Cb_temperaturas);
    // Kelvin was the last unit in use, yet switching on again selects Celsius: the section does
    // not remember its unit.
    Click(form->Cb_temperaturas);
    EXPECT_TRUE(form->RB_centigrados->Checked());
    EXPECT_EQ(Enabled(section), "EEEEEEEE--");
}

TEST_F(ToolsTest, SurfaceSectionSwitchedOffKeepsTheLastUnitFieldOpen)
{
    // Ten controls that go on and off together come first and the three unit fields last, so the
    // final three characters tell which field is open.
    std::vector<QWidget *> section = {form->B_convertirSuperficie,
                                      form->B_calcularSuperficie,
                                      form->LE_largo,
                                      form->LE_ancho,
                                      form->L_m2,
                                      form->L_cm2,
                                      form->L_mm2,
                                      form->RB_m2,
                                      form->RB_Cm2,
                                      form->RB_mm2,
                                      form->E_m2,
                                      form->E_cm2,
                                      form->E_mm2};
    Click(form->CB_superficie);
    EXPECT_EQ(Enabled(section), "EEEEEEEEEEE--");
    EXPECT_TRUE(form->RB_m2->Checked());
    EXPECT_EQ(Focused(), form->LE_largo);
    Click(form->RB_Cm2);
    Type(form->E_cm2, QStringLiteral("5"));
    Type(form->LE_largo, QStringLiteral("2"));
    Click(form->CB_superficie);
    // The lone 'E' is the cm2 field, the unit selected before the switch. It is emptied like the
    // others but stays enabled.
    EXPECT_EQ(Enabled(section), "-----------E-");
    EXPECT_EQ(TextsOf(Surfaces()), Texts(3, ""));
    EXPECT_EQ(form->LE_largo->Text(), "");
    EXPECT_FALSE(form->LE_largo->EditLabel()->isEnabled());
    Type(form->E_cm2, QStringLiteral("77")); // still open to typing
    Click(form->CB_superficie);
    EXPECT_EQ(Enabled(section), "EEEEEEEEEEE--");
    // Switching on selects m2 again and closes the cm2 field, but does not clear it, so the 77
    // typed in between is still there.
    EXPECT_EQ(TextsOf(Surfaces()), (Texts{"", "77", ""}));
    EXPECT_EQ(Focused(), form->LE_largo);
}

TEST_F(ToolsTest, ToolsLeaveTheModuleCalculatorAlone)
{
    Click(form->CB_datosCelula);
    Type(form->E_Isc, QStringLiteral("3.4"));
    // Taken after the module section is switched on and a value is typed, so that a stray clearing
    // or disabling would change the string.
    const std::string before = ModuleSnapshot();
    Click(form->Cb_temperaturas);
    Type(form->E_centigrados, QStringLiteral("25"));
    Click(form->B_convertir);
    Click(form->CB_superficie);
    Type(form->LE_largo, QStringLiteral("1"));
    Type(form->LE_ancho, QStringLiteral("2"));
    Click(form->B_calcularSuperficie);
    Click(form->B_convertirSuperficie);
    // Switching the tools off clears their fields, so that path is also checked for effects on the
    // module fields.
    Click(form->Cb_temperaturas);
    Click(form->CB_superficie);
    EXPECT_EQ(ModuleSnapshot(), before);
}

} // namespace

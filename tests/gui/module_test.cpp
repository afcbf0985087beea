// The module calculator through the real window: the section switch, the
// clear button, the STC calculation and the calculation under irradiance G.

#include "core/decimal_text.h"
#include "gui_fixture.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

class ModuleTest : public FormTest
{
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        Click(form->CB_datosCelula);
    }
    void TypeStc(const char *vm, const char *im, const char *voc, const char *isc, const char *eff)
    {
        Type(form->E_Vm, QString::fromLatin1(vm));
        Type(form->E_Im, QString::fromLatin1(im));
        Type(form->E_Voc, QString::fromLatin1(voc));
        Type(form->E_Isc, QString::fromLatin1(isc));
        Type(form->E_eficiencia, QString::fromLatin1(eff));
    }
    std::vector<vcl::TEdit *> StcOutputs() const
    {
        return {form->E_FF, form->E_Pm, form->E_Rm, form->E_Ac, form->E_Tc};
    }
    std::vector<vcl::TEdit *> GOutputs() const
    {
        return {form->E_Tc2, form->E_Voc2, form->E_Isc2, form->E_pmp2, form->E_eficiencia2};
    }
    static std::vector<std::string> TextsOf(const std::vector<vcl::TEdit *> &fields)
    {
        std::vector<std::string> texts;
        for (vcl::TEdit *f : fields)
            texts.push_back(f->Text());
        return texts;
    }
    void MarkAll(const std::vector<vcl::TEdit *> &fields)
    {
        for (vcl::TEdit *f : fields)
            Put(f, "previo");
    }
};

using Texts = std::vector<std::string>;

TEST_F(ModuleTest, StcWorkedExample)
{
    TypeStc("17", "3", "20", "3.4", "15");
    Click(form->B_calcular);
    EXPECT_EQ(TextsOf(StcOutputs()), (Texts{"  0.75", " 51.00", "  5.67", "  0.34", "298"}));
    EXPECT_TRUE(form->B_calcular2->isEnabled());
    EXPECT_EQ(Focused(), form->B_calcular);
}

TEST_F(ModuleTest, IrradianceGWorkedExampleUsesTheDisplayedFillFactorAndArea)
{
    CalculateWorkedExample();
    // Tc2 = 25 + 298; Voc2 = 20 - 25 * 0.0023; Isc2 = 0.8 * 3.4; Pm2 = Isc2 * Voc2 * 0.75;
    // efficiency = Pm2 / (800 * 0.34) * 100.
    EXPECT_EQ(TextsOf(GOutputs()), (Texts{"323.00", " 19.94", "  2.72", " 40.68", " 14.96"}));

    // A fill factor typed over the displayed one is what the next run uses.
    Put(form->E_FF, "0.5");
    Click(form->B_calcular2);
    EXPECT_EQ(form->E_pmp2->Text(), " 27.12");
}

struct StcFailure
{
    const char *what;
    const char *vm, *im, *voc, *isc, *eff;
    const char *box; // the text the box shows
    bool errorBox; // a fault (error box) or a user error (message box)
    const char *focused; // where the focus ends
};

class StcFailures : public ModuleTest, public testing::WithParamInterface<StcFailure>
{
};

TEST_P(StcFailures, ReportTheFirstProblemAndWriteNothing)
{
    const StcFailure &c = GetParam();
    SCOPED_TRACE(c.what);
    MarkAll(StcOutputs());
    TypeStc(c.vm, c.im, c.voc, c.isc, c.eff);
    Click(form->B_calcular);
    const auto seen = TakeBoxes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text.toStdString(), c.box);
    EXPECT_EQ(seen[0].icon, c.errorBox ? QMessageBox::Critical : QMessageBox::NoIcon);
    EXPECT_EQ(FocusName(Focused()), c.focused);
    EXPECT_EQ(TextsOf(StcOutputs()), Texts(5, "previo"));
    EXPECT_FALSE(form->B_calcular2->isEnabled());
}

constexpr const char kMissing[] = "Introduzca los datos necesarios";
constexpr const char kInvalid[] = "Introduzca datos válidos";

INSTANTIATE_TEST_SUITE_P(
        Table, StcFailures,
        testing::Values(
                StcFailure{"Vm empty", "", "3", "20", "3.4", "15", kMissing, false, "E_Isc"},
                StcFailure{"Im empty", "17", "", "20", "3.4", "15", kMissing, false, "E_Isc"},
                StcFailure{"Voc empty", "17", "3", "", "3.4", "15", kMissing, false, "E_Isc"},
                StcFailure{"Isc empty", "17", "3", "20", "", "15", kMissing, false, "E_Isc"},
                StcFailure{"eff empty", "17", "3", "20", "3.4", "", kMissing, false, "E_Isc"},
                StcFailure{"Vm blank", " ", "3", "20", "3.4", "15", kInvalid, false, "E_Vm"},
                StcFailure{"Im comma", "17", "12,5", "20", "3.4", "15", kInvalid, false, "E_Im"},
                StcFailure{"Voc letters", "17", "3", "veinte", "3.4", "15", kInvalid, false,
                           "E_Voc"},
                StcFailure{"Isc sign", "17", "3", "20", "-", "15", kInvalid, false, "E_Isc"},
                StcFailure{"eff trailing blank", "17", "3", "20", "3.4", "15 ", kInvalid, false,
                           "E_eficiencia"},
                StcFailure{"two unreadable", "17", "3x", "2,0", "3.4", "15", kInvalid, false,
                           "E_Im"},
                StcFailure{"Im 0", "17", "0", "20", "3.4", "15",
                           "División de coma flotante por cero.", true, "B_calcular"},
                StcFailure{"Vm and Im 0", "0", "0", "20", "3.4", "15",
                           "Operación de coma flotante no válida.", true, "B_calcular"},
                StcFailure{"Voc 0", "17", "3", "0", "3.4", "15",
                           "División de coma flotante por cero.", true, "B_calcular"},
                StcFailure{"eff 0", "17", "3", "20", "3.4", "0",
                           "División de coma flotante por cero.", true, "B_calcular"},
                StcFailure{"Vm beyond doubles", "1e400", "3", "20", "3.4", "15",
                           "Desbordamiento de coma flotante.", true, "B_calcular"},
                StcFailure{"Pm beyond doubles", "1e200", "1e200", "20", "3.4", "15",
                           "Desbordamiento de coma flotante.", true, "B_calcular"},
                StcFailure{"infinity times zero", "1e5120", "0", "20", "3.4", "15",
                           "Operación de coma flotante no válida.", true, "B_calcular"}));

TEST_F(ModuleTest, InfinitiesFromAHugeExponentAreWrittenAsInf)
{
    TypeStc("1e5120", "3", "20", "3.4", "15");
    Click(form->B_calcular);
    EXPECT_EQ(TextsOf(StcOutputs()), (Texts{"  +Inf", "  +Inf", "  +Inf", "  +Inf", "298"}));
    TypeStc("-1e9999", "3", "20", "3.4", "15");
    Click(form->B_calcular);
    EXPECT_EQ(form->E_Pm->Text(), "  -Inf");
}

TEST_F(ModuleTest, ResultsOfAThousandOrMoreAreShownWhole)
{
    TypeStc("-50", "40", "60", "45", "20");
    Click(form->B_calcular);
    EXPECT_EQ(form->E_Pm->Text(), "-2000.00");
    EXPECT_EQ(form->E_Rm->Text(), " -1.25");
}

TEST_F(ModuleTest, ZeroAreaFaultsAfterFourOutputsUnderG)
{
    TypeStc("17", "3", "20", "3.4", "15");
    Click(form->B_calcular);
    MarkAll(GOutputs());
    Put(form->E_Ac, "  0.00");
    Type(form->E_TONC, QStringLiteral("318"));
    Type(form->E_irradiancia, QStringLiteral("800"));
    Type(form->E_Ta, QStringLiteral("298"));
    Click(form->B_calcular2);
    const auto seen = TakeBoxes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("División de coma flotante por cero."));
    EXPECT_EQ(TextsOf(GOutputs()), (Texts{"323.00", " 19.94", "  2.72", " 40.68", "previo"}));

    // The next calculation runs normally.
    Put(form->E_Ac, "  0.34");
    Click(form->B_calcular2);
    EXPECT_EQ(form->E_eficiencia2->Text(), " 14.96");
}

TEST_F(ModuleTest, UnderGUserErrorsWriteNothing)
{
    TypeStc("17", "3", "20", "3.4", "15");
    Click(form->B_calcular);
    MarkAll(GOutputs());
    Type(form->E_irradiancia, QStringLiteral("800"));
    Type(form->E_Ta, QStringLiteral("298"));
    Click(form->B_calcular2); // TONC empty
    Type(form->E_TONC, QStringLiteral("318"));
    Type(form->E_irradiancia, QStringLiteral("8,0"));
    Click(form->B_calcular2);
    const auto seen = TakeBoxes();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].text.toStdString(), kMissing);
    EXPECT_EQ(seen[1].text.toStdString(), kInvalid);
    EXPECT_EQ(Focused(), form->E_irradiancia);
    EXPECT_EQ(TextsOf(GOutputs()), Texts(5, "previo"));
}

TEST_F(ModuleTest, ClearingAfterBothCalculationsEmptiesEveryModuleField)
{
    CalculateWorkedExample();
    ASSERT_EQ(form->E_eficiencia2->Text(), " 14.96");
    Click(form->B_limpiar);
    for (vcl::TEdit *f :
         {form->E_Isc, form->E_Voc, form->E_Vm, form->E_Im, form->E_eficiencia, form->E_TONC,
          form->E_irradiancia, form->E_Ta, form->E_FF, form->E_Tc, form->E_Ac, form->E_Pm,
          form->E_Rm, form->E_Tc2, form->E_Voc2, form->E_Isc2, form->E_pmp2, form->E_eficiencia2})
        EXPECT_TRUE(f->text().isEmpty()) << FocusName(f);
    EXPECT_FALSE(form->B_calcular2->isEnabled());
    EXPECT_TRUE(form->B_calcular->isEnabled());
}

TEST_F(ModuleTest, SectionSwitchAndClearButtonFollowTheirStateTable)
{
    auto inputs = {form->E_Isc,        form->E_Voc,  form->E_Vm,          form->E_Im,
                   form->E_eficiencia, form->E_TONC, form->E_irradiancia, form->E_Ta};
    auto state = [&] {
        std::string s;
        for (vcl::TEdit *f : inputs)
            s += f->isEnabled() ? 'E' : '-';
        for (QWidget *b :
             {static_cast<QWidget *>(form->B_calcular), static_cast<QWidget *>(form->B_limpiar),
              static_cast<QWidget *>(form->B_calcular2)})
            s += b->isEnabled() ? 'B' : '-';
        return s;
    };
    EXPECT_EQ(state(), "EEEEEEEEBB-"); // on, no usable result
    EXPECT_EQ(Focused(), form->E_Isc);
    TypeStc("17", "3", "20", "3.4", "15");
    Click(form->B_calcular);
    EXPECT_EQ(state(), "EEEEEEEEBBB");
    Click(form->CB_datosCelula); // off: texts stay
    EXPECT_EQ(state(), "-----------");
    EXPECT_EQ(form->E_Pm->Text(), " 51.00");
    EXPECT_EQ(form->E_Vm->Text(), "17");
    Click(form->CB_datosCelula); // on again: no result usable until the next run
    EXPECT_EQ(state(), "EEEEEEEEBB-");
    Click(form->B_calcular);
    Click(form->Cb_temperaturas);
    Type(form->E_centigrados, QStringLiteral("21"));
    Click(form->B_limpiar);
    EXPECT_EQ(state(), "EEEEEEEEBB-");
    for (vcl::TEdit *f :
         {form->E_Isc, form->E_Voc, form->E_eficiencia, form->E_Pm, form->E_FF, form->E_Tc,
          form->E_Vm, form->E_Im, form->E_Ta, form->E_irradiancia, form->E_Ac, form->E_TONC,
          form->E_Rm, form->E_Tc2, form->E_Voc2, form->E_Isc2, form->E_eficiencia2, form->E_pmp2})
        EXPECT_EQ(f->Text(), "") << f->objectName().toStdString();
    EXPECT_EQ(form->E_centigrados->Text(), "21");
    EXPECT_EQ(Focused(), form->B_limpiar);
}

// Real modules typed from their data sheets.
struct Module
{
    std::string name, isc, voc, imp, vmp;
    double area, noct, stc;
};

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

double Shown(vcl::TEdit *field)
{
    return quenvaro::ParseDecimal(field->Text()).value;
}

TEST_F(ModuleTest, RealModulesGiveTheirRatedPowerAndArea)
{
    const std::vector<Module> modules = LoadModules();
    ASSERT_EQ(modules.size(), 31u);
    for (const Module &m : modules) {
        SCOPED_TRACE(m.name);
        char efficiency[32];
        std::snprintf(efficiency, sizeof efficiency, "%.2f", 100 * m.stc / (1000 * m.area));
        char tonc[32];
        std::snprintf(tonc, sizeof tonc, "%.1f", m.noct + 273);
        TypeStc(m.vmp.c_str(), m.imp.c_str(), m.voc.c_str(), m.isc.c_str(), efficiency);
        Click(form->B_calcular);
        ASSERT_TRUE(TakeBoxes().empty());
        EXPECT_NEAR(Shown(form->E_Pm), m.stc, 0.005 + 1e-9);
        // The typed efficiency carries at most 0.005 points of rounding.
        const double typed = std::atof(efficiency);
        EXPECT_NEAR(Shown(form->E_Ac), m.area, m.area * 0.005 / typed + 0.005 + 1e-9);

        Type(form->E_TONC, QString::fromLatin1(tonc));
        Type(form->E_irradiancia, QStringLiteral("800"));
        Type(form->E_Ta, QStringLiteral("293"));
        Click(form->B_calcular2);
        ASSERT_TRUE(TakeBoxes().empty());
        EXPECT_EQ(form->E_Tc2->Text(), quenvaro::FormatFixed(std::atof(tonc), 6, 2));
        EXPECT_NEAR(Shown(form->E_Isc2), 0.8 * std::stod(m.isc), 0.005 + 1e-9);
    }
}

} // namespace

namespace {

// A field holds any length of text: a 100,000-character paste is kept whole
// and reads as its number, or as unreadable, like any other text.
TEST_F(ModuleTest, AHundredThousandCharacterFieldIsKeptWholeAndRead)
{
    TypeStc("17", "3", "20", "3.4", "15");
    form->E_Im->setFocus();
    form->E_Im->selectAll();
    form->E_Im->insert(QStringLiteral("0.") + QString(99998, u'0')); // as a paste does
    EXPECT_EQ(form->E_Im->text().size(), 100000);
    Click(form->B_calcular);
    auto seen = TakeBoxes();
    ASSERT_EQ(seen.size(), 1u); // zero current: Rm divides by zero
    EXPECT_EQ(seen[0].text, QStringLiteral("División de coma flotante por cero."));

    form->E_Im->setText(QStringLiteral("3,") + QString(99998, u'3'));
    Click(form->B_calcular);
    seen = TakeBoxes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("Introduzca datos válidos"));

    // Digits beyond the extended range overflow while they are read.
    form->E_Im->setText(QString(100000, u'3'));
    Click(form->B_calcular);
    seen = TakeBoxes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("Desbordamiento de coma flotante."));
    EXPECT_EQ(form->E_Im->text().size(), 100000);
}

} // namespace

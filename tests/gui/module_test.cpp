// The module calculator through the Qt window, where a test arranges what a
// user cannot type (a result field's text) or reads a long text; the worked
// examples and the failure tables run on every window (behaviour/scenarios).

#include "gui_fixture.h"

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

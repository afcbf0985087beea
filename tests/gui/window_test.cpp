// The window, its controls and the platform behaviours the handlers rely on.

#include "gui_fixture.h"
#include "vcl/application.h"

#include <QAccessible>
#include <QScreen>

#include <map>
#include <typeinfo>

namespace {

// One row of kStart. Rows are matched to the form's controls by position, so a control added,
// removed or moved in the order of AllControls() needs the same change in the table.
struct Expected
{
    const char *name;
    const std::type_info &kind;
    // Object name of the direct parent, from which left and top are counted: L_Isc at 106, 36 in
    // GB_SCT at 376, 16 stands at 482, 52 in the window.
    const char *parent;
    int left, top, width, height; // width and height -1: sized by its text
    const char *caption;
    // Font height in pixels; with 0 the checks of family and boldness are skipped as well.
    int textHeight; // 0: shows no text
    bool enabled;
};

using namespace vcl;

// Every control as the window must start: kind, parent, place, size, caption,
// font and enabled state.
const Expected kStart[] = {
        {"GB_SCT", typeid(TGroupBox), "F_parametrosCelula", 376, 16, 329, 217,
         " STANDAR CONDITIONS TEST", 11, true},
        {"L_Isc", typeid(TLabel), "GB_SCT", 106, 36, -1, -1, "(Isc) Intensidad de cortocircuito",
         13, true},
        {"L_Voc", typeid(TLabel), "GB_SCT", 106, 67, -1, -1, "(Voc) Tensión de circuito abierto",
         13, true},
        {"E_Voc", typeid(TEdit), "GB_SCT", 19, 64, 81, 22, "", 11, false},
        {"E_Isc", typeid(TEdit), "GB_SCT", 19, 35, 81, 22, "", 11, false},
        {"GB_datosCelula", typeid(TGroupBox), "F_parametrosCelula", 24, 16, 329, 217,
         " DATOS DEL MÓDULO PARA STC", 11, true},
        {"F_factorforma", typeid(TLabel), "GB_datosCelula", 104, 35, -1, -1, "(FF) Factor de forma",
         13, true},
        {"L_tempCelula", typeid(TLabel), "GB_datosCelula", 104, 69, -1, -1,
         "(Tc) Temperatura de Célula (ºK)", 13, true},
        {"E_FF", typeid(TEdit), "GB_datosCelula", 16, 32, 81, 22, "", 11, false},
        {"E_Tc", typeid(TEdit), "GB_datosCelula", 16, 69, 81, 22, "", 11, false},
        {"L_Vm", typeid(TLabel), "GB_SCT", 106, 94, -1, -1, "(Vm) Tensión PMP", 13, true},
        {"E_Vm", typeid(TEdit), "GB_SCT", 19, 94, 81, 22, "", 11, false},
        {"E_Im", typeid(TEdit), "GB_SCT", 19, 122, 81, 22, "", 11, false},
        {"l_Im", typeid(TLabel), "GB_SCT", 106, 122, -1, -1, "(Im) Intensidad  PMP", 13, true},
        {"GB_DatosAmbientales", typeid(TGroupBox), "F_parametrosCelula", 376, 248, 329, 105,
         " DATOS AMBIENTALES", 11, true},
        {"L_TempAmbiente", typeid(TLabel), "GB_DatosAmbientales", 104, 67, -1, -1,
         "(Ta) Temperatura ambiente en ºK", 13, true},
        {"L_irradiancia", typeid(TLabel), "GB_DatosAmbientales", 104, 34, -1, -1,
         "(G) Irradiancia en W/m2", 13, true},
        {"E_Ta", typeid(TEdit), "GB_DatosAmbientales", 16, 64, 81, 22, "", 11, false},
        {"E_irradiancia", typeid(TEdit), "GB_DatosAmbientales", 16, 31, 81, 22, "", 11, false},
        {"L_areaCelula", typeid(TLabel), "GB_datosCelula", 104, 107, -1, -1, "(Ac) Área (m2)", 13,
         true},
        {"E_Ac", typeid(TEdit), "GB_datosCelula", 16, 106, 81, 22, "", 11, false},
        {"B_calcular", typeid(TButton), "F_parametrosCelula", 376, 464, 193, 20,
         "&CALCULAR DATOS SCT", 11, false},
        {"CB_datosCelula", typeid(TCheckBox), "F_parametrosCelula", 376, 371, 201, 25,
         "Introducir datos conocidos", 13, true},
        {"B_salir", typeid(TButton), "F_parametrosCelula", 420, 429, 105, 23, "&SALIR", 13, true},
        {"GB_temperaturas", typeid(TGroupBox), "F_parametrosCelula", 584, 416, 121, 145,
         "TEMPERATURAS", 11, true},
        {"E_centigrados", typeid(TEdit), "GB_temperaturas", 37, 29, 49, 22, "", 11, false},
        {"E_kelvin", typeid(TEdit), "GB_temperaturas", 37, 53, 49, 22, "", 11, false},
        {"E_farenheit", typeid(TEdit), "GB_temperaturas", 37, 77, 49, 22, "", 11, false},
        {"L_centigrados", typeid(TLabel), "GB_temperaturas", 90, 27, -1, -1, "ºC", 15, false},
        {"L_kelvin", typeid(TLabel), "GB_temperaturas", 90, 51, -1, -1, "ºK", 15, false},
        {"B_convertir", typeid(TButton), "GB_temperaturas", 38, 112, 68, 17, "C&ONVERTIR", 11,
         false},
        {"Cb_temperaturas", typeid(TCheckBox), "GB_temperaturas", 12, 112, 17, 17, "", 0, true},
        {"B_calcular2", typeid(TButton), "F_parametrosCelula", 376, 496, 193, 20,
         "C&ALCULAR DATOS IRRADIANCIA G", 11, false},
        {"RB_farenheit", typeid(TRadioButton), "GB_temperaturas", 17, 79, 16, 17, "", 0, false},
        {"RB_centigrados", typeid(TRadioButton), "GB_temperaturas", 17, 31, 16, 17, "", 0, false},
        {"RB_kelvin", typeid(TRadioButton), "GB_temperaturas", 17, 55, 16, 17, "", 0, false},
        {"L_farenheit", typeid(TLabel), "GB_temperaturas", 90, 75, -1, -1, "ºF", 15, false},
        {"E_eficiencia", typeid(TEdit), "GB_SCT", 19, 150, 81, 22, "", 11, false},
        {"L_eficiencia", typeid(TLabel), "GB_SCT", 106, 153, -1, -1, "Eficiencia (%)", 13, true},
        {"Gb_conciciones2", typeid(TGroupBox), "F_parametrosCelula", 24, 247, 329, 194,
         "DATOS EN CONDICIONES DE IRRADIANCIA \"G\"", 11, true},
        {"L_Isc2", typeid(TLabel), "Gb_conciciones2", 104, 96, -1, -1,
         "(Isc2) Intensidad cortocircuito (A)", 13, true},
        {"L_Voc2", typeid(TLabel), "Gb_conciciones2", 104, 65, -1, -1, "(Voc2) Tensión (V)", 13,
         true},
        {"L_TCelula2", typeid(TLabel), "Gb_conciciones2", 104, 33, -1, -1, "(Tc2) Tª Célula (ºK)",
         13, true},
        {"E_Tc2", typeid(TEdit), "Gb_conciciones2", 16, 30, 81, 22, "", 11, false},
        {"E_Voc2", typeid(TEdit), "Gb_conciciones2", 16, 62, 81, 22, "", 11, false},
        {"E_Isc2", typeid(TEdit), "Gb_conciciones2", 16, 94, 81, 22, "", 11, false},
        {"L_pm", typeid(TLabel), "GB_datosCelula", 107, 145, -1, -1, "(Pm) Máxima Potencia (W)", 13,
         true},
        {"E_Pm", typeid(TEdit), "GB_datosCelula", 16, 143, 81, 22, "", 11, false},
        {"L_Rm", typeid(TLabel), "GB_datosCelula", 107, 180, -1, -1, "(Rm) Resistencia  para PMP",
         13, true},
        {"E_Rm", typeid(TEdit), "GB_datosCelula", 17, 180, 81, 22, "", 11, false},
        {"E_pmp2", typeid(TEdit), "Gb_conciciones2", 16, 126, 81, 22, "", 11, false},
        {"L_pmp2", typeid(TLabel), "Gb_conciciones2", 107, 128, -1, -1, "(Pm2) Máxima Potencia (W)",
         13, true},
        {"L_eficiencia2", typeid(TLabel), "Gb_conciciones2", 108, 160, -1, -1,
         "Eficiencia con G  (%)", 13, true},
        {"E_eficiencia2", typeid(TEdit), "Gb_conciciones2", 16, 157, 81, 22, "", 11, false},
        {"Label4", typeid(TLabel), "GB_SCT", 106, 179, -1, -1, "(TONC) Tª operación nominal (ºK)",
         13, true},
        {"E_TONC", typeid(TEdit), "GB_SCT", 19, 178, 81, 22, "", 11, false},
        {"B_limpiar", typeid(TButton), "F_parametrosCelula", 420, 530, 105, 23, "&LIMPIAR DATOS",
         11, false},
        {"GB_superficie", typeid(TGroupBox), "F_parametrosCelula", 24, 456, 329, 105, "SUPERFICIE",
         11, true},
        {"L_m2", typeid(TLabel), "GB_superficie", 119, 24, -1, -1, "m2", 15, false},
        {"L_cm2", typeid(TLabel), "GB_superficie", 119, 49, -1, -1, "cm2", 15, false},
        {"L_mm2", typeid(TLabel), "GB_superficie", 119, 75, -1, -1, "mm2", 15, false},
        {"E_m2", typeid(TEdit), "GB_superficie", 36, 22, 80, 22, "", 11, false},
        {"E_cm2", typeid(TEdit), "GB_superficie", 36, 47, 81, 22, "", 11, false},
        {"E_mm2", typeid(TEdit), "GB_superficie", 36, 73, 81, 22, "", 11, false},
        {"B_convertirSuperficie", typeid(TButton), "GB_superficie", 242, 76, 69, 18, "C&onvertir",
         11, false},
        {"CB_superficie", typeid(TCheckBox), "GB_superficie", 266, 16, 20, 25, "", 0, true},
        {"RB_mm2", typeid(TRadioButton), "GB_superficie", 16, 75, 16, 17, "", 0, false},
        {"RB_m2", typeid(TRadioButton), "GB_superficie", 16, 29, 16, 12, "", 0, false},
        {"RB_Cm2", typeid(TRadioButton), "GB_superficie", 16, 49, 16, 17, "", 0, false},
        {"LE_largo", typeid(TLabeledEdit), "GB_superficie", 173, 30, 53, 22, "Largo", 11, false},
        {"LE_ancho", typeid(TLabeledEdit), "GB_superficie", 173, 72, 53, 22, "Ancho", 11, false},
        {"B_calcularSuperficie", typeid(TButton), "GB_superficie", 242, 45, 69, 18, "&Superficie",
         11, false},
};

// Finds the caption wherever the control's class keeps it. A plain edit falls through to a null
// QString, which compares equal to the empty caption in its row.
QString CaptionOf(QWidget *w)
{
    if (auto *box = dynamic_cast<QGroupBox *>(w))
        return box->title();
    if (auto *label = dynamic_cast<QLabel *>(w))
        return label->text();
    // The caption of a labelled edit belongs to a separate label, not to the text of the edit.
    if (auto *labelled = dynamic_cast<TLabeledEdit *>(w))
        return labelled->EditLabel()->text();
    // text() keeps the ampersand of the access letter, so the table has to spell it too, as in
    // "&SALIR".
    if (auto *button = dynamic_cast<QAbstractButton *>(w))
        return button->text();
    return {};
}

// Walks the controls and the table side by side on a fresh form, before any action, and so pins
// the start state other tests build on, such as which controls are disabled.
TEST_F(FormTest, EveryControlStartsAsTheWindowDescribesIt)
{
    const std::vector<QWidget *> fields = AllControls(*form);
    // Fatal because the loop uses one index for both: with more controls than rows it would read
    // past the end of kStart.
    ASSERT_EQ(fields.size(), std::size(kStart));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Expected &e = kStart[i];
        QWidget *w = fields[i];
        SCOPED_TRACE(e.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName().toStdString(), e.name);
        // typeid gives the exact class of the object, so a widget of a class derived from the
        // expected one fails too, which a dynamic_cast would let pass.
        EXPECT_TRUE(typeid(*w) == e.kind) << typeid(*w).name();
        EXPECT_EQ(w->parentWidget()->objectName().toStdString(), e.parent);
        EXPECT_EQ(w->pos(), QPoint(e.left, e.top));
        // Only labels carry -1. Their size depends on the font in use, so they are held against
        // their own size hint instead of fixed numbers.
        if (e.width >= 0) {
            EXPECT_EQ(w->size(), QSize(e.width, e.height));
        } else { // a label sizes itself to its text (its advance, or the glyphs' extent)
            EXPECT_NEAR(w->width(), w->sizeHint().width(), 1);
            EXPECT_EQ(w->height(), w->sizeHint().height());
        }
        EXPECT_EQ(CaptionOf(w), QString::fromUtf8(e.caption));
        if (e.textHeight > 0) {
            EXPECT_EQ(w->font().pixelSize(), e.textHeight);
            EXPECT_TRUE(w->font().bold());
            // Arial, or where it is missing its metric-compatible stand-in.
            EXPECT_TRUE(w->font().family() == QStringLiteral("Arial")
                        || w->font().family() == QStringLiteral("Liberation Sans"))
                    << w->font().family().toStdString();
        }
        EXPECT_EQ(w->isEnabled(), e.enabled);
        // CaptionOf() does not report what an edit contains, so that is checked here.
        if (auto *edit = dynamic_cast<QLineEdit *>(w)) {
            EXPECT_TRUE(edit->text().isEmpty());
        }
        // Holds for push buttons too, since a button that is not checkable reports false.
        if (auto *button = dynamic_cast<QAbstractButton *>(w)) {
            EXPECT_FALSE(button->isChecked());
        }
    }
}

TEST_F(FormTest, WindowIsTitledFixedCentredWithTheFocusOnTheModuleSwitch)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Quenvaro"));
    EXPECT_EQ(form->size(), QSize(726, 574));
    // Equal minimum and maximum sizes are what keeps the window from being resized.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    const QRect screen = form->screen()->geometry();
    // The frame, borders included, is what is centred: one 726 wide on a screen 1280 wide starts
    // at (1280 - 726) / 2 = 277. The left and top of the screen are not added, so the check counts
    // on a screen that starts at 0, 0.
    EXPECT_EQ(form->frameGeometry().left(), (screen.width() - form->frameGeometry().width()) / 2);
    EXPECT_EQ(form->frameGeometry().top(), (screen.height() - form->frameGeometry().height()) / 2);
    EXPECT_EQ(Focused(), form->CB_datosCelula);
}

TEST_F(FormTest, LabelledEditsCarryTheirLabelAboveAndGreyItWithThem)
{
    QLabel *largo = form->LE_largo->EditLabel();
    EXPECT_EQ(largo->text(), QStringLiteral("Largo"));
    EXPECT_EQ(largo->x(), 173);
    // The label ends 3 pixels above its edit, whose top is 30 in kStart (72 for LE_ancho). A label
    // 13 high would therefore start at 30 - 3 - 13 = 14.
    EXPECT_EQ(largo->y() + largo->height() + 3, 30);
    EXPECT_EQ(form->LE_ancho->EditLabel()->y() + form->LE_ancho->EditLabel()->height() + 3, 72);
    EXPECT_FALSE(largo->isEnabled());
    // The edit starts disabled, so the check above needed no call; from here the label has to
    // follow SetEnabled() in both directions.
    form->LE_largo->SetEnabled(true);
    EXPECT_TRUE(largo->isEnabled());
    form->LE_largo->SetEnabled(false);
    EXPECT_FALSE(largo->isEnabled());
}

TEST_F(FormTest, DisablingTheFocusedControlLeavesNoFocusAndTabStartsOver)
{
    // Switches the module section on. E_Isc starts disabled, and SetFocus() on a disabled control
    // ends in an error box.
    Click(form->CB_datosCelula);
    form->E_Isc->SetFocus();
    form->E_Isc->SetEnabled(false);
    // Plain Qt passes the focus on to the next control when the focused one is disabled; here it
    // must rest nowhere.
    EXPECT_EQ(Focused(), nullptr);
    // With nothing focused the key is sent to the window itself. E_Isc heads the cycle but is now
    // disabled, so the first stop that can take the focus is E_Voc.
    QTest::keyClick(form.get(), Qt::Key_Tab);
    EXPECT_EQ(Focused(), form->E_Voc);
    form->E_Voc->SetEnabled(false);
    // Going backwards from nowhere leads to the last enabled stop. The surface section is still
    // off, so that is its switch and not one of the controls it enables.
    QTest::keyClick(form.get(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), form->CB_superficie);
}

// Radio buttons and check boxes, on a small window of their own.
class ChoiceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The parents are visible before they get children, and Qt leaves a child added to a
        // visible parent hidden until it is shown itself, hence the show() on each control below.
        for (QWidget *parent : {&groupA, &groupB})
            parent->show();
        for (int i = 0; i < 3; ++i) {
            a[i] = new TRadioButton(&groupA);
            a[i]->setGeometry(0, 20 * i, 20, 20);
            a[i]->show();
            // The handler looks at its siblings while it runs. A bare "a1" in the log therefore
            // proves that a0 was cleared before the handler of a1 started, not merely afterwards.
            a[i]->OnClick = [this, i] {
                log.push_back("a" + std::to_string(i)
                              + (OthersClear(i) ? "" : " sees a sibling set"));
            };
        }
        b = new TRadioButton(&groupB);
        b->show();
        b->OnClick = [this] {
            log.push_back("b");
        };
        check = new TCheckBox(&groupB);
        check->setGeometry(0, 30, 20, 20);
        check->show();
        // Logs the state found inside the handler, so the text tells whether the change came
        // before the call.
        check->OnClick = [this] {
            log.push_back(check->Checked() ? "check on" : "check off");
        };
    }
    // True when no button of group A other than i is selected. With -1 no index is left out, so
    // all three must be clear.
    bool OthersClear(int i) const
    {
        for (int j = 0; j < 3; ++j)
            if (j != i && a[j]->Checked())
                return false;
        return true;
    }
    // Radio buttons exclude each other only under the same parent, hence two of them. The controls
    // are children of these widgets and are deleted with them; the pointers below own nothing.
    QWidget groupA, groupB;
    TRadioButton *a[3]{};
    TRadioButton *b{};
    TCheckBox *check{};
    std::vector<std::string> log;
};

TEST_F(ChoiceTest, CheckedAssignmentRunsTheHandlerOnlyOnAChangeToTrue)
{
    using V = std::vector<std::string>;
    // b and a0 have different parents, so both end up selected and both handlers run.
    b->SetChecked(true);
    a[0]->SetChecked(true);
    EXPECT_EQ(log, (V{"b", "a0"}));
    a[0]->SetChecked(true); // already selected
    a[1]->SetChecked(true); // clears a0 without running its handler
    EXPECT_EQ(log, (V{"b", "a0", "a1"}));
    EXPECT_FALSE(a[0]->Checked());
    EXPECT_TRUE(b->Checked()); // another parent, untouched
    // Code may clear the selected button: the log stays at three entries, and afterwards the group
    // has no selection at all.
    a[1]->SetChecked(false); // runs nothing, selects nothing
    EXPECT_EQ(log.size(), 3u);
    EXPECT_TRUE(OthersClear(-1));
    a[2]->setEnabled(false); // also while disabled
    a[2]->SetChecked(true);
    EXPECT_EQ(log.back(), "a2");
}

TEST_F(ChoiceTest, UserClicksSelectOnceAndTheSelectedButtonIsTheOnlyTabStop)
{
    QTest::mouseClick(a[0], Qt::LeftButton, {}, a[0]->rect().center());
    // This click meets a button that is already selected and logs nothing, which leaves "a0" in
    // the log once.
    QTest::mouseClick(a[0], Qt::LeftButton, {}, a[0]->rect().center());
    QTest::mouseClick(a[1], Qt::LeftButton, {}, a[1]->rect().center());
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "a1"}));
    EXPECT_TRUE(a[1]->Checked());
    // Masking with Qt::TabFocus disregards the other focus bits, such as focus by click, which an
    // unselected button may keep.
    EXPECT_EQ(a[1]->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    EXPECT_EQ(a[0]->focusPolicy() & Qt::TabFocus, 0);
}

TEST_F(ChoiceTest, CheckBoxToggleRunsTheHandlerAfterTheChange)
{
    // Of the four steps three change the box: the click turns it on, Space turns it off, the first
    // assignment finds it off already, and the second turns it on and runs the handler just as a
    // user's click does.
    QTest::mouseClick(check, Qt::LeftButton, {}, check->rect().center());
    check->setFocus();
    QTest::keyClick(check, Qt::Key_Space);
    check->SetChecked(false); // unchanged: nothing
    check->SetChecked(true);
    EXPECT_EQ(log, (std::vector<std::string>{"check on", "check off", "check on"}));
}

TEST_F(FormTest, SetFocusOnADisabledFieldShowsTheErrorBoxAndStopsTheHandler)
{
    bool after = false;
    // Replaces the handler that closes the window, so a window still visible at the end shows that
    // the error left it open. B_salir is used because it is enabled from the start, while E_Isc is
    // not.
    form->B_salir->OnClick = [&] {
        form->E_Isc->SetFocus();
        // Reached only if SetFocus() returns normally. The failure has to leave the handler at
        // that call, so the flag must stay false.
        after = true;
    };
    Click(form->B_salir);
    const auto seen = TakeBoxes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text,
              QStringLiteral("Una ventana invisible o desactivada no puede recibir el foco."));
    // Error boxes carry the critical icon, whereas the box of ShowMessage() has none.
    EXPECT_EQ(seen[0].icon, QMessageBox::Critical);
    EXPECT_EQ(seen[0].caption, QStringLiteral("Quenvaro"));
    EXPECT_EQ(seen[0].buttons, QStringList{QStringLiteral("Aceptar")});
    EXPECT_FALSE(after);
    EXPECT_TRUE(form->isVisible());
}

class MessageBoxClosing : public FormTest, public testing::WithParamInterface<Answer>
{
};

TEST_P(MessageBoxClosing, ShowsTheTextAsItIsAndTheHandlerResumesAfterIt)
{
    // Has to be set before the click, because the box is opened and answered while Click() is
    // still running.
    boxes->answer = GetParam();
    bool clickedWhileOpen = false;
    // Runs with the box on screen. The click goes in at the window handle, where real input
    // arrives, with the centre of B_salir mapped to window coordinates.
    boxes->whileOpen = [&] {
        // The main window takes no input while the box is open.
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                          form->B_salir->mapTo(form.get(), form->B_salir->rect().center()));
        // Had B_salir received the click, the window would have closed and no longer be visible.
        clickedWhileOpen = !form->isVisible();
    };
    std::vector<std::string> steps;
    // B_limpiar starts disabled and would ignore the click.
    form->B_limpiar->SetEnabled(true);
    form->B_limpiar->OnClick = [&] {
        steps.push_back("before");
        // Returns only once the box has been answered, so "after" cannot be logged while it is
        // open.
        vcl::ShowMessage("Introduzca datos válidos");
        steps.push_back("after");
    };
    Click(form->B_limpiar);
    const auto seen = TakeBoxes();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].caption, QStringLiteral("Quenvaro"));
    EXPECT_EQ(seen[0].text, QStringLiteral("Introduzca datos válidos"));
    EXPECT_EQ(seen[0].icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen[0].buttons, QStringList{QStringLiteral("Aceptar")});
    // Exactly two steps also rule out that the Enter or Space that closes the box reaches
    // B_limpiar beneath it and runs the handler a second time.
    EXPECT_EQ(steps, (std::vector<std::string>{"before", "after"}));
    EXPECT_FALSE(clickedWhileOpen);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Focused(), form->B_limpiar);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, MessageBoxClosing,
                         testing::Values(Answer::ClickButton, Answer::Enter, Answer::Escape,
                                         Answer::Space, Answer::CloseBox));

} // namespace

namespace {

// Every control a user can reach, as a screen reader sees it.
TEST_F(FormTest, EveryFocusableControlHasAUniqueSpanishAccessibleName)
{
    // Maps each accessible name to the object name of the first control found with it.
    std::map<QString, std::string> names;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        // Group boxes drop out through their NoFocus policy, although code can still focus them
        // with setFocus().
        if (w->focusPolicy() == Qt::NoFocus || dynamic_cast<QLabel *>(w))
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr) << w->objectName().toStdString();
        const QString name = a->text(QAccessible::Name);
        EXPECT_FALSE(name.trimmed().isEmpty()) << w->objectName().toStdString();
        // emplace() leaves an existing entry alone, so on a clash at points to the earlier control
        // and the message can name both.
        const auto [at, fresh] = names.emplace(name, w->objectName().toStdString());
        EXPECT_TRUE(fresh) << name.toStdString() << " names " << at->second << " and "
                           << w->objectName().toStdString();
    }
    // Made up of 26 edits, the two labelled ones included, 7 push buttons, 3 check boxes and 6
    // radio buttons. The map holds distinct names, so a duplicate would lower the count.
    EXPECT_EQ(names.size(), 42u); // the whole Tab cycle
    auto nameOf = [](QWidget *w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    };
    // Named by what the window shows beside them.
    EXPECT_EQ(nameOf(form->E_Isc), QStringLiteral("(Isc) Intensidad de cortocircuito"));
    EXPECT_EQ(nameOf(form->RB_kelvin), QStringLiteral("ºK"));
    // The radio button beside the field already has the bare "ºK", so the field needs an addition
    // to stay unique. The switch below shows no text of its own and is named after its group box.
    EXPECT_EQ(nameOf(form->E_kelvin), QStringLiteral("ºK, temperatura"));
    EXPECT_EQ(nameOf(form->Cb_temperaturas), QStringLiteral("TEMPERATURAS, activar"));
    // The button shows "&SALIR"; the access letter's ampersand must not reach the name.
    EXPECT_EQ(nameOf(form->B_salir), QStringLiteral("SALIR"));
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(form->E_Pm)
                         ->text(QAccessible::Description)
                         .isEmpty());
}

// A unit selector is a radio button to a screen reader, checked as shown, and
// its press selects it.
TEST_F(FormTest, UnitSelectorsAreRadioButtonsToAScreenReader)
{
    // Switches on the temperature section alone, since RB_kelvin must be enabled to be pressed.
    // The surface selectors stay disabled and have to report the same role nevertheless.
    form->Cb_temperaturas->click();
    for (TRadioButton *radio : {form->RB_centigrados, form->RB_kelvin, form->RB_farenheit,
                                form->RB_m2, form->RB_Cm2, form->RB_mm2}) {
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(radio);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::RadioButton) << radio->objectName().toStdString();
        EXPECT_TRUE(a->state().checkable);
        // Held against the widget instead of a fixed value, so it does not matter which unit is
        // selected when the section comes on.
        EXPECT_EQ(a->state().checked, radio->isChecked());
    }
    QAccessibleInterface *kelvin = QAccessible::queryAccessibleInterface(form->RB_kelvin);
    ASSERT_NE(kelvin->actionInterface(), nullptr);
    kelvin->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(form->RB_kelvin->Checked());
    // state() is asked again on the interface obtained before the action, so it has to follow the
    // widget and not keep an earlier answer.
    EXPECT_TRUE(kelvin->state().checked);
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(form->RB_centigrados)->state().checked);
}

} // namespace

namespace {

// Where the focus can be when a key arrives, with every section on or all off.
enum class Holder { Edit, Button, CheckBox, Radio, GroupBox, Nothing };

// One key press and its whole outcome. The last three fields are checked for each row, so a row
// also says what must not happen.
struct KeyCase
{
    bool sectionsOn;
    Holder holder;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *box; // the message the key leads to; nullptr: none
    bool closes; // "&SALIR" clicked
    bool typed; // the letter went into the edit field
};

class KeyboardRules : public FormTest, public testing::WithParamInterface<KeyCase>
{
protected:
    // Picks a control to hold the focus. A disabled control cannot take it: E_Voc and
    // RB_centigrados start disabled, so Edit and Radio need the sections on.
    QWidget *Holding(Holder h, bool on) const
    {
        switch (h) {
        case Holder::Edit:
            return form->E_Voc;
        case Holder::Button:
            return form->B_salir;
        case Holder::CheckBox:
            return on ? form->CB_datosCelula : form->Cb_temperaturas;
        case Holder::Radio:
            return form->RB_centigrados;
        case Holder::GroupBox:
            return on ? form->GB_temperaturas : form->GB_SCT;
        case Holder::Nothing:
            return nullptr;
        }
        // Each enumerator has returned by now; this covers a value outside the enum and gives the
        // function a return on every path.
        return nullptr;
    }
};

// An access letter alone works unless the focus is in an edit field, where
// it is typed; with Alt it works wherever the focus is, also on nothing. The
// first control in creation order that takes the letter gets it.
TEST_P(KeyboardRules, AccessLettersReachTheirButtonFromEveryFocus)
{
    const KeyCase c = GetParam();
    if (c.sectionsOn)
        for (QWidget *w : {form->CB_datosCelula, form->Cb_temperaturas, form->CB_superficie})
            Click(w);
    if (QWidget *holder = Holding(c.holder, c.sectionsOn)) {
        holder->setFocus();
        // Fatal, because with the focus elsewhere the key would try another case than the row
        // describes.
        ASSERT_TRUE(holder->hasFocus());
    } else {
        // focusWidget() is not null here: the window starts with the focus on CB_datosCelula, and
        // clicking the switches does not clear it.
        QApplication::focusWidget()->clearFocus();
        ASSERT_EQ(Focused(), nullptr);
    }
    // With no control focused the key goes to the window, which then has to find the button for
    // the letter by itself.
    QTest::keyClick(Focused() ? Focused() : form.get(), c.key, c.modifiers);
    const std::vector<SeenBox> seen = TakeBoxes();
    if (c.box) {
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].text, QString::fromUtf8(c.box));
    } else {
        EXPECT_TRUE(seen.empty());
    }
    // S is the access letter of both "&SALIR" and "&Superficie". A closed window without a message
    // shows that the first of them got it, even with the surface section on.
    EXPECT_EQ(form->isVisible(), !c.closes);
    // E_Voc starts empty, so text in it can only come from the key.
    EXPECT_EQ(!form->E_Voc->text().isEmpty(), c.typed);
}

constexpr auto kNo = Qt::NoModifier;
constexpr auto kAlt = Qt::AltModifier;
// Contains the Alt bit, so a plain test for Alt would take it for an access key. The rows that use
// it expect the letter in the field, no message and an open window.
constexpr auto kAltGr = Qt::ControlModifier | Qt::AltModifier; // as Windows reports AltGr
// O belongs to both "C&ONVERTIR" and "C&onvertir"; this message shows that the temperature button
// got it. With the sections off both are disabled, and the row for that state expects nothing to
// happen.
constexpr char kTemperature[] = "Introduzca el valor de temperatura conocido";
// C leads to "&CALCULAR DATOS SCT", which asks for data because its fields are still empty.
constexpr char kModule[] = "Introduzca los datos necesarios";

// The rest of the table, with the focus on a control, runs on every window
// (behaviour/scenarios: AccessLetter.*). Here: no control focused, which only
// a handler can bring about, and AltGr in a field, which types what the
// platform's keyboard layout gives.
INSTANTIATE_TEST_SUITE_P(
        NoFocusAndAltGr, KeyboardRules,
        testing::Values(KeyCase{true, Holder::Nothing, Qt::Key_S, kNo, nullptr, true, false},
                        KeyCase{true, Holder::Nothing, Qt::Key_O, kAlt, kTemperature, false, false},
                        KeyCase{true, Holder::Nothing, Qt::Key_C, kNo, kModule, false, false},
                        KeyCase{false, Holder::Nothing, Qt::Key_S, kNo, nullptr, true, false},
                        KeyCase{false, Holder::Nothing, Qt::Key_O, kNo, nullptr, false, false},
                        KeyCase{true, Holder::Edit, Qt::Key_S, kAltGr, nullptr, false, true},
                        KeyCase{true, Holder::Edit, Qt::Key_O, kAltGr, nullptr, false, true}));

// A held key repeats its press: a button is clicked, or an access letter
// offered, once per press the person makes, never per repeat.
TEST_F(FormTest, AHeldKeyClicksOnce)
{
    // The sections must be on: B_calcular and E_Voc start disabled and could not take the focus.
    for (QWidget *w : {form->CB_datosCelula, form->Cb_temperaturas, form->CB_superficie})
        Click(w);
    struct Held
    {
        QWidget *focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *text;
    };
    // All four rows end at B_calcular, the first two through the focused button and the others
    // through its access letter. With empty fields each click opens one message, so boxes can be
    // counted in place of clicks.
    const Held held[] = {
            {form->B_calcular, Qt::Key_Return, Qt::NoModifier, "\r"},
            {form->B_calcular, Qt::Key_Space, Qt::NoModifier, " "},
            {form->E_Voc, Qt::Key_C, Qt::AltModifier, "c"},
            {form->CB_datosCelula, Qt::Key_C, Qt::NoModifier, "c"},
    };
    for (const Held &h : held) {
        h.focus->setFocus();
        const auto send = [&](QEvent::Type type, bool repeat) {
            // The last argument marks the event as an auto-repeat, the one thing that tells a held
            // key from several presses.
            QKeyEvent event(type, h.key, h.modifiers, QString::fromLatin1(h.text), repeat);
            QApplication::sendEvent(h.focus, &event);
        };
        send(QEvent::KeyPress, false);
        // Qt reports a held key as pairs of release and press, both flagged as repeats. Only the
        // press before the loop and the release after it are the person's own.
        for (int i = 0; i < 3; ++i) {
            send(QEvent::KeyRelease, true);
            send(QEvent::KeyPress, true);
        }
        send(QEvent::KeyRelease, false);
        // Gives a click that is still pending time to open its box, so that a late second one is
        // counted too.
        QTest::qWait(20);
        const std::vector<SeenBox> seen = TakeBoxes();
        // If the repeated presses counted as well, up to 1 + 3 = 4 boxes would appear.
        EXPECT_EQ(seen.size(), 1u) << QKeySequence(h.key | h.modifiers).toString().toStdString()
                                   << " on " << h.focus->objectName().toStdString();
    }
    // Alt+C was sent to this field, and neither the press nor its repeats may leave a letter in
    // it.
    EXPECT_EQ(form->E_Voc->text(), "");
}

// With no control focused, Tab goes to the first stop of the cycle that can
// take the focus and Shift+Tab to the last; the arrow keys do nothing, and
// from a group box among the window's own controls they move to its
// neighbours in tab order.
TEST_F(FormTest, TabFromNoFocusStartsAtAnEndAndArrowsMoveAmongTheWindowsControls)
{
    // The order matters: the form is not rebuilt between passes, so the switches must still be off
    // in the first and are clicked once, in the second.
    for (bool on : {false, true}) {
        if (on)
            for (QWidget *w : {form->CB_datosCelula, form->Cb_temperaturas, form->CB_superficie})
                Click(w);
        for (bool forward : {true, false}) {
            // Something has the focus each time: the starting control, the stop reached by the
            // previous Tab, or a switch just clicked.
            QApplication::focusWidget()->clearFocus();
            Key(forward ? Qt::Key_Tab : Qt::Key_Backtab);
            // With the sections off the cycle runs from CB_datosCelula to CB_superficie; with them
            // on, from E_Isc to B_calcularSuperficie. The casts give the branches a common pointer
            // type.
            QWidget *expected
                    = forward ? (on ? static_cast<QWidget *>(form->E_Isc) : form->CB_datosCelula)
                              : (on ? static_cast<QWidget *>(form->B_calcularSuperficie)
                                    : form->CB_superficie);
            EXPECT_EQ(Focused(), expected) << (on ? "on " : "off ") << forward;
        }
        QApplication::focusWidget()->clearFocus();
        Key(Qt::Key_Right);
        EXPECT_EQ(Focused(), nullptr);
    }
    // Tab does not stop at a group box, so the focus is put there from code.
    form->GB_temperaturas->setFocus();
    Key(Qt::Key_Right);
    EXPECT_EQ(Focused(), form->Gb_conciciones2);
    // Only the net result of the two keys is checked: Left returns to GB_temperaturas, and Up goes
    // on to B_salir, its neighbour on the other side.
    Key(Qt::Key_Left);
    Key(Qt::Key_Up);
    EXPECT_EQ(Focused(), form->B_salir);
    // With Alt held the arrow is no longer a navigation key, so the focus stays where it is.
    Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(Focused(), form->B_salir);
}

} // namespace

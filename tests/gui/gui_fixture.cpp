/*
 * Drives the window and its message boxes for the tests. A modal box runs its own event loop, so
 * the timer in BoxAnswerer keeps firing while the click or key that opened the box is still
 * waiting, and Poll closes the box to let that call return. Poll also records what the box showed;
 * a test collects the records with TakeBoxes, and TearDown turns those left over into failures.
 * The answerer therefore has to exist before the form and outlive it.
 */
#include "gui_fixture.h"

#include <QAbstractButton>
#include <QPushButton>

BoxAnswerer::BoxAnswerer()
{
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
}

BoxAnswerer::~BoxAnswerer()
{
    timer_.stop();
}

void BoxAnswerer::Poll()
{
    // The cast gives null both when nothing is modal and when the modal widget is not a message
    // box, so other dialogs are left alone.
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    // A box that outlives its first answer (a key sent before it took the
    // focus) is answered again, but seen once.
    if (box != lastBox_) {
        // lastBox_ is a QPointer and turns null when its box is destroyed, so a later box at the
        // same address still counts as new.
        lastBox_ = box;
        SeenBox s{box->windowTitle(), box->text(), box->icon(), {}};
        for (QAbstractButton *b : box->buttons())
            s.buttons << b->text();
        // Recorded before whileOpen runs, so the callback can already find this box in seen. The
        // box is used again afterwards, so the callback must not destroy it.
        seen.push_back(s);
        if (whileOpen)
            whileOpen();
    }
    QWidget *target = box->focusWidget() ? box->focusWidget() : box;
    switch (answer) {
    case Answer::ClickButton:
        // Presses whichever button the box lists first, so a box with several buttons gets that
        // one.
        QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
        break;
    case Answer::Enter:
        QTest::keyClick(target, Qt::Key_Return);
        break;
    case Answer::Escape:
        QTest::keyClick(target, Qt::Key_Escape);
        break;
    case Answer::Space:
        QTest::keyClick(target, Qt::Key_Space);
        break;
    case Answer::CloseBox:
        box->close();
        break;
    }
}

void FormTest::SetUp()
{
    boxes = std::make_unique<BoxAnswerer>();
    form = std::make_unique<TF_parametrosCelula>();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
}

void FormTest::TearDown()
{
    // The form goes first, while the answerer is still running, so a box opened during its
    // destruction is answered and reported below.
    form.reset();
    const std::vector<SeenBox> left = TakeBoxes();
    for (const SeenBox &b : left)
        ADD_FAILURE() << "a box nobody expected: " << b.text.toStdString();
    boxes.reset();
}

void FormTest::Click(QWidget *control)
{
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
}

void FormTest::Key(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
}

void FormTest::Type(QLineEdit *field, const QString &text)
{
    field->setFocus(Qt::TabFocusReason);
    field->selectAll();
    // Typing an empty string would send no key and leave the selected old text in place, so Delete
    // clears it.
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

void FormTest::CalculateWorkedExample()
{
    const std::pair<QLineEdit *, const char *> typed[]
            = {{form->E_Vm, "17"},           {form->E_Im, "3"},          {form->E_Voc, "20"},
               {form->E_Isc, "3.4"},         {form->E_eficiencia, "15"}, {form->E_TONC, "318"},
               {form->E_irradiancia, "800"}, {form->E_Ta, "298"}};
    for (std::size_t i = 0; i < std::size(typed); ++i) {
        Type(typed[i].first, QString::fromLatin1(typed[i].second));
        // Index 4 is E_eficiencia, the fifth entry: the first calculation runs once its five
        // inputs are in, before the other three are typed. Reordering the table means changing
        // this number.
        if (i == 4)
            Click(form->B_calcular);
    }
    Click(form->B_calcular2);
}

QWidget *FormTest::Focused() const
{
    return QApplication::focusWidget();
}

std::vector<SeenBox> FormTest::TakeBoxes()
{
    std::vector<SeenBox> taken;
    // The swap leaves seen empty, so the boxes a test has taken no longer count as unexpected in
    // TearDown.
    taken.swap(boxes->seen);
    return taken;
}

std::vector<QWidget *> AllControls(TF_parametrosCelula &f)
{
    // QtDriver uses a position in this list as the control's number, so reordering it renumbers
    // the controls: GB_SCT is 0 and E_Voc is 3.
    return {f.GB_SCT,
            f.L_Isc,
            f.L_Voc,
            f.E_Voc,
            f.E_Isc,
            f.GB_datosCelula,
            f.F_factorforma,
            f.L_tempCelula,
            f.E_FF,
            f.E_Tc,
            f.L_Vm,
            f.E_Vm,
            f.E_Im,
            f.l_Im,
            f.GB_DatosAmbientales,
            f.L_TempAmbiente,
            f.L_irradiancia,
            f.E_Ta,
            f.E_irradiancia,
            f.L_areaCelula,
            f.E_Ac,
            f.B_calcular,
            f.CB_datosCelula,
            f.B_salir,
            f.GB_temperaturas,
            f.E_centigrados,
            f.E_kelvin,
            f.E_farenheit,
            f.L_centigrados,
            f.L_kelvin,
            f.B_convertir,
            f.Cb_temperaturas,
            f.B_calcular2,
            f.RB_farenheit,
            f.RB_centigrados,
            f.RB_kelvin,
            f.L_farenheit,
            f.E_eficiencia,
            f.L_eficiencia,
            f.Gb_conciciones2,
            f.L_Isc2,
            f.L_Voc2,
            f.L_TCelula2,
            f.E_Tc2,
            f.E_Voc2,
            f.E_Isc2,
            f.L_pm,
            f.E_Pm,
            f.L_Rm,
            f.E_Rm,
            f.E_pmp2,
            f.L_pmp2,
            f.L_eficiencia2,
            f.E_eficiencia2,
            f.Label4,
            f.E_TONC,
            f.B_limpiar,
            f.GB_superficie,
            f.L_m2,
            f.L_cm2,
            f.L_mm2,
            f.E_m2,
            f.E_cm2,
            f.E_mm2,
            f.B_convertirSuperficie,
            f.CB_superficie,
            f.RB_mm2,
            f.RB_m2,
            f.RB_Cm2,
            f.LE_largo,
            f.LE_ancho,
            f.B_calcularSuperficie};
}

#pragma once

#include "behaviour/window_driver.h"
#include "forms/parametros_celula/parametros_celula.h"

#include <QApplication>
#include <QKeySequence>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A box that opened during a test: what it showed, and the button it had.
struct SeenBox
{
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    QStringList buttons;
};

// How an open box is closed: the behaviour suite's own answers.
using Answer = behaviour::BoxAnswer;

// Answers every modal box from a zero-delay timer while a test runs, and keeps
// what each showed, so a test can assert its caption, text, icon and button.
class BoxAnswerer
{
public:
    BoxAnswerer();
    ~BoxAnswerer();
    std::vector<SeenBox> seen;
    Answer answer = Answer::ClickButton;
    // Runs while the box is open (e.g. to try a click on the main window).
    std::function<void()> whileOpen;

private:
    void Poll();
    QTimer timer_;
    QPointer<QMessageBox> lastBox_;
};

// The window on its own, shown and active, offscreen.
class FormTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Mouse click in the middle of the control, as a user does.
    void Click(QWidget *control);
    // A key on the focused control (or the window when none holds the focus).
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Replaces a field's text as a user would: focus, select all, type.
    void Type(QLineEdit *field, const QString &text);
    QWidget *Focused() const;
    // The worked example of the module calculator, typed and calculated as a
    // user does with the section on: Vm 17, Im 3, Voc 20, Isc 3.4, efficiency
    // 15 and "&CALCULAR DATOS SCT"; then TONC 318, G 800, Ta 298 and
    // "C&ALCULAR DATOS IRRADIANCIA G".
    void CalculateWorkedExample();
    // Names of the boxes' texts seen since the last call, emptied.
    std::vector<SeenBox> TakeBoxes();

    std::unique_ptr<TF_parametrosCelula> form;
    std::unique_ptr<BoxAnswerer> boxes;
};

// The 72 controls of the window, in the order the form class declares them.
std::vector<QWidget *> AllControls(TF_parametrosCelula &f);

// Sets the text of a field directly (no focus change), for arranging a test.
inline void Put(vcl::TEdit *field, const char *text)
{
    field->SetText(text);
}

inline std::string FocusName(QWidget *w)
{
    return w ? w->objectName().toStdString() : std::string("(none)");
}

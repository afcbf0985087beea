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
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    SeenBox s{box->windowTitle(), box->text(), box->icon(), {}};
    for (QAbstractButton *b : box->buttons())
        s.buttons << b->text();
    seen.push_back(s);
    if (whileOpen)
        whileOpen();
    QWidget *target = box->focusWidget() ? box->focusWidget() : box;
    switch (answer) {
    case Answer::ClickButton:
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
    if (text.isEmpty())
        QTest::keyClick(field, Qt::Key_Delete);
    else
        QTest::keyClicks(field, text);
}

QWidget *FormTest::Focused() const
{
    return QApplication::focusWidget();
}

std::vector<SeenBox> FormTest::TakeBoxes()
{
    std::vector<SeenBox> taken;
    taken.swap(boxes->seen);
    return taken;
}

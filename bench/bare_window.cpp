// The yardstick for start-up: a bare Qt window of the program's size with the
// same number of widgets of each kind (6 group boxes, 24 labels, 26 line
// edits, 7 buttons, 3 check boxes, 6 radio buttons) and nothing else.

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.setFixedSize(726, 574);
    QGroupBox *boxes[6];
    for (int i = 0; i < 6; ++i) {
        boxes[i] = new QGroupBox(QStringLiteral("Grupo %1").arg(i), &window);
        boxes[i]->setGeometry(24 + (i % 2) * 352, 16 + (i / 2) * 180, 329, 170);
    }
    for (int i = 0; i < 24; ++i)
        (new QLabel(QStringLiteral("Etiqueta %1").arg(i), boxes[i % 6]))
                ->move(104, 20 + (i / 6) * 32);
    for (int i = 0; i < 26; ++i)
        (new QLineEdit(boxes[i % 6]))->setGeometry(16, 20 + (i / 6) * 28, 81, 22);
    for (int i = 0; i < 7; ++i)
        (new QPushButton(QStringLiteral("&Botón %1").arg(i), &window))
                ->setGeometry(376, 400 + i * 24, 193, 20);
    for (int i = 0; i < 3; ++i)
        new QCheckBox(QStringLiteral("Casilla %1").arg(i), boxes[i]);
    for (int i = 0; i < 6; ++i)
        (new QRadioButton(boxes[4 + i / 3]))->move(240, 20 + (i % 3) * 24);
    window.show();
    return QApplication::exec();
}

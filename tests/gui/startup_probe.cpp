// The program's start-up steps with a seam for the tests: "salir" presses
// "&SALIR" once the window runs, "close" sends the window a close request, and
// "fail" makes creating the main form fail. Every box that opens is answered
// and its title and text printed, one line each.

#include "forms/parametros_celula/parametros_celula.h"
#include "vcl/application.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>
#include <cstring>

using vcl::Application;

namespace {

class FailingForm : public vcl::TForm
{
public:
    FailingForm() { throw vcl::EInvalidOperation("No se pudo crear la ventana"); }
};

void AnswerBoxes()
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            std::printf("%s|%s\n", box->windowTitle().toUtf8().constData(),
                        box->text().toUtf8().constData());
            std::fflush(stdout);
            box->done(0);
        }
    });
    timer->start(10);
}

} // namespace

int main(int argc, char *argv[])
{
    const char *mode = argc > 1 ? argv[1] : "salir";
    return vcl::RunProgram(argc, argv, [mode] {
        AnswerBoxes();
        Application.Initialize();
        Application.SetTitle(QStringLiteral("Quenvaro"));
        if (std::strcmp(mode, "fail") == 0) {
            FailingForm *form = nullptr;
            Application.CreateForm(form);
        }
        Application.CreateForm(F_parametrosCelula);
        QTimer::singleShot(50, [mode] {
            if (std::strcmp(mode, "close") == 0)
                F_parametrosCelula->close();
            else
                F_parametrosCelula->B_salir->click();
        });
        Application.Run();
    });
}

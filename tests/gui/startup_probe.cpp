// The program's own start-up, driven for the tests: "salir" presses "&SALIR"
// once the window runs, "close" sends the window a close request, "icon"
// prints the sizes of the window icon and then presses "&SALIR"; "fail" runs
// the platform around a main form that cannot be created. Every box that
// opens is answered and its title and text printed, one line each.

#include "app/start_up.h"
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
    if (std::strcmp(mode, "fail") == 0)
        return vcl::RunProgram(argc, argv, [] {
            AnswerBoxes();
            Application.Initialize();
            Application.SetTitle("Quenvaro");
            FailingForm *form = nullptr;
            Application.CreateForm(form);
            Application.Run();
        });
    return vcl::RunProgram(argc, argv, [mode] {
        AnswerBoxes();
        // Runs once the message loop does, after the window is shown.
        QTimer::singleShot(50, [mode] {
            if (std::strcmp(mode, "close") == 0) {
                F_parametrosCelula->close();
                return;
            }
            if (std::strcmp(mode, "icon") == 0) {
                for (const QSize &size : QApplication::windowIcon().availableSizes())
                    std::printf("%d ", size.width());
                std::printf("\n");
            }
            F_parametrosCelula->B_salir->click();
        });
        quenvaro_app::StartUp();
    });
}

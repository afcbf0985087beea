#include "forms/parametros_celula/parametros_celula.h"
#include "vcl/application.h"

#include <QGuiApplication>

using vcl::Application;

int main(int argc, char *argv[])
{
    // Ties the windows to the installed desktop entry (Wayland uses it for the icon).
    QGuiApplication::setDesktopFileName(QStringLiteral(QUENVARO_APP_ID));
    return vcl::RunProgram(argc, argv, [] {
        Application.Initialize();
        Application.SetTitle(QStringLiteral("Quenvaro"));
        Application.CreateForm(F_parametrosCelula);
        Application.Run();
    });
}

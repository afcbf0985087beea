#include "start_up.h"

#include "forms/parametros_celula/parametros_celula.h"
#include "vcl/application.h"

#include <QGuiApplication>

using vcl::Application;

namespace quenvaro_app {

void StartUp()
{
    Application.Initialize();
    Application.SetTitle(QStringLiteral("Quenvaro"));
    Application.SetIconLoader(ProgramIcon);
    Application.CreateForm(F_parametrosCelula);
    Application.Run();
}

int Main(int argc, char *argv[])
{
    // Ties the windows to the installed desktop entry (Wayland uses it for the icon).
    QGuiApplication::setDesktopFileName(QStringLiteral(QUENVARO_APP_ID));
    return vcl::RunProgram(argc, argv, StartUp);
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {QUENVARO_ICON_SIZES})
        icon.addFile(QStringLiteral(":/quenvaro/icons/%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace quenvaro_app

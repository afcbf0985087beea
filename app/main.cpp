#include "forms/parametros_celula/parametros_celula.h"
#include "vcl/application.h"

using vcl::Application;

int main(int argc, char *argv[])
{
    return vcl::RunProgram(argc, argv, [] {
        Application.Initialize();
        Application.SetTitle(QStringLiteral("Quenvaro"));
        Application.CreateForm(F_parametrosCelula);
        Application.Run();
    });
}

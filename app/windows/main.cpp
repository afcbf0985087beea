// The Windows program's entry point: the same start-up steps as elsewhere,
// over the Win32 backend. The icon comes from the resource MAINICON.
#include "forms/parametros_celula/parametros_celula.h"
#include "vcl/application.h"

using vcl::Application;

int main()
{
    return vcl::RunProgram([] {
        Application.Initialize();
        Application.SetTitle("Quenvaro");
        Application.CreateForm(F_parametrosCelula);
        Application.Run();
    });
}

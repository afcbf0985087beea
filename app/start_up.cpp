/*
 * Passes StartUp to vcl::RunProgram as a callback, so the application is initialised only once
 * RunProgram calls it.
 */
#include "start_up.h"

#include "forms/parametros_celula/parametros_celula.h"
#include "vcl/application.h"

using vcl::Application;

namespace quenvaro_app {

void StartUp()
{
    Application.Initialize();
    Application.SetTitle("Quenvaro");
    Application.CreateForm(F_parametrosCelula);
    Application.Run();
}

int Main(int argc, char *argv[])
{
    return vcl::RunProgram(argc, argv, StartUp);
}

} // namespace quenvaro_app

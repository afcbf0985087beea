#pragma once

namespace quenvaro_app {

// The program's start-up as its entry point runs it: initialise the
// application, set its title, create the main form, run the message loop.
void StartUp();

// The whole program: the platform set up around StartUp, and the process's
// exit code (0 after a normal end, 1 when start-up fails).
int Main(int argc, char *argv[]);

} // namespace quenvaro_app

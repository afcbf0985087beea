/*
 * Hands the command line to the shared start-up and returns its exit code.
 */
#include "start_up.h"

int main(int argc, char *argv[])
{
    return quenvaro_app::Main(argc, argv);
}

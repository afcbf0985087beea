// Start-up and exit of the whole program, run as a process of its own.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct ProbeRun
{
    int exitCode;
    std::string output;
};

// Runs the probe through the shell, which a cross build's emulator can start
// too (it cannot start every way of creating a process that a library might
// pick). `before` goes before the command (a command that sets variables),
// `after` after it (redirections); standard error passes through unless
// redirected.
ProbeRun Probe(const char *mode, const std::string &before = {}, const std::string &after = {})
{
    const std::string command = before
                                + " " QUENVARO_STARTUP_EMULATOR " " QUENVARO_STARTUP_PROBE " "
                                + mode + " " + after;
    FILE *pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr) << command;
    if (pipe == nullptr)
        return {-1, {}};
    ProbeRun run{-1, {}};
    char buf[256];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;)
        run.output.append(buf, n);
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status)) << command << ": status " << status;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(StartUp, SalirAndTheCloseRequestEndTheProgramWithCodeZeroAndNoQuestion)
{
    for (const char *mode : {"salir", "close"}) {
        const ProbeRun r = Probe(mode);
        EXPECT_EQ(r.exitCode, 0) << mode;
        EXPECT_TRUE(r.output.empty()) << mode << ": " << r.output;
    }
}

TEST(StartUp, AFormThatCannotBeBuiltGivesTheLastResortReportAndCodeOne)
{
    const ProbeRun r = Probe("fail");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output, "Error de la aplicación|EInvalidOperation: No se pudo crear la ventana\n");
}

TEST(StartUp, TheWindowIconComesInEverySizeFrom16To256)
{
    const ProbeRun r = Probe("icon");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "16 22 24 32 48 64 128 256 \n");
}

TEST(StartUp, WithoutADisplayTheProgramSaysSoInSpanishAndEndsWithCodeOne)
{
    const ProbeRun r
            = Probe("salir", "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb", "2>&1");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("quenvaro: no se puede abrir la ventana: no hay ninguna pantalla "
                            "gráfica disponible.\n"),
              std::string::npos)
            << r.output;
}

} // namespace

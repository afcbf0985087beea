// Start-up and exit of the whole program, run as a process of its own.

#include <QProcess>

#include <gtest/gtest.h>

namespace {

struct ProbeRun
{
    int exitCode;
    QString output;
};

ProbeRun Probe(const char *mode)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(QUENVARO_STARTUP_PROBE), {QString::fromLatin1(mode)});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

TEST(StartUp, SalirAndTheCloseRequestEndTheProgramWithCodeZeroAndNoQuestion)
{
    for (const char *mode : {"salir", "close"}) {
        const ProbeRun r = Probe(mode);
        EXPECT_EQ(r.exitCode, 0) << mode;
        EXPECT_TRUE(r.output.isEmpty()) << mode << ": " << r.output.toStdString();
    }
}

TEST(StartUp, AFormThatCannotBeBuiltGivesTheLastResortReportAndCodeOne)
{
    const ProbeRun r = Probe("fail");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.output.toStdString(),
              "Error de la aplicación|EInvalidOperation: No se pudo crear la ventana\n");
}

} // namespace

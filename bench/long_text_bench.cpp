// Long texts in a field, through the real window (offscreen): how long a
// paste and a click take, how busy the program is while such a field holds
// the focus, and how much memory the text takes and gives back.
//   build/dev/bench/long_text_bench [characters ...]   (default 100000 1000000 10000000)

#include "forms/parametros_celula/parametros_celula.h"
#include "vcl/application.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/resource.h>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long ResidentMib()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6)) / 1024;
    return -1;
}

// Busy share of one core while the event loop runs idle for `ms`.
double IdleLoad(int ms)
{
    const double cpu = CpuSeconds();
    const auto start = Clock::now();
    QTest::qWait(ms);
    return (CpuSeconds() - cpu) / (Since(start) / 1000);
}

void Measure(long n)
{
    TF_parametrosCelula form;
    form.show();
    if (!QTest::qWaitForWindowActive(&form))
        std::fprintf(stderr, "the window did not become active\n");
    QTest::mouseClick(form.Cb_temperaturas, Qt::LeftButton);
    QTest::qWait(50);
    const long before = ResidentMib();

    // A number the convert click reads digit by digit: zeros, then a five.
    QGuiApplication::clipboard()->setText(QString(n - 1, u'0') + u'5');
    form.E_centigrados->setFocus();
    auto start = Clock::now();
    QTest::keyClick(form.E_centigrados, Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();
    const double paste = Since(start);
    const long pasted = ResidentMib();
    const double focusedLoad = IdleLoad(3000);

    start = Clock::now();
    QTest::mouseClick(form.B_convertir, Qt::LeftButton);
    QCoreApplication::processEvents();
    const double click = Since(start);
    const double unfocusedLoad = IdleLoad(3000);

    form.E_centigrados->setFocus();
    start = Clock::now();
    QTest::keyClick(form.E_centigrados, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form.E_centigrados, Qt::Key_Delete);
    QCoreApplication::processEvents();
    const double empty = Since(start);
    QTest::qWait(200);
    const long emptied = ResidentMib();

    if (form.E_kelvin->text() != QStringLiteral("278.00"))
        std::fprintf(stderr, "unexpected conversion: %s\n", qPrintable(form.E_kelvin->text()));
    std::printf("%9ld chars: paste %8.1f ms, convert click %8.1f ms, empty %8.1f ms, "
                "idle CPU focused %5.1f %%, unfocused %5.1f %%, "
                "memory %ld MiB -> %ld MiB pasted -> %ld MiB emptied\n",
                n, paste, click, empty, focusedLoad * 100, unfocusedLoad * 100, before, pasted,
                emptied);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vcl::InstallPlatform(app);
    vcl::Application.SetTitle("Quenvaro");
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atol(argv[i]));
    if (sizes.empty())
        sizes = {100'000, 1'000'000, 10'000'000};
    for (long n : sizes)
        Measure(n);
}

// The random user of the behaviour suite on the Qt window (offscreen).
//
//   QUENVARO_RANDOM_ACTIONS  number of actions (default 20000)
//   QUENVARO_RANDOM_SEED     seed (default: a fixed one, so CI runs repeat)

#include "behaviour/random_user.h"
#include "qt_driver.h"

#include <chrono>
#include <cstdio>

namespace {

std::uint64_t EnvNumber(const char *name, std::uint64_t fallback)
{
    const QByteArray v = qgetenv(name);
    bool ok = false;
    const std::uint64_t n = v.toULongLong(&ok);
    return ok ? n : fallback;
}

TEST(RandomUser, KeepsEveryRuleThroughTwentyThousandActions)
{
    const std::uint64_t seed = EnvNumber("QUENVARO_RANDOM_SEED", 20261216);
    const std::size_t total = EnvNumber("QUENVARO_RANDOM_ACTIONS", 20000);
    const auto started = std::chrono::steady_clock::now();
    QtDriver driver;
    const behaviour::RandomUserReport report = behaviour::RunRandomUser(driver, seed, total);
    if (report.difference)
        FAIL() << *report.difference;
    const double seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    behaviour::PrintReport(report, seed, seconds);
}

} // namespace

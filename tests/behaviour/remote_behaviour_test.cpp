// The behaviour suite on a window in another process (the Windows window
// under Wine): the command that starts that process is given on the command
// line, after GoogleTest's own options.
//
//   QUENVARO_RANDOM_ACTIONS  number of the random user's actions (default 5000)
//   QUENVARO_RANDOM_SEED     seed (default: a fixed one, so CI runs repeat)

#include "random_user.h"
#include "remote_driver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

std::vector<std::string> agent;

std::uint64_t EnvNumber(const char *name, std::uint64_t fallback)
{
    const char *v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

TEST(RemoteWindow, RandomUserKeepsEveryRule)
{
    const std::uint64_t seed = EnvNumber("QUENVARO_RANDOM_SEED", 20261216);
    const std::size_t total = EnvNumber("QUENVARO_RANDOM_ACTIONS", 5000);
    const auto started = std::chrono::steady_clock::now();
    behaviour::RemoteDriver driver(agent);
    const behaviour::RandomUserReport report = behaviour::RunRandomUser(driver, seed, total);
    if (report.difference)
        FAIL() << *report.difference;
    const double seconds
            = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    behaviour::PrintReport(report, seed, seconds);
}

} // namespace

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    agent.assign(argv + 1, argv + argc);
    if (agent.empty()) {
        std::fprintf(stderr, "usage: %s [gtest options] command...\n", argv[0]);
        return 2;
    }
    return RUN_ALL_TESTS();
}

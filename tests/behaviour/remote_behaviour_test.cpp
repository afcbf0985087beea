// The behaviour suite on a window in another process (the Windows window
// under Wine): the command that starts that process is given on the command
// line, after GoogleTest's own options.
//
//   QUENVARO_RANDOM_ACTIONS  number of the random user's actions (default 5000)
//   QUENVARO_RANDOM_SEED     seed (default: a fixed one, so CI runs repeat)

#include "random_user.h"
#include "remote_driver.h"
#include "scenarios.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

std::vector<std::string> agent;

// One process for the whole suite: each scenario restarts its window.
behaviour::WindowDriver &Driver()
{
    static behaviour::RemoteDriver driver(agent);
    return driver;
}

TEST(RemoteWindow, RandomUserKeepsEveryRule)
{
    if (const auto difference = behaviour::RunRandomUserAsSet(Driver(), 5000))
        FAIL() << *difference;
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
    behaviour::RegisterScenarios(Driver, nullptr);
    return RUN_ALL_TESTS();
}

// The random user of the behaviour suite on the Qt window (offscreen).
//
//   QUENVARO_RANDOM_ACTIONS  number of actions (default 20000)
//   QUENVARO_RANDOM_SEED     seed (default: a fixed one, so CI runs repeat)

#include "behaviour/random_user.h"
#include "qt_driver.h"

namespace {

TEST(RandomUser, KeepsEveryRuleThroughTwentyThousandActions)
{
    QtDriver driver;
    if (const auto difference = behaviour::RunRandomUserAsSet(driver, 20000))
        FAIL() << *difference;
}

} // namespace

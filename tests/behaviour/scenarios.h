#pragma once

// The named behaviour scenarios: the worked examples, the failure tables of
// both calculations and both tools, the keyboard rules in every focus state,
// the boxes answered each way, the section switches and clearing, each done
// as a user does it through a WindowDriver, so that one suite runs on every
// backend's window.

#include "window_driver.h"

namespace behaviour {

// Registers every scenario as a GoogleTest test (before RUN_ALL_TESTS). Each
// runs on the driver `driver` returns, restarted first, and `release` (if
// given) lets its window go once the scenario is done, so that the tests
// after it in the same process find no window of a scenario about.
void RegisterScenarios(WindowDriver &(*driver)(), void (*release)());

} // namespace behaviour

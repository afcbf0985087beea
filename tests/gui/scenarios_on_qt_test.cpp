// The behaviour scenarios (behaviour/scenarios.h) on the Qt window, offscreen.

#include "behaviour/scenarios.h"
#include "qt_driver.h"

#include <memory>

namespace {

// A window for each scenario, gone when it ends, before the next test.
std::unique_ptr<QtDriver> driver;

behaviour::WindowDriver &Driver()
{
    if (!driver)
        driver = std::make_unique<QtDriver>();
    return *driver;
}

void Release()
{
    driver.reset();
}

const bool registered = [] {
    behaviour::RegisterScenarios(Driver, Release);
    return true;
}();

} // namespace

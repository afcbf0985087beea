// The behaviour scenarios (behaviour/scenarios.h) on the Qt window, offscreen.

#include "behaviour/scenarios.h"
#include "qt_driver.h"

#include <memory>

namespace {

// One window for every scenario, made on first need and gone before the Qt
// application.
std::unique_ptr<QtDriver> driver;

behaviour::WindowDriver &Driver()
{
    if (!driver)
        driver = std::make_unique<QtDriver>();
    return *driver;
}

class DropTheWindow : public testing::Environment
{
public:
    void TearDown() override { driver.reset(); }
};

const bool registered = [] {
    behaviour::RegisterScenarios(Driver, true);
    testing::AddGlobalTestEnvironment(new DropTheWindow);
    return true;
}();

} // namespace

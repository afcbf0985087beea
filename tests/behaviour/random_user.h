#pragma once

// A seeded random user: clicks on any control (enabled or not), keys pressed
// and held, access letters, texts good and bad (control characters, a
// byte-order mark and line breaks among them) typed by keys, committed by an
// input method, pasted and dropped, whole uses of each calculation
// and tool, and every box answered in one of the ways a user can. Each thing
// it does is done to the real window through a driver and to the model of the
// window, and after every action the window must show what the model says:
// every text, every enabled and checked state, the focus and the boxes. On a
// difference it finds the shortest list of actions that still differs.

#include "window_driver.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace behaviour {

struct RandomUserReport
{
    std::optional<std::string> difference; // with the seed and the shortest list
    std::size_t actions = 0;
    std::map<std::string, int> boxes; // texts the user was shown, and how often
    std::map<std::string, int> resultsWritten; // by field
    std::map<std::string, int> uses; // whole uses, by kind
};

RandomUserReport RunRandomUser(WindowDriver &driver, std::uint64_t seed, std::size_t actions);

// A run as the test suites make it: the seed and the number of actions from
// QUENVARO_RANDOM_SEED and QUENVARO_RANDOM_ACTIONS (unset: a fixed seed, so
// CI runs repeat, and `defaultActions`). Returns the first difference; when
// there is none, prints what the run did: actions, seed and time, the boxes
// shown, the results written by field and the whole uses by kind.
std::optional<std::string> RunRandomUserAsSet(WindowDriver &driver, std::size_t defaultActions);

} // namespace behaviour

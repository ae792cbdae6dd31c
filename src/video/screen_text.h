// The text the emulated screen shows, for the headless runner and tests.
#pragma once

#include <string>
#include <vector>

namespace korvane {

struct Machine;

// MC6847 machines: 16 lines of 32 characters from 0x4000. EF9345 machines:
// the service row then display rows 1..24, 40 (or 80) characters each.
std::vector<std::string> ScreenText(Machine& m);

}  // namespace korvane

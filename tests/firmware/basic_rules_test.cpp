// Korvane BASIC on the rules real programs lean on, one table per family:
// each a short program typed on the built-in MC-10 (and Alice 4K) firmware
// and the screen it must give.
#include <string>
#include <vector>

#include "firmware/firmware_fixture.h"

namespace korvane::test {
namespace {

using Text = std::vector<std::string>;

struct RuleCase {
  const char* name;
  const char* typed;  // each line ends with \r
  Text screen;        // down to the last OK
};

// The MC6847 machines have no periodic interrupt: a program may put
// anything in the IRQ hook at 16908 (here an RTS) and run on.
TEST_F(FirmwareTest, BasicRunsWithNoPeriodicInterrupt) {
  for (int type : {0, 1}) {
    SCOPED_TRACE(type);
    BootBasic(type);
    EXPECT_EQ(Basic("NEW\r10 POKE 16908,57:FOR I=1 TO 200:NEXT:PRINT \"ALIVE\"\rCLS:RUN\r"),
              (Text{"ALIVE", "OK"}));
  }
}

}  // namespace
}  // namespace korvane::test

// Keys pressed in the key matrix, as a user types them, reach the prompt
// with the legends of the machine's own keyboard.
#include <algorithm>
#include <string>
#include <vector>

#include "firmware/firmware_fixture.h"

namespace korvane::test {
namespace {

struct KeyCase {
  int type;
  int code;  // row * 8 + column
  bool shifted;
  const char* typed;
};

const KeyCase kKeys[] = {
    {0, 1, false, "A"},   {1, 1, false, "Q"},   {2, 1, false, "Q"},   {0, 17, false, "Q"},
    {1, 17, false, "A"},  {0, 13, false, "M"},  {3, 13, false, "/"},  {1, 13, true, "?"},
    {0, 43, false, ";"},  {1, 43, false, "M"},  {0, 26, false, "Z"},  {9, 26, false, "W"},
    {0, 33, true, "!"},   {11, 47, true, "+"},  {0, 47, true, "?"},   {8, 31, false, " "},
};

TEST_F(FirmwareTest, MatrixKeysTypeTheirLegend) {
  for (const KeyCase& c : kKeys) {
    SCOPED_TRACE("machine type " + std::to_string(c.type) + ", key " + std::to_string(c.code));
    Boot(c.type);
    PressKey(c.code, c.shifted);
    PressKey(1);  // a letter after it, so that a typed space shows
    const std::string after = c.type % 4 == 0 ? "A" : "Q";
    EXPECT_EQ(LastLine(), std::string(">") + c.typed + after);
  }
}

TEST_F(FirmwareTest, AHeldKeyTypesOnce) {
  Boot(0);
  SetMachineKey(*m, 2, true);  // B
  RunCycles(*m, 3'000'000);
  SetMachineKey(*m, 2, false);
  RunCycles(*m, 200'000);
  EXPECT_EQ(LastLine(), ">B");
}

TEST_F(FirmwareTest, LeftArrowRubsOutAndBreakAbandonsTheLine) {
  Boot(1);
  PressKey(4);  // D
  PressKey(kLeftKey);
  PressKey(kLeftKey);  // nothing left to rub out: stays on the prompt
  PressKey(3);         // C
  PressKey(kBreakKey);
  ASSERT_TRUE(RunUntilPrompt());
  std::vector<std::string> lines = ScreenLines();
  EXPECT_EQ(lines[2], ">C");
  EXPECT_EQ(lines[3], ">");  // no command ran

  PressKey(8);  // H, typed on the fresh prompt
  PressKey(kEnterKey);
  ASSERT_TRUE(RunUntilPrompt());
  lines = ScreenLines();
  const auto help = std::find(lines.begin(), lines.end(), ">H");
  ASSERT_NE(help, lines.end());
  EXPECT_EQ(*(help - 1), ">C");
  EXPECT_EQ(*(help + 1), "D AAAA       DUMP");
}

}  // namespace
}  // namespace korvane::test

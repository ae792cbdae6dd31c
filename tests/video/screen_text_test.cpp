/*
 * Pokes character codes into video memory and checks the strings ScreenText returns, one per
 * displayed row. The MC6847 case reads RAM at 0x4000; the EF9345 cases set registers, call
 * Ef9345DisplaySetup and then read the chip's own memory.
 */
#include <gtest/gtest.h>

#include "video/screen_text.h"
#include "video_fixture.h"

namespace korvane::test {
namespace {

TEST(ScreenTextTest, Mc6847CodesAsText) {
  Machine m;
  SetUpVideo(m, 0);
  const uint8_t line[] = {0x00, 0x01, 0x1A, 0x1B, 0x1E, 0x1F, 0x20, 0x31, 0x3F, 0x48, 0x8F, 0xFF};
  for (size_t i = 0; i < sizeof line; ++i) m.memory.ram[0x4000 + 32 * 15 + i] = line[i];
  std::vector<std::string> text = ScreenText(m);
  ASSERT_EQ(text.size(), 16u);
  EXPECT_EQ(text[15].size(), 32u);
  // Code 0x48 is an inverse H and reads as a plain one, while 0x8F and 0xFF are semigraphics and
  // become spaces.
  EXPECT_EQ(text[15].substr(0, 12), "@AZ[^_ 1?H  ");
  EXPECT_EQ(text[0], std::string(32, '@'));  // RAM of zeros is a screen of @
}

TEST(ScreenTextTest, Ef9345ReadsTheDisplayedPositions) {
  Machine m;
  SetUpVideo(m, 2);
  Ef9345State& s = m.ef9345;
  s.registers[kTgs] = 0x20;  // service row from memory row 1
  s.registers[kRor] = 0x4A;  // origin 10, page at 4 KB
  Ef9345DisplaySetup(m);
  const char* hello = "HELLO~";
  for (int i = 0; hello[i]; ++i) s.memory[4096 + 64 * 10 + i] = static_cast<uint8_t>(hello[i]);
  s.memory[4096 + 64 * 10 + 6] = 0x7F;
  s.memory[4096 + 64 * 1] = 'S';
  // Display row 1 is memory row 10, so row 23 would be 10 + 22 = 32, one past the last row, 31.
  s.memory[4096 + 64 * 8 + 39] = 'W';  // memory row 32 wraps to 8: display row 23
  std::vector<std::string> text = ScreenText(m);
  ASSERT_EQ(text.size(), 25u);
  // Both 0x7F and the zero byte after it come out as dots.
  EXPECT_EQ(text[1].substr(0, 8), "HELLO~..");
  EXPECT_EQ(text[1].size(), 40u);
  EXPECT_EQ(text[0][0], 'S');
  EXPECT_EQ(text[23][39], 'W');
}

TEST(ScreenTextTest, Ef9345ModesPickTheCharacterBytes) {
  Machine m;
  SetUpVideo(m, 3);
  Ef9345State& s = m.ef9345;
  s.registers[kRor] = 8;
  s.memory[64 * 8] = 0x81;  // mode 4: attribute byte
  s.memory[64 * 8 + 2048] = 'Q';
  s.registers[kPat] = 0x80;
  Ef9345DisplaySetup(m);
  EXPECT_EQ(ScreenText(m)[1][0], 'Q');
  s.registers[kPat] = 0;
  s.registers[kTgs] = 0xC0;  // 80 columns: both characters of each pair
  Ef9345DisplaySetup(m);
  s.memory[64 * 8] = 'E';
  // Even columns come from the first block and odd columns from the one 2048 bytes on.
  s.memory[64 * 8 + 2048] = 'O';
  std::vector<std::string> text = ScreenText(m);
  EXPECT_EQ(text[1].size(), 80u);
  EXPECT_EQ(text[1].substr(0, 3), "EO.");
}

}  // namespace
}  // namespace korvane::test

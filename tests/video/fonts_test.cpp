#include <gtest/gtest.h>

#include "video/fonts.h"

namespace korvane {
namespace {

int Ef9345Offset(int set, int code, int line) {
  return set * 2048 + ((code >> 2) & 31) * 64 + 4 * line + (code & 3);
}

TEST(BuiltInFontsTest, Mc6847LayoutAndOrder) {
  std::vector<uint8_t> font = BuiltInMc6847Font();
  ASSERT_EQ(font.size(), 448u);
  for (size_t i = 0; i < font.size(); ++i) EXPECT_EQ(font[i] & 0xC1, 0) << "byte " << i;
  const struct {
    int code, row;
    uint8_t bits;
  } cases[] = {
      {0x01, 0, 0x08},  // A: apex in the middle dot
      {0x01, 4, 0x3E},  // A: full bar
      {0x0C, 6, 0x3E},  // L: foot
      {0x20, 3, 0x00},  // space
      {0x30, 0, 0x1C},  // 0
      {0x1E, 0, 0x08},  // up arrow
  };
  for (const auto& c : cases) EXPECT_EQ(font[7 * c.code + c.row], c.bits) << c.code;
}

TEST(BuiltInFontsTest, Ef9345SetsInTheChipsInterleavedLayout) {
  std::vector<uint8_t> rom = BuiltInEf9345Charset();
  ASSERT_EQ(rom.size(), 8192u);
  for (int i = 0; i < 2048; ++i) ASSERT_EQ(rom[i], rom[2048 + i]) << "sets 0 and 1 differ at " << i;
  for (int code = 0; code < 32; ++code)
    for (int line = 0; line < 10; ++line) EXPECT_EQ(rom[Ef9345Offset(0, code, line)], 0);
  const struct {
    int set, code, line;
    uint8_t bits;  // bit 0 leftmost
  } cases[] = {
      {0, 'A', 0, 0x00}, {0, 'A', 1, 0x08}, {0, 'A', 5, 0x3E}, {1, 'L', 7, 0x3E},
      {0, 'g', 9, 0x1C},                         // descender
      {2, 0x41, 0, 0x0F}, {2, 0x41, 2, 0x0F}, {2, 0x41, 3, 0x00},  // joined mosaic: top-left block
      {2, 0x60, 9, 0xF0}, {2, 0x7F, 5, 0xFF},                       // bottom right; all six
      {2, 0x01, 0, 0x0E}, {2, 0x01, 2, 0x00},  // bit 6 clear, separated: no first dot, no last line
      {2, 0x03, 1, 0xEE}, {2, 0x3F, 6, 0x00}, {2, 0x3F, 5, 0xEE}, {2, 0x20, 8, 0xE0},
      {3, 0x3F, 4, 0xFF}, {3, 0x21, 4, 0x0F}, {3, 0x21, 5, 0x00},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rom[Ef9345Offset(c.set, c.code, c.line)], c.bits)
        << "set " << c.set << " code " << c.code << " line " << c.line;
}

}  // namespace
}  // namespace korvane

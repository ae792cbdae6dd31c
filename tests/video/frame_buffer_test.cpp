/*
 * Checks the 16-entry palette that each machine type gets, then the routines that copy a cell of
 * colour indices into the frame buffer. The writer cases start from a frame whose untouched pixels
 * read 0xEE and compare every pixel with the source cell, so a stray write anywhere fails. The
 * last test swaps in real colours to show that the masked index is looked up in the machine's
 * palette.
 */
#include <gtest/gtest.h>

#include "video/frame_buffer.h"
#include "video_fixture.h"

namespace korvane::test {
namespace {

struct PaletteCase {
  int machineType;
  int entry;
  uint32_t rgb;
};

TEST(PaletteTest, EntriesFollowTheMachinesVideoChip) {
  // Types 2 and 3 use the EF9345 colours, where entries 8 to 15 have a weaker green: 7 is D7D7D7
  // but 15 is D782D7.
  const PaletteCase cases[] = {
      // The MC6847's levels turned into colours.
      {0, 0, 0x000000}, {0, 1, 0x4CCF4C}, {0, 2, 0xFFFFB2}, {0, 3, 0x3B2D88},
      {1, 4, 0x88153B}, {0, 5, 0xFFFFFF}, {0, 6, 0x4CC099}, {1, 7, 0xE563E5},
      {0, 8, 0xE5814C}, {0, 9, 0x003600}, {1, 10, 0x4C0000}, {0, 15, 0x000000},
      {2, 1, 0xD70000}, {2, 7, 0xD7D7D7}, {2, 8, 0x000000}, {2, 10, 0x008200},
      {2, 11, 0xD78200}, {3, 13, 0xD700D7}, {3, 14, 0x0082D7}, {3, 15, 0xD782D7},
  };
  for (const PaletteCase& c : cases) {
    Machine m;
    SetUpVideo(m, c.machineType);
    EXPECT_EQ(m.palette[c.entry], c.rgb) << "machine " << c.machineType << " entry " << c.entry;
  }
}

struct CellCase {
  const char* name;
  void (*put)(Machine&, const uint8_t*, int, int);
  int cellDots, cellLines, dotWidth;
  int column, row;
  int x0, y0;  // expected top-left pixel
};

class CellWriterTest : public VideoTest, public ::testing::WithParamInterface<CellCase> {};

// Each writer fills exactly its own block, replicating dots horizontally and
// keeping only the low 4 bits of each index.
TEST_P(CellWriterTest, FillsOnlyItsBlock) {
  const CellCase& c = GetParam();
  Init(2);
  uint8_t cell[96];
  for (int i = 0; i < c.cellDots * c.cellLines; ++i)
    cell[i] = static_cast<uint8_t>(0x10 + (i % c.cellDots) + (i / c.cellDots));
  c.put(m, cell, c.column, c.row);
  int w = c.cellDots * c.dotWidth;
  for (int y = 0; y < kFrameHeight; ++y)
    for (int x = 0; x < kFrameWidth; ++x) {
      bool inside = x >= c.x0 && x < c.x0 + w && y >= c.y0 && y < c.y0 + c.cellLines;
      uint32_t expected = 0xEE;
      if (inside) {
        int dot = (x - c.x0) / c.dotWidth, line = y - c.y0;
        expected = cell[line * c.cellDots + dot] & 15;
      }
      ASSERT_EQ(Pixel(x, y), expected) << c.name << " at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writers, CellWriterTest,
    ::testing::Values(CellCase{"8x12 last cell", PutCell8x12, 8, 12, 3, 41, 21, 984, 252},
                      CellCase{"8x12 first cell", PutCell8x12, 8, 12, 3, 0, 0, 0, 0},
                      CellCase{"8x10 last cell", PutCell8x10, 8, 10, 3, 41, 26, 984, 260},
                      CellCase{"6x10 after margin", PutCell6x10, 6, 10, 2, 2, 1, 24, 10},
                      CellCase{"6x10 last used", PutCell6x10, 6, 10, 2, 81, 26, 972, 260}),
    [](const auto& info) {
      // GoogleTest does not accept blanks in parameter names.
      std::string name = info.param.name;
      for (char& ch : name)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(VideoTest, IndexHighBitsAreIgnored) {
  Init(0);
  SetUpVideo(m, 0);  // real MC-10 colours
  uint8_t cell[96];
  std::memset(cell, 0x13, sizeof cell);
  // Column 5 starts at 5 * 24 = 120 and row 3 at 3 * 12 = 36.
  PutCell8x12(m, cell, 5, 3);
  EXPECT_EQ(Pixel(120, 36), m.palette[3]);
}

}  // namespace
}  // namespace korvane::test

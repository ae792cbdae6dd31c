/*
 * Draws single 12-line layout rows of the MC6847 picture from bytes poked into RAM and a mode
 * latch, then probes chosen dots as palette indices. The table covers text, semigraphic and
 * graphics modes with their borders. The separate tests cover a latch changed between rows, rows
 * that must draw nothing, and an empty font. RAM and latch have to be set before the row is drawn,
 * because drawing is what reads them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "video/mc6847.h"
#include "video_fixture.h"

namespace korvane::test {
namespace {

struct Poke {
  int address;
  uint8_t value;
};

// Cells count from the left edge of the frame, margin included, so the byte at 0x4000 shows up in
// cell 5. In CG1 the byte 0x1B holds the pairs 00 01 10 11, each four dots wide: cell 5 shows
// indices 1 and 2, cell 6 shows 3 and 4.
struct Probe {
  int cell, dot, line;
  uint32_t index;
};

struct Mc6847Case {
  const char* name;
  // In these cases 0x20 selects graphics and 0x40 the other colour set. The border is 0 in text
  // whatever the set, and 1 or 5 in graphics.
  uint8_t latch;
  // Row 3 is the first with picture data; 0 and 21 lie in the border. Row 4 starts at 0x4020 in
  // text, but at 0x4040 in CG1, where 12 lines hold four element rows of 16 bytes.
  int layoutRow;
  std::vector<Poke> pokes;
  std::vector<Probe> probes;  // within the layout row
  int border;
};

// Uses WithParamInterface because VideoTest is already a test fixture; TestWithParam would add a
// second Test base.
class Mc6847RowTest : public VideoTest, public ::testing::WithParamInterface<Mc6847Case> {};

TEST_P(Mc6847RowTest, DrawsCellsAndBorder) {
  const Mc6847Case& c = GetParam();
  Init(0);
  for (const Poke& p : c.pokes) m.memory.ram[p.address] = p.value;
  m.memory.videoModeLatch = c.latch;
  DrawMc6847Row(m, c.layoutRow);
  int top = 12 * c.layoutRow;
  for (const Probe& p : c.probes)
    EXPECT_EQ(Dot(p.cell, top, p.dot, p.line), p.index)
        << c.name << ": cell " << p.cell << " dot " << p.dot << " line " << p.line;
  EXPECT_EQ(m.mc6847.borderIndex, c.border) << c.name;
  // The outermost and innermost margin cells on both sides; the 32 cells from 5 to 36 between them
  // belong to the picture.
  for (int cell : {0, 4, 37, 41}) EXPECT_EQ(Dot(cell, top, 0, 0), uint32_t(c.border)) << c.name;
}

// '@' row 0 is .###. : dots 3..5 of the cell lit, on line 2.
INSTANTIATE_TEST_SUITE_P(
    Modes, Mc6847RowTest,
    ::testing::Values(
        Mc6847Case{"TextGreenOnDarkGreen", 0x00, 3, {{0x4000, 0x00}},
                   {{5, 0, 0, 9}, {5, 3, 2, 1}, {5, 2, 2, 9}, {5, 3, 11, 9}}, 0},
        Mc6847Case{"TextCssOrangeOnDarkOrange", 0x40, 3, {{0x4000, 0x00}},
                   {{5, 0, 0, 10}, {5, 3, 2, 8}, {5, 2, 2, 10}}, 0},
        Mc6847Case{"InverseGlyphZero", 0x00, 3, {{0x4000, 0x40}},
                   {{5, 0, 0, 1}, {5, 3, 2, 9}, {5, 2, 2, 1}}, 0},
        Mc6847Case{"SecondTextRowReadsNextLine", 0x00, 4, {{0x4020, 0x40}, {0x4000, 0x00}},
                   {{5, 0, 0, 1}}, 0},
        Mc6847Case{"SemigraphicEmpty", 0x00, 3, {{0x4000, 0x80}},
                   {{5, 0, 0, 0}, {5, 7, 11, 0}}, 0},
        Mc6847Case{"SemigraphicFullGreen", 0x00, 3, {{0x4000, 0x8F}},
                   {{5, 0, 0, 1}, {5, 7, 5, 1}, {5, 0, 6, 1}, {5, 7, 11, 1}}, 0},
        Mc6847Case{"SemigraphicFourQuarters", 0x00, 3, {{0x4001, 0x9A}},
                   {{6, 0, 0, 2}, {6, 4, 0, 0}, {6, 3, 6, 2}, {6, 4, 11, 0}}, 0},
        Mc6847Case{"SemigraphicSix", 0x04, 3, {{0x4000, 0xE1}},
                   {{5, 0, 0, 4}, {5, 4, 0, 0}, {5, 0, 4, 0}, {5, 7, 8, 4}, {5, 0, 11, 0}}, 0},
        Mc6847Case{"SemigraphicSixCss", 0x44, 3, {{0x4000, 0xA0}},
                   {{5, 0, 3, 7}, {5, 4, 3, 0}}, 0},
        Mc6847Case{"ExternalPatternColumns", 0x04, 3, {{0x4000, 0x41}},
                   {{5, 0, 0, 9}, {5, 1, 0, 1}, {5, 7, 0, 1}, {5, 2, 5, 9}, {5, 1, 11, 1}}, 0},
        Mc6847Case{"Cg1FourColours", 0x20, 3, {{0x4000, 0x1B}},
                   {{5, 0, 0, 1}, {5, 4, 0, 2}, {6, 0, 0, 3}, {6, 4, 2, 4}, {6, 4, 3, 1}}, 1},
        Mc6847Case{"Cg1CssColours", 0x60, 3, {{0x4000, 0x1B}},
                   {{5, 0, 0, 5}, {5, 4, 0, 6}, {6, 0, 0, 7}, {6, 4, 0, 8}}, 5},
        Mc6847Case{"Cg1ElementLinesOfThree", 0x20, 3, {{0x4010, 0xFF}},
                   {{5, 0, 2, 1}, {5, 0, 3, 4}, {5, 0, 5, 4}, {5, 0, 6, 1}}, 1},
        Mc6847Case{"Cg1SecondRowStride", 0x20, 4, {{0x4040, 0xC0}}, {{5, 0, 0, 4}}, 1},
        Mc6847Case{"Cg6OneLineElements", 0x2C, 3, {{0x4020, 0xE4}},
                   {{5, 0, 0, 1}, {5, 0, 1, 4}, {5, 2, 1, 3}, {5, 4, 1, 2}, {5, 6, 1, 1}}, 1},
        Mc6847Case{"Rg1HalfBytesPerCell", 0x30, 3, {{0x4000, 0xF0}},
                   {{5, 0, 0, 1}, {5, 7, 2, 1}, {6, 0, 0, 0}}, 1},
        Mc6847Case{"Rg6OneDotPerBit", 0x7C, 3, {{0x4000, 0xA5}},
                   {{5, 0, 0, 5}, {5, 1, 0, 0}, {5, 2, 0, 5}, {5, 5, 0, 5}, {5, 6, 0, 0}}, 5},
        // The chip sees only the internal 4 KB: past 0x4FFF its address wraps.
        Mc6847Case{"Rg6WrapsAt4K", 0x3C, 14, {{0x4080, 0x80}, {0x5080, 0x00}},
                   {{5, 0, 0, 1}, {5, 1, 0, 0}}, 1},
        Mc6847Case{"Cg6WrapsAt4K", 0x2C, 18, {{0x47E0, 0xE4}, {0x57E0, 0x00}},
                   {{5, 0, 11, 4}, {5, 2, 11, 3}, {5, 6, 11, 1}}, 1},
        Mc6847Case{"BorderRowTop", 0x20, 0, {}, {{20, 0, 0, 1}}, 1},
        Mc6847Case{"BorderRowBottomCss", 0x60, 21, {}, {{20, 3, 11, 5}}, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoTest, LatchChangeBetweenRowsSplitsTheScreen) {
  Init(0);
  m.memory.ram[0x4000] = 0x8F;  // full green block as text
  m.memory.videoModeLatch = 0x00;
  DrawMc6847Row(m, 3);
  m.memory.videoModeLatch = 0x20;  // CG1 from the next row on
  // The row already drawn must keep its text pixels, while borderIndex follows the row drawn last.
  DrawMc6847Row(m, 4);
  EXPECT_EQ(Dot(0, 36, 0, 0), 0u);   // text border
  EXPECT_EQ(Dot(0, 48, 0, 0), 1u);   // graphics border
  EXPECT_EQ(Dot(5, 36, 0, 0), 1u);   // semigraphic green
  EXPECT_EQ(Dot(5, 48, 0, 0), 1u);   // CG1 element value 0 is green too
  EXPECT_EQ(m.mc6847.borderIndex, 1);
}

TEST_F(VideoTest, BlankingRowsAndLinesBelowTheBorderAreNeverDrawn) {
  Init(0);
  for (int row = 0; row <= 25; ++row) DrawMc6847Row(m, row);
  for (int y = 0; y < kFrameHeight; ++y) {
    // Rows 0 to 21 cover 22 * 12 = 264 lines, so rows 22 to 25 must leave the 0xEE fill alone. No
    // palette index reaches 0xEE, which makes it a reliable mark.
    bool drawn = y < 264;
    EXPECT_EQ(Pixel(500, y) != 0xEE, drawn) << "line " << y;
  }
}

TEST_F(VideoTest, MissingFontDrawsPlainBackground) {
  Init(0);
  m.roms.mc6847Font.clear();
  // Code 0x01 is the letter A, so with a font some dots would be index 1; without one all 96 dots
  // must be the text background, 9.
  m.memory.ram[0x4000] = 0x01;
  DrawMc6847Row(m, 3);
  for (int l = 0; l < 12; ++l)
    for (int d = 0; d < 8; ++d) EXPECT_EQ(Dot(5, 36, d, l), 9u);
}

}  // namespace
}  // namespace korvane::test

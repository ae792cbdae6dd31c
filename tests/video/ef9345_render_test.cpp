#include <gtest/gtest.h>


#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scratch_machine.h"
#include "support/temp_directory.h"
#include "video/display.h"
#include "video/ef9345.h"
#include "video_fixture.h"

namespace korvane::test {
namespace {

// Shapes of Korvane's own sets used below, by their drawing rules: set 2 is
// the 2 x 3 mosaic (bit 0 top left ... bit 5 bottom right), set 3 code 0x21
// the top-left quarter block, 0x3F the full block; code 0x7F of set 0 and
// 0x20 of sets 0 and 1 are blank.
constexpr uint8_t kSlot1 = 0x10, kSlot2 = 0x20, kSlot3 = 0x30;
constexpr uint8_t kQuarterTopLeft = 0x21, kFullBlock = 0x3F, kBlank = 0x20;

class Ef9345RenderTest : public VideoTest {
 protected:
  // PAT 0x37 shows every row with the whole screen inserted: colours are
  // index + 8 whatever the insert bits say.
  void InitEf9345(uint8_t pat = 0x37) {
    Init(2);
    SetRegister(kPat, pat);
    SetRegister(kRor, 8);  // display row 1 shows memory row 8
  }
  void SetRegister(int reg, uint8_t value) {
    m.ef9345.registers[reg] = value;
    Ef9345DisplaySetup(m);
  }
  void Position(int memoryRow, int column, uint8_t c, uint8_t b, uint8_t a) {
    int p = 64 * memoryRow + column;
    m.ef9345.memory[p] = c;
    m.ef9345.memory[p + 2048] = b;
    m.ef9345.memory[p + 4096] = a;
  }
  // Dot d, line l of character column c of display row r.
  uint32_t At(int r, int c, int d, int l) const { return Dot(c + 1, 10 * (r + 1), d, l); }
  bool CellIs(int r, int c, uint32_t index) const {
    for (int l = 0; l < 10; ++l)
      for (int d = 0; d < 8; ++d)
        if (At(r, c, d, l) != index) return false;
    return true;
  }
};

// One table row: a few register values and positions, one frame drawn (or
// more), and the dots expected in the cells concerned.
struct Put {
  int row, column;  // display row (0: the service row) and position
  uint8_t c, b, a;  // the three bytes: C, B, A in mode 0; F, S in mode 4;
                    // even, odd and attributes in 80 columns
};

// A line of dots (dot = -1) or the dots of one column down the cell
// (line = -1), one character a dot: a hex digit is that colour index, '#'
// is 15 and '.' is 8, white and black with the insert output raised. In 80
// columns `column` counts half-cells (0..79).
struct Dots {
  int row, column, dot, line;
  const char* pattern;
};

struct CellCase {
  const char* name;
  uint8_t tgs, pat, mat, dor;
  int phase;  // bit 1: BlinkPhase; bit 0: the flashing cursor's faster bit
  int pointerRow, pointerColumn;
  std::vector<Put> puts;
  std::vector<Dots> dots;
  int frames = 1;
};

class Ef9345CellTest : public Ef9345RenderTest, public ::testing::WithParamInterface<CellCase> {
 protected:
  uint32_t DotAt(int row, int column, int d, int l) const {
    if (m.ef9345.dotWidth == 2) return Pixel(12 * (column + 2) + 2 * d, 10 * (row + 1) + l);
    return At(row, column, d, l);
  }
  static char Normal(char ch) { return ch == 'f' ? '#' : ch == '8' ? '.' : ch; }
  std::string Seen(const Dots& d) const {
    std::string seen;
    for (int i = 0; d.pattern[i]; ++i) {
      uint32_t index = d.dot < 0 ? DotAt(d.row, d.column, i, d.line) : DotAt(d.row, d.column, d.dot, i);
      seen += index < 16 ? Normal("0123456789abcdef"[index]) : '?';
    }
    return seen;
  }
};

TEST_P(Ef9345CellTest, DotsOfTheCells) {
  const CellCase& c = GetParam();
  InitEf9345(c.pat);
  SetRegister(kTgs, c.tgs);
  SetRegister(kMat, c.mat);
  SetRegister(kDor, c.dor);
  m.scheduler.blinkPhase = c.phase >> 1;
  m.scheduler.blinkAccumulator = (c.phase & 1) ? m.scheduler.blinkPeriod * 3 / 4 : m.scheduler.blinkPeriod / 4;
  m.ef9345.registers[kR6] = static_cast<uint8_t>(c.pointerRow + 7);
  m.ef9345.registers[kR7] = static_cast<uint8_t>(c.pointerColumn);
  for (const Put& p : c.puts) Position(p.row == 0 ? 0 : p.row + 7, p.column, p.c, p.b, p.a);
  for (int frame = 0; frame < c.frames; ++frame)
    for (int r = 0; r < 31; ++r) DrawEf9345Row(m, r);
  for (const Dots& d : c.dots) {
    std::string expected = d.pattern;
    for (char& ch : expected) ch = Normal(ch);
    EXPECT_EQ(Seen(d), expected) << c.name << ": row " << d.row << " column " << d.column
                                 << (d.dot < 0 ? " line " : " dot ") << (d.dot < 0 ? d.line : d.dot);
  }
}

std::string CaseName(const ::testing::TestParamInfo<CellCase>& info) { return info.param.name; }
void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

// Set 3 shapes that show which glyph lines and dots a cell takes: 0x5C
// lights lines 0..4, 0x30 line 9 only, 0x58 line 0 only, 0x45 dots 0..5,
// 0x21 the top-left quarter (dots 0..3 of lines 0..4).
constexpr uint8_t kTopFive = 0x5C, kLine9 = 0x30, kLine0 = 0x58, kLeftSix = 0x45;
constexpr uint8_t kWide = 0x08, kTall = 0x02, kBoth = 0x0A, kInsert = 0x01, kConceal = 0x04;

// PAT 0x37 shows every row with the whole screen inserted, so colours are
// index + 8 and the insert bit does not matter.
INSTANTIATE_TEST_SUITE_P(
    Doubling, Ef9345CellTest,
    ::testing::Values(
        CellCase{"TallPairRunsOneLineLate", 0, 0x37, 0, 0, 0, 0, -1,
                 {{3, 4, kTopFive, kSlot3 | kTall, 0x70}, {4, 4, kTopFive, kSlot3 | kTall, 0x70},
                  {3, 6, kLine9, kSlot3 | kTall, 0x70}, {4, 6, kLine9, kSlot3 | kTall, 0x70},
                  {3, 8, kLine0, kSlot3 | kTall, 0x70}, {4, 8, kLine0, kSlot3 | kTall, 0x70}},
                 {{3, 4, 0, -1, "##########"}, {4, 4, 0, -1, "#........."},
                  {3, 6, 0, -1, ".........."}, {4, 6, 0, -1, ".........#"},
                  {3, 8, 0, -1, "###......."}, {4, 8, 0, -1, ".........."}}},
        CellCase{"LowerHalfOnlyWhereItsPositionAsksForIt", 0, 0x37, 0, 0, 0, 0, -1,
                 {{3, 4, kTopFive, kSlot3 | kTall, 0x70}, {4, 4, kTopFive, kSlot3, 0x70}},
                 {{4, 4, 0, -1, "#####....."}}},
        CellCase{"CellBelowKeepsItsOwnWidthAndColours", 0, 0x37, 0, 0, 0, 0, -1,
                 {{3, 4, kTopFive, kSlot3 | kTall, 0x70}, {4, 4, kLeftSix, kSlot3 | kBoth, 0x72},
                  {4, 5, kFullBlock, kSlot3, 0x72}},
                 {{4, 4, -1, 0, "########"}, {4, 5, -1, 0, "####aaaa"}}},
        CellCase{"RightHalfTakesOnlyTheGlyph", 0, 0x37, 0, 0, 0, 0, -1,
                 {{1, 5, kLeftSix, kSlot3 | kWide, 0x70}, {1, 6, kFullBlock, kSlot1, 0x72}},
                 {{1, 5, -1, 0, "########"}, {1, 6, -1, 0, "####aaaa"}, {1, 6, -1, 9, "########"}}},
        CellCase{"RightHalfHeightFromItsOwnPosition", 0, 0x37, 0, 0, 0, 0, -1,
                 {{1, 5, kTopFive, kSlot3 | kWide, 0x70}, {1, 6, kTopFive, kSlot3 | kTall, 0x70},
                  {1, 8, kTopFive, kSlot3 | kWide, 0x70}, {1, 9, 0x00, kSlot3, 0x70}},
                 {{1, 5, 0, -1, "#####....."}, {1, 6, 0, -1, "##########"}, {1, 9, 0, -1, "#####....."}}},
        CellCase{"RepeatOffShowsTheOwnGlyphsRightHalf", 0x80, 0x37, 0, 0, 0, 0, -1,
                 {{1, 5, kLeftSix, kSlot3 | kWide, 0x70}, {1, 6, kFullBlock, kSlot3, 0x70}},
                 {{1, 6, -1, 0, "########"}}},
        CellCase{"DoubleSizeQuarters", 0, 0x37, 0, 0, 0, 0, -1,
                 {{1, 0, kQuarterTopLeft, kSlot3 | kBoth, 0x70}, {1, 1, kFullBlock, kSlot3 | kBoth, 0x70},
                  {2, 0, kQuarterTopLeft, kSlot3 | kBoth, 0x70}, {2, 1, kFullBlock, kSlot3 | kBoth, 0x70}},
                 {{1, 0, 0, -1, "##########"}, {1, 0, -1, 9, "########"}, {1, 1, 0, -1, ".........."},
                  {2, 0, 0, -1, "#........."}, {2, 0, -1, 0, "########"}, {2, 1, 0, -1, ".........."}}},
        CellCase{"ServiceRowDoesNotAlternateWithTheBulkHidden", 0, 0x31, 0, 0, 0, 0, -1,
                 {{0, 2, kTopFive, kSlot3 | kTall, 0x70}},
                 {{0, 2, 0, -1, "##########"}}, 2},
        CellCase{"RowTwentyFourNotCarriedIntoTheServiceRow", 0, 0x37, 0, 0, 0, 0, -1,
                 {{24, 3, kTopFive, kSlot3 | kTall, 0x70}, {0, 3, kTopFive, kSlot3 | kTall, 0x70}},
                 {{0, 3, 0, -1, "##########"}, {24, 3, 0, -1, "##########"}}, 2}),
    CaseName);

// Colours: foreground 7, background 2, so 'f' and 'a' with the insert output
// raised and 7 and 2 without it; the quarter block's line 0 shows four of
// each.
INSTANTIATE_TEST_SUITE_P(
    NegativeFlashConceal, Ef9345CellTest,
    ::testing::Values(
        CellCase{"Plain", 0, 0x37, 0, 0, 0, 0, -1, {{1, 5, kQuarterTopLeft, kSlot3, 0x72}},
                 {{1, 5, -1, 0, "ffffaaaa"}}},
        CellCase{"Negative", 0, 0x37, 0, 0, 0, 0, -1, {{1, 5, kQuarterTopLeft, kSlot3, 0xF2}},
                 {{1, 5, -1, 0, "aaaaffff"}}},
        CellCase{"FlashHidden", 0, 0x77, 0, 0, 2, 0, -1, {{1, 5, kQuarterTopLeft, kSlot3, 0x7A}},
                 {{1, 5, -1, 0, "aaaaaaaa"}}},
        CellCase{"FlashShown", 0, 0x77, 0, 0, 1, 0, -1, {{1, 5, kQuarterTopLeft, kSlot3, 0x7A}},
                 {{1, 5, -1, 0, "ffffaaaa"}}},
        CellCase{"FlashNotEnabled", 0, 0x37, 0, 0, 2, 0, -1, {{1, 5, kQuarterTopLeft, kSlot3, 0x7A}},
                 {{1, 5, -1, 0, "ffffaaaa"}}},
        CellCase{"NegativeFlashHiddenInItsForeground", 0, 0x77, 0, 0, 2, 0, -1,
                 {{1, 5, kQuarterTopLeft, kSlot3, 0xFA}}, {{1, 5, -1, 0, "ffffffff"}}},
        CellCase{"NegativeFlashShown", 0, 0x77, 0, 0, 0, 0, -1, {{1, 5, kQuarterTopLeft, kSlot3, 0xFA}},
                 {{1, 5, -1, 0, "aaaaffff"}}},
        CellCase{"Conceal", 0, 0x3F, 0, 0, 0, 0, -1, {{1, 5, kQuarterTopLeft, kSlot3 | kConceal, 0x72}},
                 {{1, 5, -1, 0, "aaaaaaaa"}}},
        CellCase{"NegativeConcealedInItsForeground", 0, 0x3F, 0, 0, 0, 0, -1,
                 {{1, 5, kQuarterTopLeft, kSlot3 | kConceal, 0xF2}}, {{1, 5, -1, 0, "ffffffff"}}},
        CellCase{"ConcealNotEnabled", 0, 0x37, 0, 0, 0, 0, -1,
                 {{1, 5, kQuarterTopLeft, kSlot3 | kConceal, 0x72}}, {{1, 5, -1, 0, "ffffaaaa"}}},
        // 80 columns, on a green margin: a space, negative and flashing.
        CellCase{"EightyNegativeFlashHidden", 0xC0, 0x77, 0x02, 0x07, 2, 0, -1, {{1, 0, 0x20, 0x20, 0xC4}},
                 {{1, 0, -1, 0, "ffffff"}, {1, 1, -1, 0, "aaaaaa"}}}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Insert, Ef9345CellTest,
    ::testing::Values(
        CellCase{"InlayInsertedForegroundOnBlack", 0, 0x07, 0, 0, 0, 0, -1,
                 {{1, 5, kQuarterTopLeft, kSlot3 | kInsert, 0x72}}, {{1, 5, -1, 0, "ffff0000"}}},
        CellCase{"InlayNotInsertedIsBlack", 0, 0x07, 0, 0, 0, 0, -1,
                 {{1, 5, kQuarterTopLeft, kSlot3, 0x72}}, {{1, 5, -1, 0, "00000000"}}},
        CellCase{"BoxingInsertedWholeCell", 0, 0x17, 0, 0, 0, 0, -1,
                 {{1, 5, kQuarterTopLeft, kSlot3 | kInsert, 0x72}}, {{1, 5, -1, 0, "ffffaaaa"}}},
        CellCase{"BoxingNotInsertedIsBlack", 0, 0x17, 0, 0, 0, 0, -1,
                 {{1, 5, kQuarterTopLeft, kSlot3, 0x72}}, {{1, 5, -1, 0, "00000000"}}},
        // Character marking: the inserted cell raised, every other one in
        // its own colours.
        CellCase{"MarkingKeepsEveryCellsColours", 0, 0x27, 0, 0, 0, 0, -1,
                 {{1, 5, kQuarterTopLeft, kSlot3 | kInsert, 0x72}, {1, 6, kQuarterTopLeft, kSlot3, 0x72}},
                 {{1, 5, -1, 0, "ffffaaaa"}, {1, 6, -1, 0, "77772222"}}},
        CellCase{"WholeScreen", 0, 0x37, 0, 0, 0, 0, -1,
                 {{1, 5, kQuarterTopLeft, kSlot3, 0x72}, {1, 6, kQuarterTopLeft, kSlot3 | kInsert, 0x72}},
                 {{1, 5, -1, 0, "ffffaaaa"}, {1, 6, -1, 0, "ffffaaaa"}}},
        CellCase{"Mode4RowInsertFromTheDelimiter", 0, 0x87, 0, 0, 0, 0, -1,
                 {{1, 0, 0x07, 0x84, 0}, {1, 1, 0x07, 0x86, 0}, {1, 2, 0x02, 0x7F, 0}},
                 {{1, 0, -1, 9, "00000000"}, {1, 1, -1, 9, "ffffffff"}, {1, 2, 0, -1, "000000000a"}}},
        // 80 columns on a green margin, DOR 0x1F: colour 7 with its insert
        // bit for attribute bit 0 clear, colour 1 without it for bit 0 set.
        // The mosaic 0x81 lights the top-left block, dots 0..2 of line 0.
        CellCase{"EightyInlay", 0xC0, 0x07, 0x02, 0x1F, 0, 0, -1, {{1, 0, 0x81, 0x81, 0x01}},
                 {{1, 0, -1, 0, "fff000"}, {1, 1, -1, 0, "000000"}}},
        CellCase{"EightyBoxing", 0xC0, 0x17, 0x02, 0x1F, 0, 0, -1, {{1, 0, 0x81, 0x81, 0x01}},
                 {{1, 0, -1, 0, "fffaaa"}, {1, 1, -1, 0, "000000"}}},
        CellCase{"EightyMarking", 0xC0, 0x27, 0x02, 0x1F, 0, 0, -1, {{1, 0, 0x81, 0x81, 0x01}},
                 {{1, 0, -1, 0, "fffaaa"}, {1, 1, -1, 0, "111222"}}},
        CellCase{"EightyWholeScreen", 0xC0, 0x37, 0x02, 0x1F, 0, 0, -1, {{1, 0, 0x81, 0x81, 0x01}},
                 {{1, 0, -1, 0, "fffaaa"}, {1, 1, -1, 0, "999aaa"}}}),
    CaseName);

// The pointer sits on display row 1 unless a row says otherwise; colours as
// in NegativeFlashConceal. Complemented: 'f' becomes 8 and 'a' becomes 'd'.
INSTANTIATE_TEST_SUITE_P(
    Cursor, Ef9345CellTest,
    ::testing::Values(
        CellCase{"Complemented", 0, 0x37, 0x40, 0, 0, 1, 5,
                 {{1, 5, kQuarterTopLeft, kSlot3, 0x72}, {1, 6, kQuarterTopLeft, kSlot3, 0x72}},
                 {{1, 5, -1, 0, "8888dddd"}, {1, 6, -1, 0, "ffffaaaa"}}},
        CellCase{"PointerElsewhere", 0, 0x37, 0x40, 0, 0, 1, 6, {{1, 5, kQuarterTopLeft, kSlot3, 0x72}},
                 {{1, 5, -1, 0, "ffffaaaa"}}},
        CellCase{"NoneWithBit6Clear", 0, 0x37, 0x30, 0, 3, 1, 5, {{1, 5, kQuarterTopLeft, kSlot3, 0x72}},
                 {{1, 5, -1, 0, "ffffaaaa"}, {1, 5, -1, 9, "aaaaaaaa"}}},
        CellCase{"Underline", 0, 0x37, 0x50, 0, 0, 1, 5, {{1, 5, kBlank, 0x00, 0x72}},
                 {{1, 5, -1, 8, "aaaaaaaa"}, {1, 5, -1, 9, "ffffffff"}}},
        CellCase{"UnderlineTakesAwayTheUnderline", 0, 0x37, 0x50, 0, 0, 1, 5, {{1, 5, kBlank, kSlot1, 0x72}},
                 {{1, 5, -1, 9, "aaaaaaaa"}}},
        CellCase{"UnderlineNotOnMosaics", 0, 0x37, 0x50, 0, 0, 1, 5, {{1, 5, 0x00, kSlot2, 0x72}},
                 {{1, 5, -1, 9, "aaaaaaaa"}}},
        CellCase{"UnderlineNotOnGraphics", 0, 0x37, 0x50, 0, 0, 1, 5, {{1, 5, kQuarterTopLeft, kSlot3, 0x72}},
                 {{1, 5, -1, 9, "aaaaaaaa"}}},
        CellCase{"UnderlineNotOnMode4Semigraphics", 0, 0xB7, 0x50, 0, 0, 1, 5,
                 {{1, 5, 0xF2, 0x00, 0}}, {{1, 5, -1, 9, "ffffffff"}}},
        CellCase{"UnderlineOnMode4Alphanumerics", 0, 0xB7, 0x50, 0, 0, 1, 5, {{1, 5, 0x07, 0x20, 0}},
                 {{1, 5, -1, 8, "........"}, {1, 5, -1, 9, "########"}}},
        CellCase{"FlashingShownOnTheFasterBit", 0, 0x37, 0x60, 0, 1, 1, 5,
                 {{1, 5, kQuarterTopLeft, kSlot3, 0x72}}, {{1, 5, -1, 0, "8888dddd"}}},
        CellCase{"FlashingHiddenOnTheFasterBit", 0, 0x37, 0x60, 0, 2, 1, 5,
                 {{1, 5, kQuarterTopLeft, kSlot3, 0x72}}, {{1, 5, -1, 0, "ffffaaaa"}}},
        CellCase{"FlashingShownInBothCharacterPhases", 0, 0x37, 0x60, 0, 3, 1, 5,
                 {{1, 5, kQuarterTopLeft, kSlot3, 0x72}}, {{1, 5, -1, 0, "8888dddd"}}},
        CellCase{"FlashingUnderline", 0, 0x37, 0x70, 0, 1, 1, 5, {{1, 5, kBlank, 0x00, 0x72}},
                 {{1, 5, -1, 9, "ffffffff"}}},
        CellCase{"OnlyTheLeftHalfAtThePointer", 0, 0x37, 0x40, 0, 0, 1, 5,
                 {{1, 5, kLeftSix, kSlot3 | kWide, 0x72}, {1, 6, kBlank, kSlot3 | kWide, 0x72}},
                 {{1, 5, -1, 0, "88888888"}, {1, 6, -1, 0, "ffffaaaa"}}},
        CellCase{"OnTheRightHalfAtThePointer", 0, 0x37, 0x40, 0, 0, 1, 6,
                 {{1, 5, kLeftSix, kSlot3 | kWide, 0x72}, {1, 6, kBlank, kSlot3 | kWide, 0x72}},
                 {{1, 5, -1, 0, "ffffffff"}, {1, 6, -1, 0, "8888dddd"}}},
        CellCase{"UnderlineOneLineOnAnUpperHalf", 0, 0x37, 0x50, 0, 0, 1, 5,
                 {{1, 5, kBlank, kTall, 0x72}, {2, 5, kBlank, kTall, 0x72}},
                 {{1, 5, -1, 8, "aaaaaaaa"}, {1, 5, -1, 9, "ffffffff"}, {2, 5, -1, 9, "aaaaaaaa"}}},
        CellCase{"UnderlineOneLineOnALowerHalf", 0, 0x37, 0x50, 0, 0, 2, 5,
                 {{1, 5, kBlank, kTall, 0x72}, {2, 5, kBlank, kTall, 0x72}},
                 {{2, 5, -1, 8, "aaaaaaaa"}, {2, 5, -1, 9, "ffffffff"}, {1, 5, -1, 9, "aaaaaaaa"}}},
        CellCase{"UnderlineOnAnUnderlinedLowerHalfTakesItAway", 0, 0x37, 0x50, 0, 0, 2, 5,
                 {{1, 5, kBlank, kSlot1 | kTall, 0x72}, {2, 5, kBlank, kSlot1 | kTall, 0x72}},
                 {{2, 5, -1, 9, "aaaaaaaa"}, {1, 5, -1, 9, "aaaaaaaa"}}},
        // 80 columns, white on a green margin: a space and the mosaic 0x81,
        // whose attribute bit 1 is the right block of the fourth band
        // (dots 3..5 of lines 6..7).
        CellCase{"EightyUnderlineTogglesU", 0xC0, 0x37, 0x52, 0x07, 0, 1, 0, {{1, 0, 0x20, 0x81, 0x00}},
                 {{1, 0, -1, 9, "ffffff"}, {1, 1, -1, 6, "aaafff"}, {1, 1, -1, 0, "fffaaa"}}},
        CellCase{"EightyUnderlineTakesAwayU", 0xC0, 0x37, 0x52, 0x07, 0, 1, 0, {{1, 0, 0x20, 0x81, 0x22}},
                 {{1, 0, -1, 9, "aaaaaa"}, {1, 1, -1, 6, "aaaaaa"}}},
        CellCase{"EightyFlashingUnderlineHidden", 0xC0, 0x37, 0x72, 0x07, 2, 1, 0, {{1, 0, 0x20, 0x81, 0x00}},
                 {{1, 0, -1, 9, "aaaaaa"}}},
        CellCase{"EightyComplementedShowsNothing", 0xC0, 0x37, 0x42, 0x07, 0, 1, 0,
                 {{1, 0, 0x20, 0x81, 0x00}}, {{1, 0, -1, 9, "aaaaaa"}, {1, 1, -1, 0, "fffaaa"}}},
        CellCase{"EightyPointerElsewhere", 0xC0, 0x37, 0x52, 0x07, 0, 1, 1, {{1, 0, 0x20, 0x81, 0x00}},
                 {{1, 0, -1, 9, "aaaaaa"}}}),
    CaseName);

// An unchanged row is not painted again, yet the picture always follows:
// a command's write, the blink and cells another writer drew over all bring
// the row back.
TEST_F(Ef9345RenderTest, UnchangedRowsAreSkippedButNeverStale) {
  InitEf9345(0x77);  // with flashing
  SetRegister(kMat, 0x04);
  Position(8, 0, kFullBlock, kSlot3, 0x78);  // white, flashing
  const auto frame = [&] {
    m.frame.changed = false;
    for (int r = 0; r <= 24; ++r) DrawEf9345Row(m, r);
    return m.frame.changed;
  };
  frame();
  EXPECT_FALSE(frame()) << "the same inputs: nothing painted";
  EXPECT_TRUE(CellIs(1, 0, 15));

  m.scheduler.blinkPhase = 1;  // the flash hides it in its black background
  EXPECT_TRUE(frame());
  EXPECT_TRUE(CellIs(1, 0, 8));
  m.scheduler.blinkPhase = 0;
  frame();

  // KRF at row 8, column 1: a full block written by a command.
  for (auto [reg, value] : {std::pair{kR1, kFullBlock}, {kR2, kSlot3}, {kR3, 0x70}, {kR6, 8}, {kR7, 1}})
    m.ef9345.registers[reg] = value;
  Ef9345Write(m, 0x8, 0x00);
  EXPECT_TRUE(frame());
  EXPECT_TRUE(CellIs(1, 1, 15));

  const uint8_t black[96] = {};
  PutCell8x12(m, black, 2, 1);  // the MC6847's writer over display row 1
  EXPECT_TRUE(frame());
  EXPECT_TRUE(CellIs(1, 0, 15));
  EXPECT_TRUE(CellIs(1, 1, 15));
}

TEST_F(Ef9345RenderTest, PatZeroShowsOnlyTheMargin) {
  InitEf9345(0x00);
  SetRegister(kMat, 0x03);
  Position(8, 0, kFullBlock, kSlot3, 0x70);
  for (int r = 0; r <= 24; ++r) DrawEf9345Row(m, r);
  for (uint32_t p : m.frame.pixels) ASSERT_EQ(p, 3u);
}

// The upper bulk is display rows 1..12, the lower one rows 13..24.
TEST_F(Ef9345RenderTest, PatBitsSelectServiceRowAndBulks) {
  const struct {
    uint8_t pat;
    bool service, upper, lower;
  } cases[] = {{0x36, false, true, true}, {0x31, true, false, false}, {0x35, true, false, true},
               {0x33, true, true, false}};
  for (const auto& c : cases) {
    InitEf9345(c.pat);
    SetRegister(kMat, 0x04);
    Position(0, 0, kFullBlock, kSlot3, 0x70);  // service row (memory row 0)
    for (int row : {1, 12, 13, 24}) Position(row + 7, 0, kFullBlock, kSlot3, 0x70);
    for (int r = 0; r <= 24; ++r) DrawEf9345Row(m, r);
    EXPECT_EQ(At(0, 0, 0, 0), c.service ? 15u : 4u) << int(c.pat);
    EXPECT_EQ(At(1, 0, 0, 0), c.upper ? 15u : 4u) << int(c.pat);
    EXPECT_EQ(At(12, 0, 0, 0), c.upper ? 15u : 4u) << int(c.pat);
    EXPECT_EQ(At(13, 0, 0, 0), c.lower ? 15u : 4u) << int(c.pat);
    EXPECT_EQ(At(24, 0, 0, 0), c.lower ? 15u : 4u) << int(c.pat);
    EXPECT_EQ(Pixel(0, 0), 4u);    // top margin
    EXPECT_EQ(Pixel(0, 265), 4u);  // bottom margin
    EXPECT_EQ(Pixel(990, 100), 4u);
  }
}

// MAT bit 7: the service row keeps its height and display rows 1..12 take
// two layout rows each, every line twice; a double-height pair still grows
// once per display row.
TEST_F(Ef9345RenderTest, MatBit7DoublesTheDisplayRowsOnly) {
  InitEf9345();
  SetRegister(kMat, 0x85);
  Position(0, 0, 0x5C, kSlot3, 0x70);              // lines 0..4 lit
  Position(8, 0, 0x5C, kSlot3, 0x70);              // display row 1
  Position(8 + 11, 0, 0x30, kSlot3, 0x70);         // display row 12: line 9 lit
  Position(8 + 12, 0, kFullBlock, kSlot3, 0x70);   // display row 13: off the picture
  Position(8, 3, 0x5C, kSlot3 | 0x02, 0x70);       // a double-height pair on rows 1 and 2
  Position(9, 3, 0x5C, kSlot3 | 0x02, 0x70);
  for (int r = 0; r < 31; ++r) DrawEf9345Row(m, r);
  auto column = [&](int layoutRow, int c) {
    std::string dots;
    for (int l = 0; l < 10; ++l) dots += Dot(c + 1, 10 * layoutRow, 0, l) == 15 ? '#' : '.';
    return dots;
  };
  const struct {
    int layoutRow, column;
    const char* dots;
  } cases[] = {
      {1, 0, "#####....."}, {2, 0, "##########"}, {3, 0, ".........."}, {24, 0, ".........."},
      {25, 0, "........##"}, {2, 3, "##########"}, {3, 3, "##########"}, {4, 3, "##........"},
      {5, 3, ".........."},
  };
  for (const auto& c : cases) EXPECT_EQ(column(c.layoutRow, c.column), c.dots) << c.layoutRow << ", " << c.column;
  EXPECT_EQ(Pixel(0, 5), 5u);    // top margin
  EXPECT_EQ(Pixel(30, 265), 5u);  // bottom margin
}

// Which memory row each display row shows, for origins, the service row
// bit and the wrap past row 31 (which continues at row 8).
TEST_F(Ef9345RenderTest, DisplayRowsFollowOriginAndServiceBit) {
  const struct {
    uint8_t tgs, ror;
    int displayRow, memoryRow;
  } cases[] = {{0x00, 8, 0, 0},   {0x20, 8, 0, 1},   {0x00, 8, 1, 8},  {0x00, 8, 24, 31},
               {0x00, 0, 1, 0},   {0x00, 12, 21, 32 - 24}, {0x00, 31, 2, 8},
               {0x00, 31, 24, 30}};
  for (const auto& c : cases) {
    InitEf9345();
    SetRegister(kTgs, c.tgs);
    SetRegister(kRor, c.ror);
    EXPECT_EQ(Ef9345DisplayMemoryRow(m.ef9345, c.displayRow), c.memoryRow)
        << "ror " << int(c.ror) << " row " << c.displayRow;
    Position(c.memoryRow, 2, kFullBlock, kSlot3, 0x70);
    DrawEf9345Row(m, c.displayRow);
    EXPECT_EQ(At(c.displayRow, 2, 0, 9), 15u) << "ror " << int(c.ror) << " row " << c.displayRow;
  }
}

// ROR bits 6, 5 and 7 add 4, 8 and 16 KB; beyond the memory it wraps.
TEST_F(Ef9345RenderTest, DisplayBaseFromRorWraps) {
  const struct {
    uint8_t rorHigh;
    int base;
  } cases[] = {{0x40, 4096}, {0x20, 8192}, {0x60, 12288}, {0x80, 0}, {0xE0, 12288}};
  for (const auto& c : cases) {
    InitEf9345();
    SetRegister(kRor, static_cast<uint8_t>(c.rorHigh | 8));
    int p = (c.base + 64 * 8 + 3) & 0x3FFF;
    m.ef9345.memory[p] = kFullBlock;
    m.ef9345.memory[(p + 2048) & 0x3FFF] = kSlot3;
    m.ef9345.memory[(p + 4096) & 0x3FFF] = 0x70;
    DrawEf9345Row(m, 1);
    EXPECT_TRUE(CellIs(1, 3, 15)) << "ror " << int(c.rorHigh);
  }
}

// A redraw between two rows of a frame is a frame of its own: the frame in
// progress goes on growing its double-height pair from its own rows.
TEST_F(Ef9345RenderTest, RefreshBetweenRowsLeavesTheFrameInProgress) {
  InitEf9345();
  Position(10, 4, 0x5C, kSlot3 | 0x02, 0x70);  // display rows 3 and 4: a pair
  Position(11, 4, 0x5C, kSlot3 | 0x02, 0x70);
  for (int r = 0; r <= 3; ++r) DrawEf9345Row(m, r);
  RefreshDisplay(m);
  DrawEf9345Row(m, 4);
  EXPECT_EQ(At(4, 4, 0, 0), 15u);  // the lower half: glyph line 4, then nothing lit
  EXPECT_EQ(At(4, 4, 0, 1), 8u);
}

TEST_F(Ef9345RenderTest, Quadrichrome) {
  InitEf9345();
  Position(8, 0, 0x05, 0xC0, 0x96);  // colours 1, 2, 4, 7
  int pattern = ((0x05 & 0x7F) >> 2) * 64 + (0x05 & 3);
  m.ef9345.memory[pattern] = 0xE4;      // line 0: values 0, 1, 2, 3 from the left
  m.ef9345.memory[pattern + 20] = 0xFF;  // line 5
  Position(8, 1, 0x05, 0xC6, 0x03);    // double height from line 5; colours 0, 1, 7, 7
  DrawEf9345Row(m, 1);
  const uint32_t line0[8] = {1, 1, 2, 2, 4, 4, 7, 7};
  for (int d = 0; d < 8; ++d) EXPECT_EQ(At(1, 0, d, 0), line0[d]) << d;
  EXPECT_EQ(At(1, 0, 0, 5), 7u);
  EXPECT_EQ(At(1, 0, 0, 9), 1u);
  EXPECT_EQ(At(1, 1, 0, 0), 7u);  // pattern line 5 = all value 3
  EXPECT_EQ(At(1, 1, 0, 1), 7u);
  EXPECT_EQ(At(1, 1, 0, 2), 0u);  // pattern line 6 = value 0
  EXPECT_EQ(m.ef9345.doubling[0], 0);
}

TEST_F(Ef9345RenderTest, UserSlotsFromDor) {
  InitEf9345();
  SetRegister(kDor, 0x23);
  const struct {
    uint8_t b;
    int setBase;
  } cases[] = {{0x80, 3 * 2048}, {0x90, 3 * 2048}, {0xA0, 2 * 4096}, {0xB0, 2 * 4096 + 2048}};
  for (const auto& c : cases) {
    m.ef9345.memory.fill(0);
    Position(8, 7, 0x42, c.b, 0x70);
    m.ef9345.memory[c.setBase + (0x42 >> 2) * 64 + 4 * 3 + 2] = 0x01;  // code 0x42, line 3, dot 0
    DrawEf9345Row(m, 1);
    EXPECT_EQ(At(1, 7, 0, 3), 15u) << std::hex << int(c.b);
    EXPECT_EQ(At(1, 7, 1, 3), 8u) << std::hex << int(c.b);
  }
}

TEST_F(Ef9345RenderTest, Mode4RowAttributes) {
  InitEf9345(0xB7);  // PAT bit 7: mode 4
  EXPECT_EQ(m.ef9345.mode, 4);
  auto put = [&](int column, uint8_t f, uint8_t s) {
    m.ef9345.memory[64 * 8 + column] = f;
    m.ef9345.memory[64 * 8 + column + 2048] = s;
  };
  put(0, 0x07, 0x7F);  // white on the row's black
  put(1, 0x90, 0x01);  // attribute: background red from here; separated mosaic 0x01 from slot 2
  put(2, 0x07, 0x7F);
  put(3, 0x03, 0x84);  // delimiter: underline on; shows code 127 of slot 0
  put(4, 0x03, 0x7F);
  DrawEf9345Row(m, 1);
  EXPECT_TRUE(CellIs(1, 0, 8));
  EXPECT_EQ(At(1, 1, 0, 0), 9u);  // the separating gap: first dot of the block
  EXPECT_EQ(At(1, 1, 1, 0), 8u);  // top-left block in foreground 0
  EXPECT_EQ(At(1, 1, 7, 9), 9u);
  EXPECT_TRUE(CellIs(1, 2, 9));
  EXPECT_EQ(At(1, 3, 0, 0), 9u);
  EXPECT_EQ(At(1, 3, 0, 9), 11u);  // underlined in foreground 3
  EXPECT_EQ(At(1, 4, 0, 9), 11u);
  EXPECT_EQ(At(1, 4, 0, 8), 9u);
  DrawEf9345Row(m, 2);  // a new row starts with fresh attributes
  EXPECT_TRUE(CellIs(2, 0, 8));  // memory row 9: F = 0, S = 0 (blank), no red carried over
}

TEST_F(Ef9345RenderTest, Mode4NegativeAndDoubling) {
  InitEf9345(0xB7);
  m.ef9345.memory[64 * 8 + 0] = 0x47;  // negative white
  m.ef9345.memory[64 * 8 + 0 + 2048] = 0x7F;
  m.ef9345.memory[64 * 8 + 1] = 0x27;  // wide request (F bit 5)
  DrawEf9345Row(m, 1);
  EXPECT_TRUE(CellIs(1, 0, 15));  // blank glyph: all background, which is now white
  EXPECT_EQ(m.ef9345.doubling[1], 5);
  EXPECT_EQ(m.ef9345.doubling[2], 10);
}

TEST_F(Ef9345RenderTest, Mode3EightyColumns) {
  InitEf9345();
  SetRegister(kMat, 0x01);  // red background
  SetRegister(kDor, 0x42);
  SetRegister(kTgs, 0xC0);
  EXPECT_EQ(m.ef9345.mode, 3);
  EXPECT_EQ(m.ef9345.dotWidth, 2);
  int p = 64 * 8 + 2;
  m.ef9345.memory[p] = 0xFF;         // mosaic, every block lit with the nibble's bits
  m.ef9345.memory[p + 2048] = 0xFF;
  m.ef9345.memory[p + 4096] = 0xEF;  // even: 0xE (green), odd: 0xF (blue)
  m.ef9345.memory[p + 1] = 0x7F;     // blank character with underline (nibble 2)
  m.ef9345.memory[p + 1 + 4096] = 0x20;
  DrawEf9345Row(m, 1);
  int top = 20;
  auto half = [&](int h, int d, int l) { return Pixel(12 * h + 2 * d, top + l); };
  // Colours + 8: the whole screen is inserted.
  EXPECT_EQ(half(2 * 2 + 2, 0, 0), 10u);
  EXPECT_EQ(half(2 * 2 + 2, 5, 9), 10u);
  EXPECT_EQ(half(2 * 2 + 3, 0, 0), 12u);
  EXPECT_EQ(half(2 * 3 + 2, 0, 0), 9u);
  EXPECT_EQ(half(2 * 3 + 2, 0, 9), 10u);
  EXPECT_EQ(half(2 * 3 + 3, 0, 9), 9u);
  EXPECT_EQ(Pixel(0, top), 1u);    // margins keep 8-dot cells
  EXPECT_EQ(Pixel(990, top), 1u);
}

TEST_F(Ef9345RenderTest, Mode3MosaicBlockOrder) {
  InitEf9345();
  SetRegister(kDor, 0x07);
  SetRegister(kTgs, 0xC0);
  int p = 64 * 8;
  m.ef9345.memory[p] = 0x81;         // block 0: top left
  m.ef9345.memory[p + 4096] = 0x80;  // nibble 8: block 9, bottom right
  DrawEf9345Row(m, 1);
  auto dot = [&](int d, int l) { return Pixel(24 + 2 * d, 20 + l); };
  EXPECT_EQ(dot(0, 0), 15u);
  EXPECT_EQ(dot(2, 1), 15u);
  EXPECT_EQ(dot(3, 0), 8u);
  EXPECT_EQ(dot(0, 2), 8u);
  EXPECT_EQ(dot(5, 9), 15u);
  EXPECT_EQ(dot(2, 9), 8u);
}

TEST_F(Ef9345RenderTest, UnlistedModeNumbersKeepTheRenderer) {
  InitEf9345(0x07);
  SetRegister(kTgs, 0xC0);  // 80 columns
  for (int mode : {1, 2, 5, 6, 7}) {
    SetRegister(kPat, static_cast<uint8_t>(0x07 | ((mode & 4) << 5)));
    SetRegister(kTgs, static_cast<uint8_t>((mode & 3) << 6));
    EXPECT_EQ(m.ef9345.mode, 3) << mode;
    EXPECT_EQ(m.ef9345.dotWidth, 2) << mode;
  }
}

TEST_F(Ef9345RenderTest, CursorFollowsTheMainPointer) {
  InitEf9345();
  SetRegister(kMat, 0x40);
  m.ef9345.registers[kR6] = 8;
  m.ef9345.registers[kR7] = 3;
  DrawEf9345Row(m, 1);
  EXPECT_TRUE(CellIs(1, 3, 15));  // black + 8 complemented
  EXPECT_TRUE(CellIs(1, 4, 8));
  m.ef9345.registers[kR7] = 4;
  DrawEf9345Row(m, 1);
  EXPECT_TRUE(CellIs(1, 3, 8));
  EXPECT_TRUE(CellIs(1, 4, 15));
}

TEST_F(Ef9345RenderTest, MissingCharacterRomDrawsBackground) {
  InitEf9345();
  m.roms.ef9345Charset.clear();
  Position(8, 0, 'A', 0x00, 0x71);
  DrawEf9345Row(m, 1);
  EXPECT_TRUE(CellIs(1, 0, 9));
}

TEST(AccentSetsTest, MarksOverTheLowerCaseShapes) {
  Machine m;
  SetUpVideo(m, 2);
  const std::vector<uint8_t>& rom = m.roms.ef9345Charset;
  auto romLine = [&](int code, int line) { return rom[((code >> 2) & 31) * 64 + 4 * line + (code & 3)]; };
  auto accentLine = [&](int set, int code, int line) {
    return m.ef9345.accentSets[set * 2048 + ((code >> 2) & 31) * 64 + 4 * line + (code & 3)];
  };
  const struct {
    int set, code, line;
    uint8_t marks;
  } cases[] = {
      {0, 5, 1, 0x00},  {1, 32 + 5, 1, 0x1C}, {0, 64 + 5, 1, 0x10}, {0, 64 + 5, 2, 0x08},
      {1, 96 + 5, 1, 0x04}, {1, 96 + 5, 2, 0x08}, {2, 32 + 3, 1, 0x08}, {3, 64 + 3, 1, 0x14},
      {2, 96 + 3, 8, 0x08}, {3, 96 + 3, 9, 0x04}, {2, 96 + 3, 1, 0x00}, {3, 31, 4, 0x00},
  };
  for (const auto& c : cases) {
    uint8_t base = romLine(96 + (c.code & 31), c.line);
    EXPECT_EQ(accentLine(c.set, c.code, c.line), base | c.marks)
        << "set " << c.set << " code " << c.code << " line " << c.line;
  }
}

// The accented sets come from the character ROM the machine runs with, also
// when that ROM is the user's file loaded by the hard reset itself, and they
// follow a file replaced before the next hard reset.
TEST(AccentSetsTest, BuiltFromTheRomOfTheHardReset) {
  const TempDirectory scratch("korvane-video");
  const std::filesystem::path dir = std::filesystem::path(scratch.Directory()).parent_path();
  std::filesystem::create_directory(dir / "rom");
  Machine m;
  KeepFilesIn(m, scratch.Directory());
  m.settings.machineType = 2;
  for (uint8_t seed : {0x5A, 0xC3}) {
    std::vector<uint8_t> rom(8192);
    for (size_t i = 0; i < rom.size(); ++i) rom[i] = static_cast<uint8_t>(i * 7 + seed);
    std::ofstream(dir / "rom" / kEf9345CharsetFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(rom.data()), static_cast<std::streamsize>(rom.size()));
    HardReset(m);
    ASSERT_EQ(m.roms.ef9345Charset, rom);
    // Codes 0..31 of every accented set are unmarked copies of codes 96..127.
    for (int set = 0; set < 4; ++set)
      for (int i = 0; i < 512; ++i)
        ASSERT_EQ(m.ef9345.accentSets[set * 2048 + i], rom[0x600 + i])
            << "seed " << int(seed) << " set " << set << " byte " << i;
  }
}

TEST_F(Ef9345RenderTest, AccentedSlotShowsMarkedShape) {
  InitEf9345();
  Position(8, 0, 32 + ('e' - 96), 0x40, 0x70);  // slot 4: e with a circumflex
  DrawEf9345Row(m, 1);
  EXPECT_EQ(At(1, 0, 3, 1), 15u);
  EXPECT_EQ(At(1, 0, 3, 0), 8u);
}

}  // namespace
}  // namespace korvane::test

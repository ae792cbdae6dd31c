#include <gtest/gtest.h>


#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scratch_machine.h"
#include "support/temp_directory.h"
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
  void InitEf9345(uint8_t pat = 0x07) {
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

struct LookCase {
  const char* name;
  uint8_t pat, mat;
  int blink;
  uint8_t c, b, a;
  bool cursorHere;
  uint32_t topLeft, bottomRight;  // dot 0 line 0, dot 7 line 9
};

class Ef9345LookTest : public Ef9345RenderTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(Ef9345LookTest, ColoursOfOneCharacter) {
  const LookCase& c = GetParam();
  InitEf9345(c.pat);
  SetRegister(kMat, c.mat);
  m.scheduler.blinkPhase = c.blink;
  Position(8, 5, c.c, c.b, c.a);
  m.ef9345.registers[kR6] = 8;
  m.ef9345.registers[kR7] = c.cursorHere ? 5 : 6;
  DrawEf9345Row(m, 1);
  EXPECT_EQ(At(1, 5, 0, 0), c.topLeft) << c.name;
  EXPECT_EQ(At(1, 5, 7, 9), c.bottomRight) << c.name;
}

const uint8_t Q = kQuarterTopLeft;
INSTANTIATE_TEST_SUITE_P(
    Looks, Ef9345LookTest,
    ::testing::Values(
        LookCase{"InsertClearLowersGreen", 0x07, 0, 0, Q, kSlot3, 0x70, false, 15, 0},
        LookCase{"InsertSetKeepsColour", 0x07, 0, 0, Q, kSlot3 | 1, 0x70, false, 7, 0},
        LookCase{"RuleOneBackgroundToo", 0x17, 0, 0, Q, kSlot3, 0x71, false, 15, 9},
        LookCase{"RuleTwoWithInsert", 0x27, 0, 0, Q, kSlot3 | 1, 0x71, false, 7, 1},
        LookCase{"RuleThreeAlways", 0x37, 0, 0, Q, kSlot3 | 1, 0x71, false, 15, 9},
        LookCase{"Negative", 0x07, 0, 0, Q, kSlot3, 0xF2, false, 10, 7},
        LookCase{"FlashHiddenPhase", 0x47, 0, 1, Q, kSlot3, 0x78, false, 8, 0},
        LookCase{"FlashShownPhase", 0x47, 0, 0, Q, kSlot3, 0x78, false, 15, 0},
        LookCase{"FlashNotEnabled", 0x07, 0, 1, Q, kSlot3, 0x78, false, 15, 0},
        LookCase{"Conceal", 0x0F, 0, 0, Q, kSlot3 | 4, 0x70, false, 8, 0},
        LookCase{"ConcealNotEnabled", 0x07, 0, 0, Q, kSlot3 | 4, 0x70, false, 15, 0},
        LookCase{"UnderlinedSlot", 0x07, 0, 0, kBlank, kSlot1, 0x70, false, 0, 15},
        LookCase{"CursorComplements", 0x07, 0x40, 0, Q, kSlot3, 0x70, true, 8, 7},
        LookCase{"CursorElsewhere", 0x07, 0x40, 0, Q, kSlot3, 0x70, false, 15, 0},
        LookCase{"CursorKeepsInsertEight", 0x17, 0x40, 0, Q, kSlot3, 0x70, true, 8, 15},
        LookCase{"CursorUnderline", 0x07, 0x50, 0, Q, kSlot3, 0x70, true, 15, 15},
        LookCase{"CursorUnderlineToggles", 0x07, 0x50, 0, kBlank, kSlot1, 0x70, true, 0, 0},
        LookCase{"FlashingCursorOff", 0x07, 0x60, 0, Q, kSlot3, 0x70, true, 15, 0},
        LookCase{"FlashingCursorOn", 0x07, 0x60, 1, Q, kSlot3, 0x70, true, 8, 7},
        LookCase{"FlashingUnderlineOn", 0x07, 0x70, 1, Q, kSlot3, 0x70, true, 15, 15},
        LookCase{"CursorModeNone", 0x07, 0x30, 1, Q, kSlot3, 0x70, true, 15, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ef9345RenderTest, PatZeroShowsOnlyTheMargin) {
  InitEf9345(0x00);
  SetRegister(kMat, 0x03);
  Position(8, 0, kFullBlock, kSlot3, 0x70);
  for (int r = 0; r <= 24; ++r) DrawEf9345Row(m, r);
  for (uint32_t p : m.frame.pixels) ASSERT_EQ(p, 3u);
}

TEST_F(Ef9345RenderTest, PatBitsSelectServiceRowAndHalves) {
  const struct {
    uint8_t pat;
    bool service, upper, lower;
  } cases[] = {{0x06, false, true, true}, {0x01, true, false, false}, {0x05, true, false, true}};
  for (const auto& c : cases) {
    InitEf9345(c.pat);
    SetRegister(kMat, 0x04);
    Position(0, 0, kFullBlock, kSlot3, 0x70);                  // service row (memory row 0)
    Position(8, 0, kFullBlock, kSlot3, 0x70);                  // display row 1
    Position(8 + 11, 0, kFullBlock, kSlot3, 0x70);             // display row 12
    for (int r = 0; r <= 24; ++r) DrawEf9345Row(m, r);
    EXPECT_EQ(At(0, 0, 0, 0), c.service ? 15u : 4u) << int(c.pat);
    EXPECT_EQ(At(1, 0, 0, 0), c.upper ? 15u : 4u) << int(c.pat);
    EXPECT_EQ(At(12, 0, 0, 0), c.lower ? 15u : 4u) << int(c.pat);
    EXPECT_EQ(Pixel(0, 0), 4u);    // top margin
    EXPECT_EQ(Pixel(0, 265), 4u);  // bottom margin
    EXPECT_EQ(Pixel(990, 100), 4u);
  }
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
    InitEf9345(0x07);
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
    InitEf9345(0x07);
    SetRegister(kRor, static_cast<uint8_t>(c.rorHigh | 8));
    int p = (c.base + 64 * 8 + 3) & 0x3FFF;
    m.ef9345.memory[p] = kFullBlock;
    m.ef9345.memory[(p + 2048) & 0x3FFF] = kSlot3;
    m.ef9345.memory[(p + 4096) & 0x3FFF] = 0x70;
    DrawEf9345Row(m, 1);
    EXPECT_TRUE(CellIs(1, 3, 15)) << "ror " << int(c.rorHigh);
  }
}

TEST_F(Ef9345RenderTest, DoubleWidthRepeatsTheLeftPosition) {
  InitEf9345();
  Position(8, 5, 0x15, kSlot2 | 0x08, 0x70);  // left column of mosaic blocks, wide
  Position(8, 6, kFullBlock, kSlot3, 0x70);   // hidden behind the right half
  DrawEf9345Row(m, 1);
  EXPECT_TRUE(CellIs(1, 5, 15));  // dots 0..3 spread over the cell
  EXPECT_TRUE(CellIs(1, 6, 0));   // dots 4..7 of the same character: dark
  EXPECT_EQ(m.ef9345.doubling[5], 5);
  EXPECT_EQ(m.ef9345.doubling[6], 10);
}

TEST_F(Ef9345RenderTest, RepeatDisabledByTgsBit7ShowsOwnRightHalf) {
  InitEf9345();
  SetRegister(kTgs, 0x80);  // mode number 2: the mode-0 renderer stays
  Position(8, 5, 0x15, kSlot2 | 0x08, 0x70);
  Position(8, 6, kFullBlock, kSlot3, 0x70);
  DrawEf9345Row(m, 1);
  EXPECT_EQ(m.ef9345.mode, 0);
  EXPECT_TRUE(CellIs(1, 6, 15));  // right half of column 6's own full block
}

TEST_F(Ef9345RenderTest, DoubleHeightLowerHalfComesFromTheNextRow) {
  InitEf9345();
  Position(10, 4, 0x03, kSlot2 | 0x02, 0x70);  // top band only, tall
  Position(11, 4, 0x30, kSlot2 | 0x08, 0x70);  // bottom band; its own wide request is ignored
  DrawEf9345Row(m, 3);
  DrawEf9345Row(m, 4);
  for (int l = 0; l < 10; ++l) {
    EXPECT_EQ(At(3, 4, 0, l), l < 6 ? 15u : 0u) << "upper line " << l;
    EXPECT_EQ(At(4, 4, 0, l), l >= 4 ? 15u : 0u) << "lower line " << l;
  }
  EXPECT_EQ(m.ef9345.doubling[4], 12);
  EXPECT_TRUE(CellIs(4, 5, 0));  // no wide repeat after a lower half
}

TEST_F(Ef9345RenderTest, DoubleSizeQuarters) {
  InitEf9345();
  Position(8, 0, 0x01, kSlot2 | 0x0A, 0x70);  // top-left block only, double size
  Position(9, 0, 0x00, kSlot2, 0x70);
  DrawEf9345Row(m, 1);
  EXPECT_EQ(m.ef9345.doubling[0], 1);
  EXPECT_EQ(m.ef9345.doubling[1], 2);
  // Upper left quarter: dots 0..3, lines 0..4 of the glyph, lit on lines 0..2.
  EXPECT_EQ(At(1, 0, 7, 5), 15u);
  EXPECT_EQ(At(1, 0, 7, 6), 0u);
  EXPECT_TRUE(CellIs(1, 1, 0));
  DrawEf9345Row(m, 2);
  EXPECT_EQ(m.ef9345.doubling[0], 4);
  EXPECT_EQ(m.ef9345.doubling[1], 8);
  EXPECT_TRUE(CellIs(2, 0, 0));  // lower left quarter of row 9's blank mosaic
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
    EXPECT_EQ(At(1, 7, 1, 3), 0u) << std::hex << int(c.b);
  }
}

TEST_F(Ef9345RenderTest, Mode4RowAttributes) {
  InitEf9345(0x87);  // PAT bit 7: mode 4
  EXPECT_EQ(m.ef9345.mode, 4);
  auto put = [&](int column, uint8_t f, uint8_t s) {
    m.ef9345.memory[64 * 8 + column] = f;
    m.ef9345.memory[64 * 8 + column + 2048] = s;
  };
  put(0, 0x07, 0x7F);  // white on the row's black
  put(1, 0x90, 0x41);  // attribute: background red from here; mosaic 0x41 from slot 2
  put(2, 0x07, 0x7F);
  put(3, 0x03, 0x84);  // delimiter: underline on, insert off; shows code 127 of slot 0
  put(4, 0x03, 0x7F);
  DrawEf9345Row(m, 1);
  EXPECT_TRUE(CellIs(1, 0, 0));
  EXPECT_EQ(At(1, 1, 0, 0), 8u);  // separated top-left block in foreground 0 (+8)
  EXPECT_EQ(At(1, 1, 7, 9), 1u);
  EXPECT_TRUE(CellIs(1, 2, 1));
  EXPECT_EQ(At(1, 3, 0, 0), 1u);
  EXPECT_EQ(At(1, 3, 0, 9), 11u);  // underlined, insert off: foreground 3 + 8
  EXPECT_EQ(At(1, 4, 0, 9), 11u);
  EXPECT_EQ(At(1, 4, 0, 8), 1u);
  DrawEf9345Row(m, 2);  // a new row starts with fresh attributes
  EXPECT_TRUE(CellIs(2, 0, 0));  // memory row 9: F = 0, S = 0 (blank), no red carried over
}

TEST_F(Ef9345RenderTest, Mode4NegativeAndDoubling) {
  InitEf9345(0x87);
  m.ef9345.memory[64 * 8 + 0] = 0x47;  // negative white
  m.ef9345.memory[64 * 8 + 0 + 2048] = 0x7F;
  m.ef9345.memory[64 * 8 + 1] = 0x27;  // wide request (F bit 5)
  DrawEf9345Row(m, 1);
  EXPECT_TRUE(CellIs(1, 0, 7));  // blank glyph: all background, which is now white
  EXPECT_EQ(m.ef9345.doubling[1], 5);
  EXPECT_EQ(m.ef9345.doubling[2], 10);
}

TEST_F(Ef9345RenderTest, Mode3EightyColumns) {
  InitEf9345(0x07);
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
  EXPECT_EQ(half(2 * 2 + 2, 0, 0), 2u);
  EXPECT_EQ(half(2 * 2 + 2, 5, 9), 2u);
  EXPECT_EQ(half(2 * 2 + 3, 0, 0), 4u);
  EXPECT_EQ(half(2 * 3 + 2, 0, 0), 1u);
  EXPECT_EQ(half(2 * 3 + 2, 0, 9), 2u);
  EXPECT_EQ(half(2 * 3 + 3, 0, 9), 1u);
  EXPECT_EQ(Pixel(0, top), 1u);    // margins keep 8-dot cells
  EXPECT_EQ(Pixel(990, top), 1u);
}

TEST_F(Ef9345RenderTest, Mode3MosaicBlockOrder) {
  InitEf9345(0x07);
  SetRegister(kDor, 0x07);
  SetRegister(kTgs, 0xC0);
  int p = 64 * 8;
  m.ef9345.memory[p] = 0x81;         // block 0: top left
  m.ef9345.memory[p + 4096] = 0x80;  // nibble 8: block 9, bottom right
  DrawEf9345Row(m, 1);
  auto dot = [&](int d, int l) { return Pixel(24 + 2 * d, 20 + l); };
  EXPECT_EQ(dot(0, 0), 7u);
  EXPECT_EQ(dot(2, 1), 7u);
  EXPECT_EQ(dot(3, 0), 0u);
  EXPECT_EQ(dot(0, 2), 0u);
  EXPECT_EQ(dot(5, 9), 7u);
  EXPECT_EQ(dot(2, 9), 0u);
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
  EXPECT_TRUE(CellIs(1, 3, 7));
  EXPECT_TRUE(CellIs(1, 4, 0));
  m.ef9345.registers[kR7] = 4;
  DrawEf9345Row(m, 1);
  EXPECT_TRUE(CellIs(1, 3, 0));
  EXPECT_TRUE(CellIs(1, 4, 7));
}

TEST_F(Ef9345RenderTest, MissingCharacterRomDrawsBackground) {
  InitEf9345();
  m.roms.ef9345Charset.clear();
  Position(8, 0, 'A', 0x00, 0x71);
  DrawEf9345Row(m, 1);
  EXPECT_TRUE(CellIs(1, 0, 1));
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
  EXPECT_EQ(At(1, 0, 3, 0), 0u);
}

}  // namespace
}  // namespace korvane::test

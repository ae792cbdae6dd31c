/*
 * Checks the EF9345's address folding, command execution, status bits and processor-side register
 * access on a Machine's emulated state. Most tests call Init, load the registers with R0 as the
 * command code, run Ef9345Execute and compare registers, memory and the busy count with worked-out
 * values. The table-driven suites do this for single commands and for block moves, while the
 * single tests run sequences in which each command starts from the pointers and memory the
 * previous one left. The last tests cover row scanning, which feeds the display flag and the busy
 * count, and reset.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "video/ef9345.h"
#include "video_fixture.h"

namespace korvane::test {
namespace {

struct AddressCase {
  uint8_t y, x;
  int address;
};

TEST(Ef9345AddressTest, RowFoldingAndDistricts) {
  // Rows 8 to 31 stand for themselves at 64 bytes each, while rows 0 to 7 fold to row 0 or 1 by Y
  // bit 0: row 3, column 5 gives 64 + 5 = 0x045. X bit 7 adds 0x800, X bit 6 adds 0x1000 and Y bit
  // 5 adds 0x2000. With all of them set, {0x3F, 0xFF} is 31 * 64 + 63 = 0x7FF plus 0x3800, the
  // last byte at 0x3FFF.
  const AddressCase cases[] = {
      {8, 0, 0x200},        {8, 39, 0x227},        {31, 5, 0x7C5},
      {1, 5, 0x045},        {3, 5, 0x045},         {0, 0, 0x000},
      {4, 0, 0x000},        {7, 2, 0x042},         {8, 0x80, 0xA00},   // district 1
      {8, 0x40, 0x1200},    {0x28, 0, 0x2200},     {0x3F, 0xFF, 0x3FFF},
      {0xC8, 0, 0x200},  // Y bits 7 and 6 play no part
  };
  for (const AddressCase& c : cases)
    EXPECT_EQ(Ef9345Address(c.y, c.x), c.address) << "y " << int(c.y) << " x " << int(c.x);
}

using Registers = std::array<uint8_t, 8>;  // R0..R7

// One byte of video memory, either stored before the command or expected after it.
struct Poke {
  int address;
  uint8_t value;
};

struct CommandCase {
  // Becomes the suffix of the test's name, so it must be unique in the table and made of
  // characters googletest accepts there.
  const char* name;
  Registers before;
  std::vector<Poke> memoryBefore;
  Registers after;
  // Only the addresses listed here are compared; an empty list leaves memory unchecked.
  std::vector<Poke> memoryAfter;
  // The full count the command sets, or -77 where it must not touch the count.
  int busy;
  uint8_t status;  // as the processor would read it right after
};

class Ef9345CommandTest : public VideoTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(Ef9345CommandTest, EffectBusyAndStatus) {
  const CommandCase& c = GetParam();
  Init(2);
  // Set after Init, and negative so that it also reads as not busy in the status.
  m.ef9345.busyCount = -77;  // unlisted commands must leave it alone
  for (int i = 0; i < 8; ++i) m.ef9345.registers[i] = c.before[i];
  for (const Poke& p : c.memoryBefore) m.ef9345.memory[p.address] = p.value;
  Ef9345Execute(m);
  // R0 to R7 are compared even where a command should leave them alone, which catches a pointer
  // stepped by mistake.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(m.ef9345.registers[i], c.after[i]) << c.name << " R" << i;
  for (const Poke& p : c.memoryAfter)
    EXPECT_EQ(m.ef9345.memory[p.address], p.value) << c.name << " at " << std::hex << p.address;
  EXPECT_EQ(m.ef9345.busyCount, c.busy) << c.name;
  // In this table bit 7 goes with a positive busy count, 0x40 with a step off column 39, 0x20 with
  // a main pointer that started at column 39 and 0x10 with an auxiliary one. A step from main
  // column 39 therefore gives 0xE0, and an unlisted command there gives 0x20 alone.
  EXPECT_EQ(Ef9345ComputeStatus(m.ef9345), c.status) << c.name;
}

// A position's further bytes lie 0x800 and 0x1000 above its first and wrap at 16 KB: from 0x3FFF
// the second goes to 0x47FF & 0x3FFF = 0x07FF. Steps bring the column back by 40, so 45 becomes 6,
// and only some commands move the row too, from 31 to 8. In the KRL cases two characters share an
// attribute byte: over 0x3C, R3 = 0xAB leaves 0xAC for the even one and 0x3B for the odd one,
// whereas a read returns the whole byte.
INSTANTIATE_TEST_SUITE_P(
    Commands, Ef9345CommandTest,
    ::testing::Values(
        CommandCase{"KrfWrite", {0x00, 0x41, 0x02, 0x70, 0, 0, 8, 3},
                    {}, {0x00, 0x41, 0x02, 0x70, 0, 0, 8, 3},
                    {{0x203, 0x41}, {0xA03, 0x02}, {0x1203, 0x70}}, 16, 0x80},
        CommandCase{"KrfStepAtColumn39NoRowStep", {0x01, 1, 2, 3, 0, 0, 8, 39},
                    {}, {0x01, 1, 2, 3, 0, 0, 8, 0},
                    {{0x227, 1}, {0xA27, 2}, {0x1227, 3}}, 16, 0xE0},
        CommandCase{"KrgWriteTwoBytesAndStep", {0x03, 5, 6, 7, 0, 0, 9, 10},
                    {{0x128A, 0x99}}, {0x03, 5, 6, 7, 0, 0, 9, 11},
                    {{0x24A, 5}, {0xA4A, 6}, {0x124A, 0x00}}, 22, 0x80},
        CommandCase{"KrfReadAndStep", {0x09, 0, 0, 0, 0, 0, 8, 0},
                    {{0x200, 0x11}, {0xA00, 0x22}, {0x1200, 0x33}},
                    {0x09, 0x11, 0x22, 0x33, 0, 0, 8, 1}, {}, 30, 0x80},
        CommandCase{"KrgRead", {0x0A, 0, 0, 0x5A, 0, 0, 8, 0},
                    {{0x200, 0x11}, {0xA00, 0x22}}, {0x0A, 0x11, 0x22, 0x5A, 0, 0, 8, 0}, {}, 30,
                    0x80},
        CommandCase{"OctMainStepWrapsRow31To8", {0x31, 0x77, 0, 0, 0, 0, 31, 39},
                    {}, {0x31, 0x77, 0, 0, 0, 0, 8, 0}, {{0x7E7, 0x77}}, 16, 0xE0},
        CommandCase{"OctMainStepKeepsRowMidLine", {0x31, 0x77, 0, 0, 0, 0, 12, 4},
                    {}, {0x31, 0x77, 0, 0, 0, 0, 12, 5}, {{0x304, 0x77}}, 16, 0x80},
        CommandCase{"OctAuxiliaryAtColumn39", {0x35, 0x66, 0, 0, 10, 39, 8, 0},
                    {}, {0x35, 0x66, 0, 0, 10, 0, 8, 0}, {{0x2A7, 0x66}}, 16, 0xD0},
        CommandCase{"OctMainRead", {0x38, 0, 0, 0, 0, 0, 8, 2},
                    {{0x202, 0xAB}}, {0x38, 0xAB, 0, 0, 0, 0, 8, 2}, {}, 18, 0x80},
        CommandCase{"OctAuxiliaryReadStep", {0x3D, 0, 0, 0, 9, 45, 8, 0},
                    {{0x26D, 0xCD}}, {0x3D, 0xCD, 0, 0, 9, 6, 8, 0}, {}, 18, 0x80},
        CommandCase{"KrlWriteEvenOwnsHighNibble", {0x50, 0x41, 0, 0xAB, 0, 0, 8, 5},
                    {{0x1205, 0x3C}}, {0x50, 0x41, 0, 0xAB, 0, 0, 8, 5},
                    {{0x205, 0x41}, {0x1205, 0xAC}}, 50, 0x80},
        CommandCase{"KrlWriteOddOwnsLowNibble", {0x50, 0x42, 0, 0xAB, 0, 0, 8, 0x85},
                    {{0x1205, 0x3C}}, {0x50, 0x42, 0, 0xAB, 0, 0, 8, 0x85},
                    {{0xA05, 0x42}, {0x1205, 0x3B}}, 50, 0x80},
        CommandCase{"KrlReadWholeAttribute", {0x59, 0, 0, 0, 0, 0, 8, 0x85},
                    {{0xA05, 0x61}, {0x1205, 0x9E}}, {0x59, 0x61, 0, 0x9E, 0, 0, 8, 6}, {}, 46,
                    0x80},
        CommandCase{"IndWriteRor", {0x87, 0x48, 0, 0, 0, 0, 0, 0}, {},
                    {0x87, 0x48, 0, 0, 0, 0, 0, 0}, {}, 8, 0x80},
        CommandCase{"IndReadPat", {0x8B, 0, 0, 0, 0, 0, 0, 0}, {},
                    {0x8B, 0, 0, 0, 0, 0, 0, 0}, {}, 14, 0x80},
        CommandCase{"InyKeepsHighBits", {0xB0, 0, 0, 0, 0, 0, 0x3F, 0}, {},
                    {0xB0, 0, 0, 0, 0, 0, 0x28, 0}, {}, 8, 0x80},
        CommandCase{"PositionPastTheTopWraps", {0x00, 1, 2, 3, 0, 0, 0x3F, 0xFF}, {},
                    {0x00, 1, 2, 3, 0, 0, 0x3F, 0xFF},
                    {{0x3FFF, 1}, {0x07FF, 2}, {0x0FFF, 3}}, 16, 0x80},
        CommandCase{"Unlisted05", {0x05, 1, 2, 3, 4, 5, 8, 39}, {{0x227, 9}},
                    {0x05, 1, 2, 3, 4, 5, 8, 39}, {{0x227, 9}}, -77, 0x20},
        CommandCase{"Unlisted91", {0x91, 1, 2, 3, 4, 5, 8, 0}, {},
                    {0x91, 1, 2, 3, 4, 5, 8, 0}, {}, -77, 0x00},
        CommandCase{"IndirectIndexWithoutRegister", {0x80, 1, 2, 3, 4, 5, 8, 0}, {},
                    {0x80, 1, 2, 3, 4, 5, 8, 0}, {}, -77, 0x00}),
    [](const auto& info) { return std::string(info.param.name); });

// Codes 0x80 + n copy R1 into indirect register n, and setting bit 3 as well copies it back.
TEST_F(VideoTest, IndirectRegistersRoundTripThroughR1) {
  Init(2);
  const struct {
    uint8_t write, read;
    int reg;
  } cases[] = {{0x81, 0x89, kTgs}, {0x82, 0x8A, kMat}, {0x83, 0x8B, kPat},
               {0x84, 0x8C, kDor}, {0x87, 0x8F, kRor}};
  for (const auto& c : cases) {
    // A different value for each register, so that a command reaching the wrong one shows up.
    m.ef9345.registers[kR1] = static_cast<uint8_t>(0x10 + c.reg);
    m.ef9345.registers[kR0] = c.write;
    Ef9345Execute(m);
    EXPECT_EQ(m.ef9345.registers[c.reg], 0x10 + c.reg);
    // Cleared so that the value checked below can only come from the read command.
    m.ef9345.registers[kR1] = 0;
    m.ef9345.registers[kR0] = c.read;
    Ef9345Execute(m);
    EXPECT_EQ(m.ef9345.registers[kR1], 0x10 + c.reg);
  }
}

TEST_F(VideoTest, IndirectWriteRunsTheDisplaySetup) {
  Init(2);
  m.ef9345.registers[kR1] = 0x05;
  m.ef9345.registers[kR0] = 0x82;  // MAT
  Ef9345Execute(m);
  // The margin colour is derived from MAT by the display setup, so storing the register alone
  // would not change it.
  EXPECT_EQ(m.ef9345.marginColour, 5);
}

TEST_F(VideoTest, RomReadIgnoresRowBit5) {
  Init(2);
  // Row 8 gives 0x200, district 1 adds 0x800 and the column 7. In video memory row bit 5 would add
  // another 0x2000, but the ROM read has to drop it.
  m.roms.ef9345Charset[0x0A07] = 0x5A;
  m.ef9345.registers[kR6] = 0x28;  // row 8 with bit 5
  m.ef9345.registers[kR7] = 0x87;  // district 1, column 7
  m.ef9345.registers[kR0] = 0x88;
  Ef9345Execute(m);
  EXPECT_EQ(m.ef9345.registers[kR1], 0x5A);
  EXPECT_EQ(m.ef9345.busyCount, 14);
  m.roms.ef9345Charset.clear();  // not loaded yet: reads 0, no crash
  Ef9345Execute(m);
  EXPECT_EQ(m.ef9345.registers[kR1], 0);
}

// The step first sets X bit 7 and only then clears it and moves on a column, so 5 goes to 0x85, 6
// and 0x86. Even and odd characters thus land 0x800 apart at the same column.
TEST_F(VideoTest, KrlEightyColumnStepAlternatesDistricts) {
  Init(3);
  m.ef9345.registers[kR6] = 8;
  m.ef9345.registers[kR7] = 5;
  m.ef9345.registers[kR0] = 0x51;
  const struct {
    uint8_t character, r7After;
    int address;
  } steps[] = {{'E', 0x85, 0x205}, {'O', 6, 0xA05}, {'N', 0x86, 0x206}};
  for (const auto& s : steps) {
    m.ef9345.registers[kR1] = s.character;
    Ef9345Execute(m);
    EXPECT_EQ(m.ef9345.memory[s.address], s.character);
    EXPECT_EQ(m.ef9345.registers[kR7], s.r7After);
  }
}

struct MoveCase {
  const char* name;
  uint8_t code;
  uint8_t r4, r5, r6, r7;
  // The count is 40 for one row and 1280 for 32 passes over a row. A stopping move ends when its
  // source column wraps: from auxiliary column 35 that is after 5 positions, although the main
  // column has only reached 5.
  int positions;  // expected count, seen through the busy count
  uint8_t r4After, r5After, r6After, r7After;
};

class Ef9345MoveTest : public VideoTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(Ef9345MoveTest, PositionsAndFinalPointers) {
  const MoveCase& c = GetParam();
  Init(2);
  // The high nibble selects the bytes copied per position: 0xD one, 0xE two and 0xF three.
  int bytes = c.code >> 4 == 0xD ? 1 : c.code >> 4 == 0xE ? 2 : 3;
  const uint8_t r[] = {c.code, 0, 0, 0, c.r4, c.r5, c.r6, c.r7};
  for (int i = 0; i < 8; ++i) m.ef9345.registers[i] = r[i];
  Ef9345Execute(m);
  // Each byte moved costs 16 on top of a fixed 8, so one row of single bytes gives 8 + 16 * 1 * 40
  // = 648.
  EXPECT_EQ(m.ef9345.busyCount, 8 + 16 * bytes * c.positions) << c.name;
  EXPECT_EQ(m.ef9345.registers[kR4], c.r4After) << c.name;
  EXPECT_EQ(m.ef9345.registers[kR5], c.r5After) << c.name;
  EXPECT_EQ(m.ef9345.registers[kR6], c.r6After) << c.name;
  // Only the main row advances at a wrap, whichever side is the source; the auxiliary row stays at
  // 20 throughout.
  EXPECT_EQ(m.ef9345.registers[kR7], c.r7After) << c.name;
}

// 1280 positions step the main row 32 times through rows 8..31: 8 becomes 16.
INSTANTIATE_TEST_SUITE_P(
    Moves, Ef9345MoveTest,
    ::testing::Values(MoveCase{"MvbStopsAtRowEnd", 0xD5, 20, 0, 8, 0, 40, 20, 0, 8, 0},
                      MoveCase{"MvbStopsWhenMainColumnWraps", 0xD5, 20, 10, 8, 30, 10, 20, 20, 8, 0},
                      MoveCase{"MvbRunsAll1280", 0xD6, 20, 0, 8, 0, 1280, 20, 0, 16, 0},
                      MoveCase{"MvdFromAuxiliary", 0xE9, 20, 35, 9, 0, 5, 20, 0, 9, 5},
                      MoveCase{"MvtNonStopping", 0xFA, 20, 0, 10, 0, 1280, 20, 0, 18, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoTest, MoveCopiesOnlyItsBytesPerPosition) {
  Init(2);
  for (int k = 0; k < 3; ++k) m.ef9345.memory[0x200 + 2048 * k] = static_cast<uint8_t>(0xA0 + k);
  // MVD, main (row 8, column 0) to auxiliary (row 20, column 0), stopping.
  const uint8_t r[] = {0xE5, 0, 0, 0, 20, 0, 8, 0};
  for (int i = 0; i < 8; ++i) m.ef9345.registers[i] = r[i];
  Ef9345Execute(m);
  int to = Ef9345Address(20, 0);
  EXPECT_EQ(m.ef9345.memory[to], 0xA0);
  EXPECT_EQ(m.ef9345.memory[to + 2048], 0xA1);
  // The source has 0xA2 in its third byte, so a zero here shows that a two-byte move stopped short
  // of it.
  EXPECT_EQ(m.ef9345.memory[to + 4096], 0x00);
}

TEST_F(VideoTest, MoveStepsMainRowAtEachWrap) {
  Init(2);
  // The last pass over column 3 of the auxiliary row comes from main row 15:
  // 31 row steps from row 8 through the cycle 8..31.
  m.ef9345.memory[Ef9345Address(14, 3)] = 0x17;
  // The 31 steps go once round the 24 rows and 7 further, to row 15. The pass before it reads row
  // 14, so a move that ended one pass early would leave 0x17 in the destination.
  m.ef9345.memory[Ef9345Address(15, 3)] = 0x42;
  const uint8_t r[] = {0xD6, 0, 0, 0, 20, 0, 8, 0};
  for (int i = 0; i < 8; ++i) m.ef9345.registers[i] = r[i];
  Ef9345Execute(m);
  EXPECT_EQ(m.ef9345.memory[Ef9345Address(20, 3)], 0x42);
}

// Reads of 0xBF20 only look; 0xBF28 looks, then runs the command.
TEST_F(VideoTest, RegisterAccessReadAndRunSemantics) {
  Init(2);
  m.ef9345.registers[kR6] = 8;
  m.ef9345.registers[kR1] = 0x41;
  Ef9345Write(m, 0x0, 0x01);  // stores KRF+step without running
  EXPECT_EQ(m.ef9345.registers[kR0], 0x01);
  EXPECT_EQ(m.ef9345.memory[0x200], 0);
  EXPECT_EQ(Ef9345Read(m, 0x0), 0x00);  // status only
  EXPECT_EQ(m.ef9345.memory[0x200], 0);
  EXPECT_EQ(Ef9345Read(m, 0x8), 0x00);  // status from before the command...
  EXPECT_EQ(m.ef9345.memory[0x200], 0x41);  // ...which then ran
  // The status field keeps what the last read returned; running the command does not refresh it,
  // so it changes only with the next read.
  EXPECT_EQ(m.ef9345.status, 0x00);
  EXPECT_EQ(Ef9345Read(m, 0x0), 0x80);  // busy now
  EXPECT_EQ(m.ef9345.status, 0x80);
  // R0 still holds 0x01 from the first write, so this repeats the stepping command and leaves the
  // pointer at column 2.
  Ef9345Write(m, 0x9, 0x42);  // R1 and run: column 1
  EXPECT_EQ(m.ef9345.memory[0x201], 0x42);
  Ef9345Write(m, 0x8, 0x00);  // store and run KRF without step at column 2
  // R1 was not written again, so the same 0x42 is stored a second time.
  EXPECT_EQ(m.ef9345.memory[0x202], 0x42);
  EXPECT_EQ(m.ef9345.registers[kR7], 2);
  EXPECT_EQ(Ef9345Read(m, 0x7), 2);  // other registers read back as stored
  // The low three bits of the offset select the register, so 0xE reads R6.
  EXPECT_EQ(Ef9345Read(m, 0xE), 8);
}

// Bit 2 of the status drops only for the row after the last picture row, 25, and is back by row
// 26.
TEST_F(VideoTest, DisplayFlagFollowsTheRowsScanned) {
  Init(2);
  Ef9345ScanRow(m, 24);
  EXPECT_EQ(Ef9345Read(m, 0) & 0x04, 0x04);
  Ef9345ScanRow(m, 25);
  EXPECT_EQ(Ef9345Read(m, 0) & 0x04, 0);
  // Zeroed so that the check after row 26 sees only what that row adds.
  m.ef9345.busyCount = 0;
  Ef9345ScanRow(m, 26);
  EXPECT_EQ(Ef9345Read(m, 0) & 0x04, 0x04);
  EXPECT_EQ(m.ef9345.busyCount, 0) << "no fetches below the picture";
  Ef9345ScanRow(m, 3);
  // Scanning a picture row charges its fetches to the busy count, whereas DrawEf9345Row on the
  // same row must charge nothing.
  EXPECT_EQ(m.ef9345.busyCount, 416);
  m.ef9345.busyCount = 0;
  DrawEf9345Row(m, 3);
  EXPECT_EQ(m.ef9345.busyCount, 0) << "drawing is the picture only";
}

TEST_F(VideoTest, ResetClearsEverything) {
  Init(2);
  m.ef9345.memory[100] = 1;
  m.ef9345.registers.fill(0xC0);
  Ef9345DisplaySetup(m);
  // Each of these feeds a status bit, so the single zero status expected after the reset covers
  // them together with the display flag and the busy count.
  m.ef9345.alarm = m.ef9345.mainColumn39 = m.ef9345.auxiliaryColumn39 = true;
  m.ef9345.displayFlag = true;
  m.ef9345.busyCount = 99;
  Ef9345Reset(m);
  EXPECT_EQ(m.ef9345.memory[100], 0);
  for (uint8_t r : m.ef9345.registers) EXPECT_EQ(r, 0);
  EXPECT_EQ(Ef9345ComputeStatus(m.ef9345), 0);
  EXPECT_EQ(m.ef9345.busyCount, 0);
  EXPECT_EQ(m.ef9345.mode, 0);
  EXPECT_EQ(m.ef9345.dotWidth, 3);
}

}  // namespace
}  // namespace korvane::test

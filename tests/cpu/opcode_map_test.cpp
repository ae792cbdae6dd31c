// Every opcode run once from the same starting point: its cycles, how far
// it moves PC, and what undefined opcodes leave behind.
#include <gtest/gtest.h>

#include <cstring>

#include "cpu/flat_memory.h"
#include "cpu/opcode_table.h"

namespace korvane {
namespace {

// The cycle grid written out independently of the interpreter's table;
// -1 marks an undefined opcode.
constexpr int kExpectedCycles[16][16] = {
    {-1, 2, -1, -1, 3, 3, 2, 2, 3, 3, 2, 2, 2, 2, 2, 2},
    {2, 2, -1, -1, -1, -1, 2, 2, -1, 2, -1, 2, -1, -1, -1, -1},
    {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
    {3, 3, 4, 4, 3, 3, 3, 3, 5, 5, 3, 10, 4, 10, 9, 12},
    {2, -1, -1, 2, 2, -1, 2, 2, 2, 2, 2, -1, 2, 2, -1, 2},
    {2, -1, -1, 2, 2, -1, 2, 2, 2, 2, 2, -1, 2, 2, -1, 2},
    {6, -1, -1, 6, 6, -1, 6, 6, 6, 6, 6, -1, 6, 6, 3, 6},
    {6, -1, -1, 6, 6, -1, 6, 6, 6, 6, 6, -1, 6, 6, 4, 6},
    {2, 2, 2, 4, 2, 2, 2, -1, 2, 2, 2, 2, 4, 6, 3, -1},
    {3, 3, 3, 5, 3, 3, 3, 3, 3, 3, 3, 3, 5, 5, 4, 4},
    {4, 4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 6, 6, 5, 5},
    {4, 4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 6, 6, 6, 6},
    {2, 2, 2, 4, 2, 2, 2, -1, 2, 2, 2, 2, 3, -1, 3, -1},
    {3, 3, 3, 5, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4},
    {4, 4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5},
    {4, 4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5},
};

constexpr uint16_t kStart = 0x1000;

// Opcodes that move PC somewhere other than past their own bytes.
bool TransfersControl(int opcode) {
  // The whole 0x2 row is left out, including 0x21, which does not branch. 0x3E is not listed, so
  // the length test expects it to leave PC just behind its one byte.
  return (opcode >> 4) == 0x2 || opcode == 0x39 || opcode == 0x3B || opcode == 0x3F ||
         opcode == 0x6E || opcode == 0x7E || opcode == 0x8D || opcode == 0x9D ||
         opcode == 0xAD || opcode == 0xBD;
}

// Holds copies, since the machine behind them is overwritten by the next RunOnce call.
struct Outcome {
  int cycles;
  CpuState before, after;
  bool memoryUnchanged;
  IllegalRecord illegal;
};

// One machine reused for all 256 opcodes; its RAM is cleared each time.
Outcome RunOnce(int opcode) {
  static test::FlatMemory f;
  // Memory, registers and the illegal record survive in the static machine, so all three are reset
  // before the opcode runs.
  f.ram->fill(0);
  f.Poke(kStart, {static_cast<uint8_t>(opcode), 0x00, 0x40});
  f.cpu() = CpuState{0x12, 0x34, 0x2000, 0x3000, kStart, 0xC0};
  // Marker values that no expected record can equal: 0xEE is a defined opcode and the code sits at
  // kStart. An undefined opcode that failed to write its record would therefore show up.
  f.m().lastIllegal = IllegalRecord{0xEE, 0xEEEE};
  // Copied after the opcode bytes are stored and before it runs, so only writes made by the
  // instruction count as changes.
  const auto image = *f.ram;
  Outcome o{};
  o.before = f.cpu();
  o.cycles = ExecuteInstruction(f.m());
  o.after = f.cpu();
  o.memoryUnchanged = std::memcmp(image.data(), f.ram->data(), image.size()) == 0;
  o.illegal = f.m().lastIllegal;
  return o;
}

TEST(OpcodeMapTest, CyclesMatchTheGridForEveryOpcode) {
  for (int opcode = 0; opcode < 256; ++opcode) {
    const int expected = kExpectedCycles[opcode >> 4][opcode & 15];
    const int cycles = RunOnce(opcode).cycles;
    // The grid's -1 is only a local marker and is translated to the value ExecuteInstruction
    // returns for an undefined opcode.
    EXPECT_EQ(cycles, expected == -1 ? kIllegalOperation : expected) << "opcode " << std::hex << opcode;
  }
}

TEST(OpcodeMapTest, DefinedOpcodesStepOverTheBytesTheListingShows) {
  for (int opcode = 0; opcode < 256; ++opcode) {
    if (!IsDefinedOpcode(static_cast<uint8_t>(opcode)) || TransfersControl(opcode)) continue;
    // Ties the operand lengths of the opcode table to the bytes the interpreter fetches: 0x86 has
    // one operand byte, so PC must reach 0x1002.
    const int length = 1 + OperandLength(OperandFormOf(static_cast<uint8_t>(opcode)));
    EXPECT_EQ(RunOnce(opcode).after.pc, kStart + length) << "opcode " << std::hex << opcode;
  }
}

// The grid above, not IsDefinedOpcode, selects the opcodes, so the expectation does not depend on
// the table under test.
TEST(OpcodeMapTest, UndefinedOpcodesConsumeTheirRowsOperandAndChangeNothingElse) {
  int undefined = 0;
  for (int opcode = 0; opcode < 256; ++opcode) {
    if (kExpectedCycles[opcode >> 4][opcode & 15] != -1) continue;
    ++undefined;
    const int row = opcode >> 4;
    // Rows 6 and 7 fetch their operand before the opcode is rejected: 0x61 ends at 0x1002 and 0x71
    // at 0x1003. Elsewhere only the opcode is consumed, so 0x87 ends at 0x1001.
    const int operandBytes = row == 0x6 ? 1 : row == 0x7 ? 2 : 0;
    const Outcome o = RunOnce(opcode);
    SCOPED_TRACE(testing::Message() << "opcode " << std::hex << opcode);
    EXPECT_EQ(o.cycles, kIllegalOperation);
    EXPECT_EQ(o.after.pc, kStart + 1 + operandBytes);
    EXPECT_EQ(o.after.a, o.before.a);
    EXPECT_EQ(o.after.b, o.before.b);
    EXPECT_EQ(o.after.x, o.before.x);
    EXPECT_EQ(o.after.sp, o.before.sp);
    EXPECT_EQ(o.after.cc, o.before.cc);
    EXPECT_TRUE(o.memoryUnchanged);
    EXPECT_EQ(o.illegal.opcode, opcode);
    EXPECT_EQ(o.illegal.address, kStart);
  }
  // Guards against a grid edit that silently drops or adds an undefined opcode; the other 220 are
  // defined.
  EXPECT_EQ(undefined, 36);
}

// The record keeps the address of the opcode itself, 0x4000, although PC has moved on to 0x4002,
// and the two valid NOPs must not clear it.
TEST(OpcodeMapTest, IllegalRecordSurvivesLaterInstructions) {
  test::FlatMemory f;
  f.Poke(0x4000, {0x61, 0x05, 0x01, 0x01});  // undefined indexed, then two NOPs
  f.cpu().pc = 0x4000;
  EXPECT_EQ(ExecuteInstruction(f.m()), kIllegalOperation);
  EXPECT_EQ(f.cpu().pc, 0x4002);
  ExecuteInstruction(f.m());
  ExecuteInstruction(f.m());
  EXPECT_EQ(f.m().lastIllegal.opcode, 0x61);
  EXPECT_EQ(f.m().lastIllegal.address, 0x4000);
}

}  // namespace
}  // namespace korvane

// Every opcode run once from the same starting point: its cycles and how
// far it moves PC.
#include <gtest/gtest.h>

#include <cstring>

#include "cpu/flat_memory.h"
#include "cpu/opcode_table.h"

namespace korvane {
namespace {

// The cycle grid written out independently of the interpreter's table;
// -1 marks HCF, which locks the processor up.
constexpr int kExpectedCycles[16][16] = {
    {2, 2, 2, 2, 3, 3, 2, 2, 3, 3, 2, 2, 2, 2, 2, 2},
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2},
    {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
    {3, 3, 4, 4, 3, 3, 3, 3, 5, 5, 3, 10, 4, 10, 9, 12},
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, -1, 2},
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, -1, 2},
    {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 3, 6},
    {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 4, 6},
    {2, 2, 2, 4, 2, 2, 2, 2, 2, 2, 2, 2, 4, 6, 3, 3},
    {3, 3, 3, 5, 3, 3, 3, 3, 3, 3, 3, 3, 5, 5, 4, 4},
    {4, 4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 6, 6, 5, 5},
    {4, 4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 6, 6, 6, 6},
    {2, 2, 2, 4, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3},
    {3, 3, 3, 5, 3, 3, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4},
    {4, 4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5},
    {4, 4, 4, 6, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 5},
};

constexpr uint16_t kStart = 0x1000;

// Opcodes that move PC somewhere other than past their own bytes (HCF
// stays on its own).
bool TransfersControl(int opcode) {
  return (opcode >> 4) == 0x2 || opcode == 0x39 || opcode == 0x3B || opcode == 0x3F || opcode == 0x4E ||
         opcode == 0x5E ||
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

TEST(OpcodeMapTest, OpcodesStepOverTheBytesTheListingShows) {
  for (int opcode = 0; opcode < 256; ++opcode) {
    if (TransfersControl(opcode)) continue;
    const int length = 1 + OperandLength(OperandFormOf(static_cast<uint8_t>(opcode)));
    EXPECT_EQ(RunOnce(opcode).after.pc, kStart + length) << "opcode " << std::hex << opcode;
  }
}

TEST(OpcodeMapTest, UndocumentedStoresStoreNothing) {
  for (int opcode : {0x87, 0x8F, 0xC7, 0xCD, 0xCF}) {
    EXPECT_TRUE(RunOnce(opcode).memoryUnchanged) << "opcode " << std::hex << opcode;
  }
}

}  // namespace
}  // namespace korvane

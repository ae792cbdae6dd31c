// Pushes, pulls, subroutine calls and the seven-byte frame shared by SWI,
// interrupts and RTI.
#include <gtest/gtest.h>

#include "cpu/flat_memory.h"
#include "cpu/interrupts.h"

namespace korvane {
namespace {

using test::FlatMemory;

// Checks how calls, pushes, interrupts, WAI and HCF move SP and PC and what they leave in stack
// memory. SP points at the next free byte: a push stores there and then decrements, and a pull
// increments first. A call from 0x5000 with a three-byte JSR thus leaves 0x03 at 0x3000 and 0x50
// at 0x2FFF. The interrupt tests share ExpectFrame for the stacked bytes and TakeIrq1 to raise and
// take a request in one step.
TEST(StackTest, SubroutineCallsPushTheReturnAddressLowByteFirst) {
  struct Call {
    const char* name;
    uint16_t at;
    std::initializer_list<uint8_t> code;
    uint16_t target;
    uint16_t returnAddress;
  };
  const Call calls[] = {
      {"JSR extended", 0x5000, {0xBD, 0x61, 0x23}, 0x6123, 0x5003},
      {"JSR direct", 0x5000, {0x9D, 0x80}, 0x0080, 0x5002},
      {"JSR indexed", 0x5000, {0xAD, 0x10}, 0x2010, 0x5002},
      {"BSR backwards", 0x5000, {0x8D, 0xFE}, 0x5000, 0x5002},
  };
  for (const Call& t : calls) {
    SCOPED_TRACE(t.name);
    FlatMemory f;
    f.Poke(t.at, t.code);
    f.cpu().pc = t.at;
    f.cpu().sp = 0x3000;
    f.cpu().x = 0x2000;
    ExecuteInstruction(f.m());
    EXPECT_EQ(f.cpu().pc, t.target);
    EXPECT_EQ(f.cpu().sp, 0x2FFE);
    EXPECT_EQ(f.Peek(0x3000), t.returnAddress & 0xFF);
    EXPECT_EQ(f.Peek(0x2FFF), t.returnAddress >> 8);
    // This has to wait until the call has run: BSR backwards targets its own address, so RTS
    // overwrites the call's opcode there.
    f.Poke(t.target, {0x39});  // RTS
    ExecuteInstruction(f.m());
    EXPECT_EQ(f.cpu().pc, t.returnAddress);
    EXPECT_EQ(f.cpu().sp, 0x3000);
  }
}

TEST(StackTest, PushesAndPullsWrapAroundTheAddressSpace) {
  FlatMemory f;
  f.Poke(0x1000, {0x32,          // PULA with SP = 0xFFFF reads 0x0000
                  0x3C,          // PSHX at 0x0000 and 0xFFFF
                  0x38,          // PULX
                  0x30, 0x35});  // TSX, TXS
  f.Poke(0x0000, {0x5A});
  f.cpu() = CpuState{0, 0, 0xBEEF, 0xFFFF, 0x1000, 0xC0};
  ExecuteInstruction(f.m());
  EXPECT_EQ(f.cpu().a, 0x5A);
  EXPECT_EQ(f.cpu().sp, 0x0000);
  ExecuteInstruction(f.m());
  EXPECT_EQ(f.Peek(0x0000), 0xEF);
  EXPECT_EQ(f.Peek(0xFFFF), 0xBE);
  EXPECT_EQ(f.cpu().sp, 0xFFFE);
  // Wiping X makes sure the value checked next really came from the stack.
  f.cpu().x = 0;
  ExecuteInstruction(f.m());
  EXPECT_EQ(f.cpu().x, 0xBEEF);
  EXPECT_EQ(f.cpu().sp, 0x0000);
  ExecuteInstruction(f.m());
  EXPECT_EQ(f.cpu().x, 0x0001);  // TSX points X at the last byte pushed
  ExecuteInstruction(f.m());
  // TXS undoes the + 1 of TSX: X = 0x0001 gives SP = 0x0000.
  EXPECT_EQ(f.cpu().sp, 0x0000);
  EXPECT_EQ(f.cpu().cc, 0xC0);
}

// The frame below SP = 0x3000 after stacking A=11 B=22 X=3344 PC=5566 CC.
void ExpectFrame(const FlatMemory& f, uint16_t pc, uint8_t cc) {
  // Index i is the distance below 0x3000, so this is push order: PC, X, A, B and finally CC at
  // 0x2FFA. Words go low byte first.
  const uint8_t expected[7] = {static_cast<uint8_t>(pc), static_cast<uint8_t>(pc >> 8), 0x44, 0x33,
                               0x11, 0x22, cc};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(f.Peek(static_cast<uint16_t>(0x3000 - i)), expected[i]) << i;
}

// IRQ1 raised and taken at once, as at an instruction boundary.
int TakeIrq1(FlatMemory& f) {
  RequestIrq1(f.m());
  return TakeInterrupt(f.m());
}

TEST(StackTest, SwiAndInterruptsStackTheSameFrameAndSetI) {
  for (bool viaSwi : {true, false}) {
    SCOPED_TRACE(viaSwi ? "SWI" : "IRQ1");
    FlatMemory f;
    f.PokeWord(0xFFFA, 0x7000);
    f.PokeWord(0xFFF8, 0x7100);
    f.Poke(0x5565, {0x3F});
    f.cpu() = CpuState{0x11, 0x22, 0x3344, 0x3000, static_cast<uint16_t>(viaSwi ? 0x5565 : 0x5566), 0xC5};
    EXPECT_EQ(viaSwi ? ExecuteInstruction(f.m()) : TakeIrq1(f), 12);
    ExpectFrame(f, 0x5566, 0xC5);
    EXPECT_EQ(f.cpu().sp, 0x3000 - 7);
    EXPECT_EQ(f.cpu().pc, viaSwi ? 0x7000 : 0x7100);
    EXPECT_EQ(f.cpu().cc, 0xD5);
  }
}

TEST(StackTest, RtiRestoresEveryRegisterFromTheFrame) {
  FlatMemory f;
  f.PokeWord(0xFFF8, 0x7100);
  f.Poke(0x7100, {0x3B});
  f.cpu() = CpuState{0x11, 0x22, 0x3344, 0x3000, 0x5566, 0x25};
  TakeIrq1(f);
  // Everything but SP is overwritten, so the values checked below can only come from the frame.
  f.cpu() = CpuState{0, 0, 0, f.cpu().sp, 0x7100, 0xFF};
  EXPECT_EQ(ExecuteInstruction(f.m()), 10);
  EXPECT_EQ(f.cpu().a, 0x11);
  EXPECT_EQ(f.cpu().b, 0x22);
  EXPECT_EQ(f.cpu().x, 0x3344);
  EXPECT_EQ(f.cpu().sp, 0x3000);
  EXPECT_EQ(f.cpu().pc, 0x5566);
  EXPECT_EQ(f.cpu().cc, 0x25);  // all eight bits, including the two spare ones
}

TEST(StackTest, MaskedRequestWaitsUntilIClears) {
  FlatMemory f;
  f.PokeWord(0xFFF8, 0x7100);
  f.cpu() = CpuState{1, 2, 3, 0x3000, 0x5566, 0xD0};
  const auto image = *f.ram;
  EXPECT_EQ(TakeIrq1(f), 0);
  EXPECT_EQ(f.cpu().pc, 0x5566);
  EXPECT_EQ(*f.ram, image);
  EXPECT_TRUE(f.cpu().irq1Pending);
  f.cpu().cc = 0xC0;
  EXPECT_EQ(TakeInterrupt(f.m()), 12);
  EXPECT_EQ(f.cpu().pc, 0x7100);
  EXPECT_FALSE(f.cpu().irq1Pending) << "taking it lowers the request";
  EXPECT_EQ(TakeInterrupt(f.m()), 0);
}

TEST(StackTest, WaiStacksTheFrameAndWaitsForAnInterrupt) {
  FlatMemory f;
  f.PokeWord(0xFFF8, 0x7100);
  f.Poke(0x5565, {0x3E});
  f.cpu() = CpuState{0x11, 0x22, 0x3344, 0x3000, 0x5565, 0xC5};
  EXPECT_EQ(ExecuteInstruction(f.m()), 9);
  ExpectFrame(f, 0x5566, 0xC5);
  EXPECT_EQ(f.cpu().halt, CpuHalt::kWaiting);
  EXPECT_EQ(ExecuteInstruction(f.m()), 0) << "nothing runs while waiting";
  EXPECT_EQ(f.cpu().pc, 0x5566);
  EXPECT_EQ(TakeIrq1(f), kWakeFromWaitCycles);
  EXPECT_EQ(f.cpu().sp, 0x3000 - 7) << "no second frame";
  EXPECT_EQ(f.cpu().pc, 0x7100);
  EXPECT_EQ(f.cpu().cc, 0xD5);
  EXPECT_EQ(f.cpu().halt, CpuHalt::kRunning);
}

TEST(StackTest, HcfLocksUpWithPcOnItsOpcode) {
  for (uint8_t opcode : {0x4E, 0x5E}) {
    FlatMemory f;
    f.PokeWord(0xFFF8, 0x7100);
    f.Poke(0x1000, {opcode});
    f.cpu() = CpuState{1, 2, 3, 0x3000, 0x1000, 0xC0};
    EXPECT_EQ(ExecuteInstruction(f.m()), kIllegalOperation);
    EXPECT_EQ(f.cpu().pc, 0x1000);
    EXPECT_EQ(f.cpu().halt, CpuHalt::kLockedUp);
    EXPECT_EQ(f.m().lastIllegal.opcode, opcode);
    EXPECT_EQ(f.m().lastIllegal.address, 0x1000);
    EXPECT_EQ(TakeIrq1(f), 0) << "no interrupt frees it";
    EXPECT_EQ(ExecuteInstruction(f.m()), 0);
    EXPECT_EQ(f.cpu().pc, 0x1000);
  }
}

}  // namespace
}  // namespace korvane

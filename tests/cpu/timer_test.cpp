// The free-running counter, its compare and overflow events, their
// interrupts and the registers at 0x08..0x0C.
#include <gtest/gtest.h>

#include "cpu/flat_memory.h"

namespace korvane {
namespace {

constexpr uint8_t kOcf = 0x40, kTof = 0x20, kEoci = 0x08, kEtoi = 0x04;
constexpr uint16_t kCompareHandler = 0x7400, kOverflowHandler = 0x7200;

// The handlers are bare addresses with no code behind them. The tests advance the timer without
// executing instructions, so PC stays at the vector taken last, and the stacked frames tell how
// many interrupts came and in what order.
struct TimerFixture : test::FlatMemory {
  TimerFixture() {
    PokeWord(0xFFF4, kCompareHandler);
    PokeWord(0xFFF2, kOverflowHandler);
    ResetTimer(m().timer);
    cpu() = CpuState{0, 0, 0, 0x3000, 0x1000, 0xC0};  // I clear
  }
  int FramesStacked() const { return (0x3000 - machine->cpu.sp) / 7; }
  // Frame 0 is the oldest. PC is pushed first, low byte before high, so it fills the top two bytes
  // of a frame: frame 1 has its base at 0x2FF9 and the high byte at 0x2FF8.
  uint16_t StackedPc(int frame) const {
    const uint16_t base = static_cast<uint16_t>(0x3000 - 7 * frame);
    return static_cast<uint16_t>(Peek(base - 1) << 8 | Peek(base));
  }
};

TEST(TimerTest, AfterResetCompareComesAtSevenCyclesAndOverflowAtEight) {
  TimerFixture f;
  EXPECT_EQ(f.m().timer.counter, 0xFFF8);
  EXPECT_EQ(f.m().timer.compare, 0xFFFF);
  EXPECT_EQ(f.m().timer.tcsr, 0xE0);
  f.m().timer.tcsr = 0x80;  // see the flags rise from clear
  AdvanceTimer(f.m(), 6);
  EXPECT_EQ(f.m().timer.tcsr, 0x80);
  AdvanceTimer(f.m(), 1);
  EXPECT_EQ(f.m().timer.tcsr, 0x80 | kOcf);
  AdvanceTimer(f.m(), 1);
  EXPECT_EQ(f.m().timer.tcsr, 0x80 | kOcf | kTof);
  EXPECT_EQ(f.m().timer.counter, 0x0000);
  EXPECT_EQ(f.FramesStacked(), 0);  // enables clear: no interrupt
}

TEST(TimerTest, CompareInterruptFiresOncePerMatch) {
  TimerFixture f;
  f.m().timer.compare = 0x0010;
  // OCF is still set from the reset, but enabling its interrupt does not raise one; that takes a
  // new match.
  WriteTimerRegister(f.m(), 0x08, kEoci);
  // Eight cycles bring 0xFFF8 round to 0 and 0x0F more stop one short of the compare value. The
  // overflow on the way stacks nothing because ETOI is off.
  AdvanceTimer(f.m(), 8 + 0x0F);
  EXPECT_EQ(f.FramesStacked(), 0);
  AdvanceTimer(f.m(), 1);
  EXPECT_EQ(f.FramesStacked(), 1);
  EXPECT_EQ(f.cpu().pc, kCompareHandler);
  EXPECT_EQ(f.StackedPc(0), 0x1000);
  // The counter now equals the compare value, so the next match is a full turn of 65536 cycles
  // away.
  AdvanceTimer(f.m(), 65535);  // flag never read: still no second request
  EXPECT_EQ(f.FramesStacked(), 1);
  AdvanceTimer(f.m(), 1);
  EXPECT_EQ(f.FramesStacked(), 2);
}

TEST(TimerTest, MatchWhileMaskedSetsTheFlagButNeverInterrupts) {
  TimerFixture f;
  f.cpu().cc = 0xD0;
  WriteTimerRegister(f.m(), 0x08, kEoci);
  AdvanceTimer(f.m(), 7);
  EXPECT_TRUE(f.m().timer.tcsr & kOcf);
  f.cpu().cc = 0xC0;  // CLI afterwards
  // The counter runs from 0xFFFF to 0x0063 here, so it meets no second match that could stack a
  // frame.
  AdvanceTimer(f.m(), 100);
  EXPECT_EQ(f.FramesStacked(), 0);
  EXPECT_EQ(f.cpu().pc, 0x1000);
}

TEST(TimerTest, TwoEventsInOneAdvanceStackTwoFrames) {
  struct Case {
    const char* name;
    uint16_t compare;
    int cycles;
  };
  const Case cases[] = {
      {"compare then overflow, four cycles apart", 0xFFFC, 8},
      {"compare and overflow in the same step", 0x0000, 8},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.name);
    TimerFixture f;
    f.m().timer.compare = t.compare;
    WriteTimerRegister(f.m(), 0x08, kEoci | kEtoi);
    AdvanceTimer(f.m(), t.cycles);
    ASSERT_EQ(f.FramesStacked(), 2);
    EXPECT_EQ(f.StackedPc(0), 0x1000);
    EXPECT_EQ(f.StackedPc(1), kCompareHandler);  // compare is handled first
    EXPECT_EQ(f.cpu().pc, kOverflowHandler);
  }
}

// Jumping from event to event must land exactly where stepping one cycle
// at a time does, interrupts included.
TEST(TimerTest, OneLongAdvanceEqualsSingleSteps) {
  struct Case {
    uint16_t counter, compare;
    uint8_t enables;
    int cycles;
  };
  // The second case starts on its compare value and so matches only after 65536 of its 70000
  // cycles. The third passes two matches and two overflows. The last two straddle a match: 65535
  // cycles from 0x4000 end exactly on 0x3FFF, and 65536 go one past it.
  const Case cases[] = {
      {0xFFF8, 0xFFFF, kEoci | kEtoi, 20},  {0x1234, 0x1234, kEoci, 70000},
      {0x0000, 0x8000, kEoci | kEtoi, 140000}, {0xFFFE, 0x0001, kEtoi, 3},
      {0x4000, 0x3FFF, kEoci, 65535},       {0x4000, 0x3FFF, kEoci, 65536},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << t.counter << " " << t.compare << " " << std::dec << t.cycles);
    TimerFixture bulk, stepped;
    for (TimerFixture* f : {&bulk, &stepped}) {
      f->m().timer.counter = t.counter;
      f->m().timer.compare = t.compare;
      f->m().timer.tcsr = 0x80 | t.enables;
    }
    AdvanceTimer(bulk.m(), t.cycles);
    for (int i = 0; i < t.cycles; ++i) AdvanceTimer(stepped.m(), 1);
    EXPECT_EQ(bulk.m().timer.counter, stepped.m().timer.counter);
    EXPECT_EQ(bulk.m().timer.tcsr, stepped.m().timer.tcsr);
    EXPECT_EQ(bulk.cpu().sp, stepped.cpu().sp);
    EXPECT_EQ(bulk.cpu().pc, stepped.cpu().pc);
  }
}

TEST(TimerTest, RegisterReadsAndWrites) {
  TimerFixture f;
  TimerState& t = f.m().timer;
  t.tcsr = 0xE0;
  EXPECT_EQ(ReadTimerRegister(f.m(), 0x08), 0xE0);
  EXPECT_EQ(ReadTimerRegister(f.m(), 0x08), 0x80);  // the first read cleared OCF and TOF

  t.tcsr = 0xE0;
  WriteTimerRegister(f.m(), 0x08, 0x00);  // writes cannot clear the flags...
  EXPECT_EQ(t.tcsr, 0xE0);
  t.tcsr = 0x80;
  WriteTimerRegister(f.m(), 0x08, 0xFF);  // ...nor set them
  // 0x80 was already there; of the bits written, the low five are kept: 0x80 | 0x1F.
  EXPECT_EQ(t.tcsr, 0x9F);

  t.counter = 0x4321;
  EXPECT_EQ(ReadTimerRegister(f.m(), 0x09), 0x43);
  EXPECT_EQ(ReadTimerRegister(f.m(), 0x0A), 0x21);
  WriteTimerRegister(f.m(), 0x09, 0x12);  // a 16-bit store of 0x1234
  WriteTimerRegister(f.m(), 0x0A, 0x34);
  EXPECT_EQ(t.counter, 0xFFF8);

  WriteTimerRegister(f.m(), 0x0B, 0xAB);
  EXPECT_EQ(t.compare, 0xABFF);
  WriteTimerRegister(f.m(), 0x0C, 0xCD);
  EXPECT_EQ(t.compare, 0xABCD);
  EXPECT_EQ(ReadTimerRegister(f.m(), 0x0B), 0xAB);
  EXPECT_EQ(ReadTimerRegister(f.m(), 0x0C), 0xCD);
}

}  // namespace
}  // namespace korvane

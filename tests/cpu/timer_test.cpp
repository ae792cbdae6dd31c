// The free-running counter, its compare and overflow flags, the requests
// they make and the registers at 0x08..0x0C.
#include <gtest/gtest.h>

#include "cpu/flat_memory.h"
#include "cpu/interrupts.h"

namespace korvane {
namespace {

constexpr uint8_t kOcf = 0x40, kTof = 0x20, kEoci = 0x08, kEtoi = 0x04;
constexpr uint16_t kCompareHandler = 0x7400, kOverflowHandler = 0x7200;

struct TimerFixture : test::FlatMemory {
  TimerFixture() {
    PokeWord(0xFFF4, kCompareHandler);
    PokeWord(0xFFF2, kOverflowHandler);
    ResetTimer(m().timer);
    cpu() = CpuState{0, 0, 0, 0x3000, 0x1000, 0xC0};  // I clear
  }
  uint16_t StackedPc(int frame) const {
    const uint16_t base = static_cast<uint16_t>(0x3000 - 7 * frame);
    return static_cast<uint16_t>(Peek(base - 1) << 8 | Peek(base));
  }
};

TEST(TimerTest, AfterResetCompareComesAtTheCountersTopAndOverflowNext) {
  TimerFixture f;
  EXPECT_EQ(f.m().timer.counter, 0x0000);
  EXPECT_EQ(f.m().timer.compare, 0xFFFF);
  EXPECT_EQ(f.m().timer.tcsr, 0x00);
  AdvanceTimer(f.m(), 0xFFFE);
  EXPECT_EQ(f.m().timer.tcsr, 0x00);
  AdvanceTimer(f.m(), 1);
  EXPECT_EQ(f.m().timer.tcsr, kOcf);
  AdvanceTimer(f.m(), 1);
  EXPECT_EQ(f.m().timer.tcsr, kOcf | kTof);
  EXPECT_EQ(f.m().timer.counter, 0x0000);
  EXPECT_FALSE(InterruptRequested(f.m())) << "enables clear: flags only";
}

// A flag with its enable is a request until TCSR is read; two at once are
// taken compare first, the overflow when the handler's RTI clears I.
TEST(TimerTest, FlagsWithTheirEnablesAreRequests) {
  TimerFixture f;
  f.m().timer.counter = 0xFFF0;
  f.m().timer.compare = 0xFFFC;
  WriteTimerRegister(f.m(), 0x08, kEoci | kEtoi);
  AdvanceTimer(f.m(), 0x0B);
  EXPECT_FALSE(InterruptRequested(f.m()));
  AdvanceTimer(f.m(), 0x05);
  EXPECT_EQ(f.m().timer.tcsr & (kOcf | kTof), kOcf | kTof);
  EXPECT_EQ(TakeInterrupt(f.m()), kInterruptEntryCycles);
  EXPECT_EQ(f.cpu().pc, kCompareHandler);
  EXPECT_EQ(f.StackedPc(0), 0x1000);
  EXPECT_EQ(TakeInterrupt(f.m()), 0) << "I is set now";
  f.cpu().cc = 0xC0;
  WriteTimerRegister(f.m(), 0x08, kEtoi);  // the compare's enable off: only the overflow is left
  EXPECT_EQ(TakeInterrupt(f.m()), kInterruptEntryCycles);
  EXPECT_EQ(f.cpu().pc, kOverflowHandler);
  ReadTimerRegister(f.m(), 0x08);
  EXPECT_FALSE(InterruptRequested(f.m())) << "reading TCSR lowers both";
}

// Jumping from event to event must land exactly where stepping one cycle
// at a time does.
TEST(TimerTest, OneLongAdvanceEqualsSingleSteps) {
  struct Case {
    uint16_t counter, compare;
    uint8_t enables;
    int cycles;
  };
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

// The 6803's interrupt rules run as small programs on an MC-10: requests
// are levels that wait while I is set, WAI stacks at once and waits, HCF
// locks the processor up until a reset.
#include "core_fixture.h"
#include "cpu/interrupts.h"

namespace korvane::test {
namespace {

constexpr uint16_t kProgram = 0x4300;
constexpr uint16_t kClearingHandler = 0x4400;  // counts at 0x4500, reads TCSR (clears OCF)
constexpr uint16_t kLevelHandler = 0x4410;     // counts at 0x4501, leaves OCF set
constexpr uint16_t kSwiHandler = 0x4420;       // waits with I set, notes 0x4500, RTI
constexpr uint16_t kStack = 0x4F00;

// LDS #$4F00; compare at 0x0040 with its interrupt enabled (the counter
// starts at 0 at reset, so it matches about 50 cycles after this).
#define PROLOGUE 0x8E, 0x4F, 0x00, 0xCC, 0x00, 0x40, 0xDD, 0x0B, 0x86, 0x08, 0x97, 0x08
// About 400 cycles: LDX #$40; DEX; BNE *-1.
#define WAIT_LOOP 0xCE, 0x00, 0x40, 0x09, 0x26, 0xFD
// What the handler has counted so far, kept at 0x4510.
#define NOTE_COUNT 0xB6, 0x45, 0x00, 0xB7, 0x45, 0x10

struct InterruptCase {
  const char* name;
  std::vector<uint8_t> program;  // at 0x4300
  uint16_t compareVector;
  uint16_t counter;
  int minEntries, maxEntries;
  int noted;       // 0x4510 at the end (the count before I cleared)
  int pcOffset;    // where PC ends, from 0x4300; -1: anywhere in the handler
  uint16_t sp;     // unchecked with pcOffset -1
  CpuHalt halt;
};

// A case that only runs a program under a compare handler.
InterruptCase ProgramOnly(std::vector<uint8_t> program, uint16_t compareVector) {
  InterruptCase c{};
  c.name = "";
  c.program = std::move(program);
  c.compareVector = compareVector;
  return c;
}

class InterruptTest : public CoreTest {
 protected:
  std::unique_ptr<Machine> Mc10Running(const InterruptCase& c) {
    std::vector<uint8_t> image = HighImage({}, 0x4430);  // IRQ1 and the rest: RTI
    auto vector = [&image](uint16_t at, uint16_t target) {
      image[at - 0xE000] = static_cast<uint8_t>(target >> 8);
      image[at - 0xE000 + 1] = static_cast<uint8_t>(target);
    };
    vector(0xFFF4, c.compareVector);
    vector(0xFFFA, kSwiHandler);
    vector(0xFFFE, 0xE000);
    image[0] = 0x20;  // BRA * at the reset address
    image[1] = 0xFE;
    WriteFile("rom/mc10.rom", image);
    auto m = Reset(0);
    Place(*m, kClearingHandler, {0x7C, 0x45, 0x00, 0x96, 0x08, 0x3B});
    Place(*m, kLevelHandler, {0x7C, 0x45, 0x01, 0x3B});
    Place(*m, kSwiHandler, {WAIT_LOOP, NOTE_COUNT, 0x3B});
    Place(*m, 0x4430, {0x3B});
    Place(*m, 0x4500, std::vector<uint8_t>(0x11, 0));  // the counters
    Place(*m, kProgram, c.program);
    m->cpu.pc = kProgram;
    return m;
  }
};

TEST_F(InterruptTest, RequestsAreLevelsTakenWhenIClears) {
  const InterruptCase cases[] = {
      {"a compare while I is set waits for CLI",
       {0x0F, PROLOGUE, WAIT_LOOP, NOTE_COUNT, 0x0E, 0x20, 0xFE},
       kClearingHandler, 0x4500, 1, 1, 0, 26, kStack, CpuHalt::kRunning},
      {"TAP clearing I lets it in",
       {0x0F, PROLOGUE, WAIT_LOOP, NOTE_COUNT, 0x86, 0xC0, 0x06, 0x20, 0xFE},
       kClearingHandler, 0x4500, 1, 1, 0, 28, kStack, CpuHalt::kRunning},
      {"RTI restoring I clear lets in what came during SWI",
       {0x0E, PROLOGUE, 0x3F, 0x20, 0xFE},
       kClearingHandler, 0x4500, 1, 1, 0, 14, kStack, CpuHalt::kRunning},
      {"a flag left set enters again after each RTI",
       {PROLOGUE, 0x0E, 0x20, 0xFE},
       kLevelHandler, 0x4501, 10, 255, 0, -1, 0, CpuHalt::kRunning},
      {"WAI stacks once; the interrupt only jumps",
       {PROLOGUE, 0x0E, 0x3E, 0x20, 0xFE},
       kClearingHandler, 0x4500, 1, 1, 0, 14, kStack, CpuHalt::kRunning},
      {"WAI with I set sleeps through the request",
       {0x0F, PROLOGUE, 0x3E, 0x7C, 0x45, 0x02, 0x20, 0xFE},
       kClearingHandler, 0x4500, 0, 0, 0, 14, kStack - 7, CpuHalt::kWaiting},
      {"HCF locks up with PC on it; no interrupt frees it",
       {PROLOGUE, 0x0E, 0x4E, 0x20, 0xFE},
       kClearingHandler, 0x4500, 0, 0, 0, 13, kStack, CpuHalt::kLockedUp},
  };
  for (const InterruptCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = Mc10Running(c);
    RunCycles(*m, 1500);
    const int entries = m->memory.ram[c.counter];
    EXPECT_GE(entries, c.minEntries);
    EXPECT_LE(entries, c.maxEntries);
    EXPECT_EQ(m->memory.ram[0x4510], c.noted) << "taken before I was cleared";
    if (c.pcOffset >= 0) {
      EXPECT_EQ(m->cpu.pc, kProgram + c.pcOffset);
      EXPECT_EQ(m->cpu.sp, c.sp);
    }
    EXPECT_EQ(m->cpu.halt, c.halt);
    EXPECT_EQ(m->memory.ram[0x4502], 0) << "nothing after a WAI that never wakes";
    EXPECT_GE(m->scheduler.totalCycles, 1500u) << "a halted processor still lets the whole budget pass";
  }
}

// The waiting processor wakes exactly when the compare matches: the rest
// of the time passes with no instruction run.
TEST_F(InterruptTest, WaitEndsAtTheCompareMatch) {
  auto m = Mc10Running(ProgramOnly({PROLOGUE, 0x0E, 0x3E, 0x20, 0xFE}, kClearingHandler));
  RunCycles(*m, 30);  // the prologue, CLI and WAI: 25 cycles
  ASSERT_EQ(m->cpu.halt, CpuHalt::kWaiting);
  const uint64_t instructions = m->scheduler.totalInstructions;
  while (m->cpu.halt == CpuHalt::kWaiting && m->scheduler.totalCycles < 1000) RunCycles(*m, 1);
  EXPECT_EQ(m->scheduler.totalInstructions, instructions) << "no instruction while waiting";
  EXPECT_EQ(m->cpu.pc, kClearingHandler);
  EXPECT_EQ(m->timer.counter, 0x40 + kWakeFromWaitCycles);
  EXPECT_TRUE(m->cpu.cc & kFlagI);
}

TEST_F(InterruptTest, LockUpLastsUntilReset) {
  auto m = Mc10Running(ProgramOnly({0x4E}, kClearingHandler));
  m->settings.stopOnInvalidOpcode = true;
  RunCycles(*m, 100);
  EXPECT_TRUE(IsPaused(*m));
  EXPECT_EQ(host.warnings, std::vector<int>{kMessageIllegalOpcode});
  EXPECT_EQ(m->lastIllegal.address, kProgram);
  EXPECT_EQ(m->lastIllegal.opcode, 0x4E);
  SetPaused(*m, false);
  m->cpu.irq1Pending = true;
  m->cpu.cc = 0xC0;
  RunCycles(*m, 100);
  EXPECT_EQ(m->cpu.pc, kProgram) << "not even IRQ1 frees it";
  ProcessorReset(*m);
  EXPECT_EQ(m->cpu.halt, CpuHalt::kRunning);
  EXPECT_EQ(m->cpu.pc, 0xE000);
}

}  // namespace
}  // namespace korvane::test

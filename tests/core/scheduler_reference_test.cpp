// RunCycles defers time: eventless instructions only count, and the timer,
// the busy count and the accumulators catch up in sums. Here it races a
// plain one-step-at-a-time scheduler, written out from the per-instruction
// sequence, on programs that lean on everything such deferral could get
// wrong: timer registers read and written mid-run, interrupt frames stacked
// over the timer registers, EF9345 status polling, WAI, HCF's lock-up, and
// budgets from 1 cycle to many events long.
#include <cstring>
#include <sstream>

#include "core_fixture.h"
#include "cpu/interrupts.h"

namespace korvane::test {
namespace {

// The time after an instruction, the timer one cycle at a time.
void ReferencePassTime(Machine& m, int n) {
  SchedulerState& s = m.scheduler;
  s.totalCycles += static_cast<uint64_t>(n);
  if (m.memory.ef9345Video) {
    m.ef9345.busyCount -= 4 * n;
    if (m.ef9345.busyCount < kEf9345BusyFloor) m.ef9345.busyCount = kEf9345BusyFloor;
  }
  s.periodicAccumulator += n;
  if (s.periodicAccumulator > 20000) {
    s.periodicAccumulator -= 20000;
    if (m.memory.ef9345Video) RequestIrq1(m);
  }
  for (int i = 0; i < n; ++i) AdvanceTimer(m, 1);
  s.blinkAccumulator += n;
  if (s.blinkAccumulator > 500000) {
    s.blinkAccumulator -= 500000;
    s.blinkPhase ^= 1;
  }
  s.rowAccumulator += n;
  if (s.rowAccumulator > s.cyclesPerRow) FinishRow(m);
}

// Every step after every instruction, and the interrupt check after each;
// a processor waiting or locked up lets time pass a cycle at a time. The
// stop-on-invalid setting stays off in these machines.
void ReferenceRunCycles(Machine& m, int budget) {
  SchedulerState& s = m.scheduler;
  int used = 0;
  while (used < budget) {
    int n = 1;
    if (m.cpu.halt == CpuHalt::kRunning) {
      const uint16_t pc = m.cpu.pc;
      for (int i = 0; i < s.activeTrapCount; ++i) {
        if (s.activeTraps[i].pc != pc) continue;
        s.activeTraps[i].handler(m, s.activeTraps[i].resume, s.activeTraps[i].secondResume);
        break;
      }
      n = ExecuteInstruction(m);
      if (n == kIllegalOperation) continue;  // locked up: the rest of the budget idles
      ++s.totalInstructions;
    }
    used += n;
    ReferencePassTime(m, n);
    const int entry = TakeInterrupt(m);
    used += entry;
    ReferencePassTime(m, entry);
  }
}

// The first observable difference between the two machines, or "".
std::string FirstDifference(const Machine& a, const Machine& b) {
  std::ostringstream out;
  auto check = [&out](const char* name, long long x, long long y) {
    if (x != y && out.tellp() == 0) out << name << ": " << x << " instead of " << y;
  };
  check("PC", a.cpu.pc, b.cpu.pc);
  check("A", a.cpu.a, b.cpu.a);
  check("B", a.cpu.b, b.cpu.b);
  check("X", a.cpu.x, b.cpu.x);
  check("SP", a.cpu.sp, b.cpu.sp);
  check("CC", a.cpu.cc, b.cpu.cc);
  check("counter", a.timer.counter, b.timer.counter);
  check("compare", a.timer.compare, b.timer.compare);
  check("TCSR", a.timer.tcsr, b.timer.tcsr);
  check("busy count", a.ef9345.busyCount, b.ef9345.busyCount);
  check("EF9345 status", a.ef9345.status, b.ef9345.status);
  const SchedulerState& s = a.scheduler;
  const SchedulerState& r = b.scheduler;
  check("periodic", s.periodicAccumulator, r.periodicAccumulator);
  check("blink", s.blinkAccumulator, r.blinkAccumulator);
  check("blink phase", s.blinkPhase, r.blinkPhase);
  check("row accumulator", s.rowAccumulator, r.rowAccumulator);
  check("row", s.row, r.row);
  check("row length", s.cyclesPerRow, r.cyclesPerRow);
  check("frame", s.frameCycles, r.frameCycles);
  check("frames", static_cast<long long>(s.framesPresented), static_cast<long long>(r.framesPresented));
  check("cycles", static_cast<long long>(s.totalCycles), static_cast<long long>(r.totalCycles));
  check("instructions", static_cast<long long>(s.totalInstructions),
        static_cast<long long>(r.totalInstructions));
  check("illegal at", a.lastIllegal.address, b.lastIllegal.address);
  if (out.tellp() == 0 && a.memory.ram != b.memory.ram) out << "RAM";
  return out.str();
}

struct RaceCase {
  const char* name;
  int type;
  std::vector<uint8_t> program;  // at 0x4300
  uint16_t onCompare, onOverflow, onIrq1;
};

// Both interrupts enabled; the loop logs the counter and TCSR as it goes.
std::vector<uint8_t> TimerLogger(bool withUndefinedOpcode) {
  std::vector<uint8_t> program = {
      0x8E, 0x4F, 0xF0,  // 4300 LDS  #$4FF0
      0xCC, 0x01, 0x00,  // 4303 LDD  #$0100
      0xDD, 0x0B,        // 4306 STD  $0B
      0x86, 0x0C,        // 4308 LDAA #$0C     EOCI, ETOI
      0x97, 0x08,        // 430A STAA $08
      0x0E,              // 430C CLI
      0xCE, 0x45, 0x00,  // 430D LDX  #$4500
      0xDC, 0x09,        // 4310 LDD  $09
      0xED, 0x00,        // 4312 STD  0,X
      0x96, 0x08,        // 4314 LDAA $08
      0xA7, 0x02,        // 4316 STAA 2,X
      0x08, 0x08, 0x08,  // 4318 INX x3
      0x8C, 0x48, 0x00,  // 431B CPX  #$4800
      0x26, 0xF0,        // 431E BNE  $4310
  };
  const std::vector<uint8_t> tail = withUndefinedOpcode
                                        ? std::vector<uint8_t>{0x42, 0x20, 0xEA}  // 4320 NGCA, BRA $430D
                                        : std::vector<uint8_t>{0x20, 0xEB};       // 4320 BRA $430D
  for (uint8_t byte : tail) program.push_back(byte);
  return program;
}

// SP just above the timer registers: every interrupt frame lands on the
// compare value and presets the counter.
const std::vector<uint8_t> kStackOverTimer = {
    0x8E, 0x00, 0x0F,  // 4300 LDS  #$000F
    0x86, 0x08,        // 4303 LDAA #$08     EOCI
    0x97, 0x08,        // 4305 STAA $08
    0x0E,              // 4307 CLI
    0x4C,              // 4308 INCA
    0x36,              // 4309 PSHA          onto 0x000F
    0x32,              // 430A PULA
    0xDC, 0x09,        // 430B LDD  $09
    0xDD, 0x40,        // 430D STD  $40
    0x20, 0xF7,        // 430F BRA  $4308
};

// Waits for each compare or overflow interrupt, then counts.
const std::vector<uint8_t> kWaitLoop = {
    0x8E, 0x4F, 0xF0,  // 4300 LDS  #$4FF0
    0xCC, 0x01, 0x00,  // 4303 LDD  #$0100
    0xDD, 0x0B,        // 4306 STD  $0B
    0x86, 0x0C,        // 4308 LDAA #$0C     EOCI, ETOI
    0x97, 0x08,        // 430A STAA $08
    0x0E,              // 430C CLI
    0x3E,              // 430D WAI
    0x7C, 0x44, 0x10,  // 430E INC  $4410
    0x20, 0xFA,        // 4311 BRA  $430D
};

// Alternates a short command and a long move, logging the status until the
// busy bit drops.
const std::vector<uint8_t> kEf9345Poller = {
    0x8E, 0x4F, 0xF0,  // 4300 LDS  #$4FF0
    0xCE, 0x45, 0x00,  // 4303 LDX  #$4500
    0xC6, 0x01,        // 4306 LDAB #$01     KRF with increment
    0x86, 0x41,        // 4308 LDAA #$41
    0xB7, 0xBF, 0x21,  // 430A STAA $BF21
    0xF7, 0xBF, 0x28,  // 430D STAB $BF28    command, executed
    0xC8, 0xD7,        // 4310 EORB #$D7     0x01 <-> 0xD6 (a move)
    0xB6, 0xBF, 0x20,  // 4312 LDAA $BF20    status
    0xA7, 0x00,        // 4315 STAA 0,X
    0x08,              // 4317 INX
    0x8C, 0x48, 0x00,  // 4318 CPX  #$4800
    0x27, 0xE3,        // 431B BEQ  $4300
    0x4D,              // 431D TSTA
    0x2B, 0xF2,        // 431E BMI  $4312
    0x20, 0xE6,        // 4320 BRA  $4308
};

class SchedulerReferenceTest : public CoreTest {
 protected:
  // Interrupt handlers in the test's own top 8 KB of ROM.
  static std::vector<Code> Handlers() {
    return {
        {0xE0F0, {0x96, 0x08,            // LDAA $08     compare handler: reading
                  0x7E, 0xE1, 0x00}},    // JMP  $E100   TCSR lowers the request
        {0xE100, {0xDC, 0x0B,            // LDD  $0B
                  0xC3, 0x01, 0x23,      // ADDD #$0123  next match 291 cycles on
                  0xDD, 0x0B,            // STD  $0B
                  0x7C, 0x44, 0x00,      // INC  $4400
                  0x3B}},                // RTI
        {0xE110, {0x96, 0x08,            // LDAA $08     overflow handler
                  0x7C, 0x44, 0x01,      // INC  $4401
                  0x3B}},                // RTI
        {0xE120, {0x7C, 0x44, 0x02,      // INC  $4402   periodic handler:
                  0x97, 0x09,            // STAA $09     presets the counter
                  0x3B}},                // RTI
        {0xE130, {0x96, 0x08,            // LDAA $08     handler of the stack
                  0x97, 0x42,            // STAA $42     over the timer
                  0x7C, 0x44, 0x00,      // INC  $4400
                  0x8E, 0x00, 0x0F,      // LDS  #$000F
                  0x0E,                  // CLI
                  0x7E, 0x43, 0x08}},    // JMP  $4308
    };
  }

  std::unique_ptr<Machine> Prepare(const RaceCase& c, RecordingHost& ownHost) {
    auto m = Reset(c.type);
    m->host = &ownHost;
    roms_.push_back(std::make_unique<std::vector<uint8_t>>(HighImage(Handlers(), 0xE000)));
    std::vector<uint8_t>& rom = *roms_.back();
    const std::pair<uint16_t, uint16_t> vectors[] = {
        {0xFFF4, c.onCompare}, {0xFFF2, c.onOverflow}, {0xFFF8, c.onIrq1}};
    for (const auto& [vector, target] : vectors) {
      rom[vector - 0xE000] = static_cast<uint8_t>(target >> 8);
      rom[vector - 0xE000 + 1] = static_cast<uint8_t>(target);
    }
    for (int page = 0xE0; page <= 0xFF; ++page) m->memory.readPage[page] = rom.data() + (page - 0xE0) * 256;
    Place(*m, 0x4300, c.program);
    m->cpu.pc = 0x4300;
    return m;
  }

  std::vector<std::unique_ptr<std::vector<uint8_t>>> roms_;  // one per machine, kept as long as it runs
};

TEST_F(SchedulerReferenceTest, DeferredTimeMatchesTheOneStepSequence) {
  const RaceCase cases[] = {
      {"timer logger", 0, TimerLogger(false), 0xE0F0, 0xE110, 0xE120},
      {"timer logger with undocumented opcodes", 0, TimerLogger(true), 0xE0F0, 0xE110, 0xE120},
      {"timer logger on an EF9345 disk machine", 11, TimerLogger(false), 0xE0F0, 0xE110, 0xE120},
      {"frames stacked over the timer", 0, kStackOverTimer, 0xE130, 0xE130, 0xE130},
      {"EF9345 status polling", 3, kEf9345Poller, 0xE0F0, 0xE110, 0xE120},
      {"EF9345 polling at 2500 kHz", 2, kEf9345Poller, 0xE0F0, 0xE110, 0xE120},
      {"waiting for each interrupt", 0, kWaitLoop, 0xE0F0, 0xE110, 0xE120},
  };
  for (const RaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingHost fastHost, referenceHost;
    auto fast = Prepare(c, fastHost);
    auto reference = Prepare(c, referenceHost);
    if (c.type == 2) fast->settings.frequencyKhz = reference->settings.frequencyKhz = 2500;

    // Mostly audio-sample budgets, now and then a single step or a long run.
    uint32_t seed = 12345;
    for (int call = 0; call < 8000; ++call) {
      seed = seed * 1103515245u + 12345u;
      const int pick = static_cast<int>(seed >> 16);
      const int budget = pick % 50 == 0 ? 1 + pick % 30000 : pick % 10 == 0 ? 1 : 1 + pick % 60;
      RunCycles(*fast, budget);
      ReferenceRunCycles(*reference, budget);
      const std::string difference = FirstDifference(*fast, *reference);
      ASSERT_EQ(difference, "") << "after call " << call << " (budget " << budget << ")";
    }
    EXPECT_EQ(fastHost.framesPresented, referenceHost.framesPresented);
    EXPECT_TRUE(fast->frame.pixels == reference->frame.pixels) << "rows drawn at other times";
    EXPECT_GT(fast->scheduler.framesPresented, 2u) << "the race ran long enough to see frames";
    if (c.program != kEf9345Poller) {
      EXPECT_GT(fast->memory.ram[0x4400], 0) << "compare interrupts were taken";
    }
  }
}

// Random bytes as code: every opcode, undocumented ones included, at every
// offset of a page, jumping anywhere (into ROM, I/O, the direct page, page
// ends), stacking wherever SP points and writing the timer and the video
// chip at random. The scheduler's fast in-page steps and its out-of-line
// ones must leave exactly what the one-step reference leaves.
TEST_F(SchedulerReferenceTest, RandomCodeMatchesTheOneStepSequence) {
  for (int type : {0, 10}) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(::testing::Message() << "type " << type << ", seed " << seed);
      uint32_t random = seed * 2654435761u;
      auto next = [&random] {
        random = random * 1103515245u + 12345u;
        return random >> 16;
      };
      RaceCase c{"random code", type, std::vector<uint8_t>(0x5000 - 0x4300), 0xE0F0, 0xE110, 0xE120};
      for (uint8_t& byte : c.program) byte = static_cast<uint8_t>(next());
      RecordingHost fastHost, referenceHost;
      auto fast = Prepare(c, fastHost);
      auto reference = Prepare(c, referenceHost);
      for (int call = 0; call < 400; ++call) {
        const int budget = 1 + static_cast<int>(next() % 200);
        RunCycles(*fast, budget);
        ReferenceRunCycles(*reference, budget);
        ASSERT_EQ(FirstDifference(*fast, *reference), "") << "after call " << call;
      }
    }
  }
}

}  // namespace
}  // namespace korvane::test

#include "core_fixture.h"
#include "cpu/interrupts.h"

#include <algorithm>
#include <array>

namespace korvane::test {
namespace {

constexpr uint16_t kRamProgram = 0x4300;

class SchedulerTest : public CoreTest {
 protected:
  // An MC-10 whose BASIC image is the test's: `code` in ROM, resetting to
  // 0xE000 into BRA * unless the code says otherwise.
  std::unique_ptr<Machine> Mc10With(std::vector<Code> code, uint16_t vectors = 0xE000, int type = 0,
                                    int frequencyKhz = 0) {
    code.insert(code.begin(), Code{0xE000, kBranchToSelf});
    code.push_back(Code{0xFFFE, {0xE0, 0x00}});
    WriteFile(type >= 8 ? "rom/mc10-disk-basic.rom" : "rom/mc10.rom", HighImage(code, vectors));
    return Reset(type, false, frequencyKhz);
  }
  // Any configuration, PC moved to a program in RAM.
  std::unique_ptr<Machine> RunningFromRam(int type, const std::vector<uint8_t>& program,
                                          int frequencyKhz = 0) {
    auto m = Reset(type, false, frequencyKhz);
    Place(*m, kRamProgram, program);
    m->cpu.pc = kRamProgram;
    return m;
  }
};

TEST_F(SchedulerTest, BudgetsRunWholeInstructions) {
  auto m = RunningFromRam(0, {kNop, kNop, 0x20, 0xFE});
  RunCycles(*m, 0);
  RunCycles(*m, -5);
  EXPECT_EQ(m->cpu.pc, kRamProgram);
  EXPECT_EQ(m->scheduler.totalInstructions, 0u);

  RunCycles(*m, 1);
  EXPECT_EQ(m->cpu.pc, kRamProgram + 1) << "a budget of 1 runs exactly one instruction";
  EXPECT_EQ(m->scheduler.totalCycles, 2u);

  RunCycles(*m, 45);  // NOP then 15 BRA *: 47 cycles, the surplus is not carried over
  EXPECT_EQ(m->scheduler.totalCycles, 49u);
  RunCycles(*m, 45);  // 15 BRA *: exactly the budget
  EXPECT_EQ(m->scheduler.totalCycles, 94u);
}

// The loop reads an instruction straight from its page unless its bytes
// may reach the next page; either way the same instruction runs. The next
// page is mapped to bytes of its own, so reading on past the end of the
// first one would find the wrong operands.
TEST_F(SchedulerTest, InstructionsRunTheSameAtEveryOffsetOfAPage) {
  const std::vector<uint8_t> program = {0xCE, 0x12, 0x34,  // LDX #$1234  3 cycles
                                        0xC6, 0x77,        // LDAB #$77   2
                                        0x20, 0xFE};       // BRA *
  for (int offset = 0xF9; offset <= 0xFF; ++offset) {
    SCOPED_TRACE(::testing::Message() << "offset " << offset);
    const uint16_t start = static_cast<uint16_t>(0x4200 + offset);
    auto m = Reset(0);
    std::array<uint8_t, 256> nextPage{};
    std::fill_n(m->memory.ram.begin() + 0x4300, 256, 0x86);  // never to be read
    m->memory.readPage[0x43] = nextPage.data();
    for (size_t i = 0; i < program.size(); ++i) {
      const int address = start + static_cast<int>(i);
      (address < 0x4300 ? m->memory.ram[address] : nextPage[address - 0x4300]) = program[i];
    }
    m->cpu.pc = start;
    RunCycles(*m, 5);
    EXPECT_EQ(m->cpu.x, 0x1234);
    EXPECT_EQ(m->cpu.b, 0x77);
    EXPECT_EQ(m->cpu.pc, start + 5);
    RunCycles(*m, 30);
    EXPECT_EQ(m->cpu.pc, start + 5) << "the branch lands on itself";
  }
}

// Inside a call the loop keeps N and Z as the result that set them; one
// instruction at a time they go through CC after every step. Both must
// give the same CC (TPA) and the same branch decisions after every kind of
// instruction that sets them, including those that set only some of them.
TEST_F(SchedulerTest, FlagsKeptInsideACallMatchStepByStep) {
  const std::vector<std::vector<uint8_t>> setters = {
      {0x86, 0x80}, {0x86, 0x00}, {0x08}, {0x09}, {0x8C, 0x80, 0x00}, {0x8B, 0x7F}, {0x80, 0x90},
      {0xC1, 0x01}, {0x06}, {0x4D}, {0x5F}, {0x53}, {0x4C}, {0x5A}, {0x40}, {0x48}, {0x56},
      {0x04}, {0x05}, {0x3D}, {0x19}, {0xC3, 0x80, 0x01}, {0x83, 0x00, 0x01}, {0xCC, 0x00, 0x00},
      {0x16}, {0x11}, {0x1B}, {0x85, 0x80}, {0x88, 0xFF}, {0x6D, 0x00}, {0x0B}, {0x0C}};
  const uint8_t branches[] = {0x27, 0x2B, 0x2D, 0x23, 0x2E, 0x22, 0x2C};  // BEQ BMI BLT BLS BGT BHI BGE
  std::vector<uint8_t> program = {0xCE, 0x4F, 0x00};  // LDX #$4F00: where the evidence goes
  for (const auto& setter : setters) {
    program.insert(program.end(), setter.begin(), setter.end());
    program.insert(program.end(), {0x07, 0xA7, 0x00, 0x08});  // TPA, STAA 0,X, INX
    for (uint8_t branch : branches) {
      program.insert(program.end(), setter.begin(), setter.end());
      program.insert(program.end(), {branch, 0x02, 0x6C, 0x00});  // Bcc +2, INC 0,X
    }
    program.push_back(0x08);  // INX
  }
  const uint16_t end = static_cast<uint16_t>(kRamProgram + program.size());
  program.insert(program.end(), {0x20, 0xFE});

  auto stepped = RunningFromRam(0, program);
  auto scheduled = RunningFromRam(0, program);
  for (Machine* m : {stepped.get(), scheduled.get()}) m->cpu.a = 0x5A, m->cpu.b = 0xC3, m->cpu.cc = 0xD0;
  while (stepped->cpu.pc != end) ASSERT_NE(ExecuteInstruction(*stepped), kIllegalOperation);
  RunCycles(*scheduled, 20000);
  EXPECT_EQ(scheduled->cpu.pc, end);
  EXPECT_EQ(scheduled->cpu.cc, stepped->cpu.cc);
  EXPECT_EQ(scheduled->cpu.a, stepped->cpu.a);
  EXPECT_EQ(scheduled->cpu.b, stepped->cpu.b);
  for (int address = 0x4F00; address < 0x5000; ++address) {
    ASSERT_EQ(scheduled->memory.ram[address], stepped->memory.ram[address]) << "at " << address;
  }
}

// The scheduler serves the keyboard ports and the direct page's RAM itself
// instead of through the memory map's slow path: on every kind of
// configuration, with the RAM control byte both ways, a program must see
// the same bytes as one run instruction by instruction through the map,
// down to a direct-mode word at 0xFF whose second byte is in page 1.
TEST_F(SchedulerTest, InlinePortsAndDirectPageMatchTheMemoryMap) {
  std::vector<uint8_t> program = {0xCE, 0x4F, 0x00};  // LDX #$4F00: what was read goes there
  for (uint8_t ramControl : {0x00, 0x40}) {
    program.insert(program.end(), {0x86, ramControl, 0x97, 0x14});  // LDAA #control, STAA $14
    for (uint8_t address : {0x02, 0x1F, 0x20, 0x7F, 0x80, 0xFF}) {
      program.insert(program.end(), {0x86, static_cast<uint8_t>(address ^ 0xA5), 0x97, address,  // LDAA, STAA dir
                                     0xD6, address, 0xE7, 0x00, 0x08});  // LDAB dir, STAB 0,X, INX
    }
    program.insert(program.end(), {0x86, 0xFE, 0x97, 0x02, 0xB6, 0xBF, 0xFF,  // strobe column 0, read rows
                                   0xA7, 0x00, 0x08});                        // STAA 0,X, INX
    program.insert(program.end(), {0xCC, 0x12, 0x34, 0xDD, 0xFF,  // LDD #$1234, STD $FF: ends at 0x0100
                                   0xDC, 0xFF, 0xED, 0x00,        // LDD $FF, STD 0,X
                                   0x08, 0x08});                  // INX, INX
  }
  const uint16_t end = static_cast<uint16_t>(kRamProgram + program.size());
  program.insert(program.end(), {0x20, 0xFE});

  for (int type : {0, 3, 8, 10}) {
    SCOPED_TRACE(::testing::Message() << "type " << type);
    auto stepped = RunningFromRam(type, program);
    auto scheduled = RunningFromRam(type, program);
    for (Machine* m : {stepped.get(), scheduled.get()}) SetMachineKey(*m, 2 * 8 + 0, true);  // row 2, column 0
    while (stepped->cpu.pc != end) ASSERT_NE(ExecuteInstruction(*stepped), kIllegalOperation);
    RunCycles(*scheduled, 2000);
    ASSERT_EQ(scheduled->cpu.pc, end);
    for (int address = 0; address < 0x100; ++address) {
      if (address >= 0x08 && address <= 0x0C) continue;  // the timer: only one of the two ran time
      ASSERT_EQ(ReadMemory(*scheduled, static_cast<uint16_t>(address)),
                ReadMemory(*stepped, static_cast<uint16_t>(address))) << "at " << address;
    }
    for (int address = 0x4F00; address < 0x4F20; ++address) {
      ASSERT_EQ(scheduled->memory.ram[address], stepped->memory.ram[address]) << "at " << address;
    }
    EXPECT_NE(scheduled->memory.ram[0x4F06], 0xFF) << "the pressed key shows in the rows read";
  }
}

// Page 0 has no page-table entry (the on-chip registers live there), yet a
// program may run from its RAM: such instructions take the step that
// fetches through the bus.
TEST_F(SchedulerTest, CodeRunsFromTheDirectPage) {
  auto m = Reset(0);
  Place(*m, 0x0080, {0x86, 0x42,    // LDAA #$42
                     0x97, 0x90,    // STAA $90
                     0x20, 0xFE});  // BRA *
  m->cpu.pc = 0x0080;
  RunCycles(*m, 100);
  EXPECT_EQ(m->cpu.a, 0x42);
  EXPECT_EQ(m->memory.ram[0x90], 0x42);
  EXPECT_EQ(m->cpu.pc, 0x0084);
}

TEST_F(SchedulerTest, LockUpEndsTheCallOnlyWhenTheSettingsStopOnIt) {
  for (bool stop : {false, true}) {
    SCOPED_TRACE(::testing::Message() << "stop on invalid " << stop);
    host.warnings.clear();
    auto m = RunningFromRam(0, {kNop, kLockUpOpcode, kNop, 0x20, 0xFE});
    m->settings.stopOnInvalidOpcode = stop;
    RunCycles(*m, 1000);
    EXPECT_EQ(m->cpu.pc, kRamProgram + 1) << "PC stays on the opcode";
    EXPECT_EQ(m->scheduler.totalCycles, stop ? 2u : 1000u) << "idle to the budget's end unless stopped";
    EXPECT_EQ(m->scheduler.totalInstructions, 1u);
    EXPECT_EQ(IsPaused(*m), stop);
    EXPECT_EQ(host.warnings, stop ? std::vector<int>{35} : std::vector<int>{});
    RunCycles(*m, 10);
    EXPECT_EQ(m->cpu.pc, kRamProgram + 1) << "still locked up in the next call";
  }
}

TEST_F(SchedulerTest, LeaderDetectionIsAlwaysSkipped) {
  for (bool tapeLoaded : {false, true}) {
    auto m = Mc10With({{0xFF6A, kBranchToSelf}});
    m->tape.loaded = tapeLoaded;
    m->cpu.pc = 0xFF4E;
    RunCycles(*m, 1);
    EXPECT_EQ(m->cpu.pc, 0xFF6A) << "tape loaded " << tapeLoaded;
    EXPECT_EQ(m->scheduler.totalInstructions, 1u) << "the trap itself costs no instruction";
  }
}

void GoToResume(Machine& m, uint16_t resume, uint16_t) { m.cpu.pc = resume; }

TEST_F(SchedulerTest, AtMostOneTrapPerInstruction) {
  auto m = RunningFromRam(0, {});
  Place(*m, 0x4200, kBranchToSelf);
  Place(*m, 0x4400, kBranchToSelf);
  SchedulerState& s = m->scheduler;
  s.activeTraps[0] = {0x4100, GoToResume, 0x4200, 0};
  s.activeTraps[1] = {0x4200, GoToResume, 0x4400, 0};
  s.activeTrapCount = 2;
  MarkTrapPage(s, 0x41);
  MarkTrapPage(s, 0x42);
  m->cpu.pc = 0x4100;
  RunCycles(*m, 1);
  EXPECT_EQ(m->cpu.pc, 0x4200) << "the instruction at the new PC runs before the next trap test";
  RunCycles(*m, 1);
  EXPECT_EQ(m->cpu.pc, 0x4400);
}

TEST_F(SchedulerTest, TrapsOfEachConfiguration) {
  struct Expected {
    uint16_t pc, resume, secondResume;
  };
  const std::vector<Expected> common = {{0xFF14, 0xFF6A, 0}, {0xFD03, 0xFF6A, 0}, {0xFF4E, 0xFF6A, 0},
                                        {0xF9D3, 0xF9EE, 0}};
  std::vector<Expected> mc6847Disk = common, ef9345Disk = common;
  mc6847Disk.insert(mc6847Disk.end(), {{0x08DE, 0x095B, 0}, {0x0D2C, 0x0D3E, 0x0D41}});
  ef9345Disk.insert(ef9345Disk.end(), {{0x08EF, 0x096C, 0}, {0x0D6B, 0x0D75, 0x0D78}});
  const std::pair<int, const std::vector<Expected>*> cases[] = {
      {0, &common}, {3, &common}, {6, &common}, {8, &mc6847Disk}, {9, &mc6847Disk},
      {10, &ef9345Disk}, {11, &ef9345Disk}};
  for (const auto& [type, expected] : cases) {
    auto m = Reset(type);
    const SchedulerState& s = m->scheduler;
    ASSERT_EQ(s.activeTrapCount, static_cast<int>(expected->size())) << "type " << type;
    for (size_t i = 0; i < expected->size(); ++i) {
      const RomTrap& trap = s.activeTraps[i];
      EXPECT_EQ(trap.pc, (*expected)[i].pc) << "type " << type;
      EXPECT_EQ(trap.resume, (*expected)[i].resume);
      EXPECT_EQ(trap.secondResume, (*expected)[i].secondResume);
      EXPECT_EQ(s.fetchEnd[trap.pc >> 8], 0) << "every instruction on a trap's page takes the trap test";
    }
  }
}

// The EF9345 machines' periodic interrupt; the MC6847 ones have none.
TEST_F(SchedulerTest, PeriodicInterruptComesStrictlyAfter20000CyclesOnTheEf9345MachinesOnly) {
  const struct {
    int type;
    bool interrupted;
  } cases[] = {{0, false}, {1, false}, {8, false}, {2, true}, {3, true}, {11, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type);
    auto m = RunningFromRam(c.type, {0x8E, 0x4F, 0xF0,  // LDS #$4FF0  3 cycles
                                     0x0E,              // CLI         2
                                     0x20, 0xFE});      // BRA *       3 each
    RunCycles(*m, 20000);  // 3 + 2 + 6665 x 3: exactly 20000
    EXPECT_EQ(m->cpu.pc, kRamProgram + 4);
    EXPECT_EQ(m->cpu.sp, 0x4FF0) << "an accumulator equal to the period waits";
    RunCycles(*m, 1);
    // The last BRA, and the interrupt's entry where there is one.
    EXPECT_EQ(m->scheduler.periodicAccumulator, 3 + (c.interrupted ? kInterruptEntryCycles : 0));
    if (c.interrupted) {
      EXPECT_EQ(m->cpu.pc, ReadWord(*m, 0xFFF8));
      EXPECT_EQ(m->cpu.sp, 0x4FF0 - 7);
    } else {
      RunCycles(*m, 100000);
      EXPECT_EQ(m->cpu.pc, kRamProgram + 4);
      EXPECT_EQ(m->cpu.sp, 0x4FF0);
    }
  }
}

// The MC6847 frame is 262 lines of 57 cycles whatever the frequency; the
// EF9345's is 19.968 ms of its own clock, a fraction of a cycle carried from
// frame to frame where the frequency does not divide it.
TEST_F(SchedulerTest, FramesLastAsTheVideoChipScansThem) {
  struct FrameCase {
    int type;
    int frequencyKhz;
    int frames;
    int cycles;  // of those frames
  };
  const FrameCase cases[] = {
      {0, 895, 4, 4 * 14934},
      {4, 2000, 4, 4 * 14934},
      {3, 1000, 4, 4 * 19968},
      {11, 2500, 4, 4 * 49920},
      {2, 895, 1000, 19968 * 895},  // 17,871.36 cycles a frame
      {10, 100, 1000, 19968 * 100},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " at " << c.frequencyKhz << " kHz");
    host.framesPresented = 0;
    auto m = RunningFromRam(c.type, kBranchToSelf, c.frequencyKhz);
    RunCycles(*m, c.cycles - 12);
    EXPECT_EQ(host.framesPresented, c.frames - 1);
    RunCycles(*m, 24);
    EXPECT_EQ(host.framesPresented, c.frames);
    EXPECT_EQ(m->scheduler.framesPresented, static_cast<uint64_t>(c.frames));
  }
}

// A text row is drawn when the beam has scanned its last line: a program
// that changes the screen mid-frame shows the change below the beam only.
TEST_F(SchedulerTest, RowsAreDrawnAsTheBeamPassesThem) {
  auto m = RunningFromRam(0, kBranchToSelf);
  for (int i = 0; i < 512; ++i) m->memory.ram[0x4000 + i] = 0x8F;  // every cell lit
  RunCycles(*m, 14934 + 12);  // a whole frame: the picture is drawn
  const uint32_t lit = m->frame.pixels[(3 * 12 + 6) * kFrameWidth + 5 * 24 + 12];
  // Halfway down the picture (line 38 + 96 = 134), the screen is cleared.
  RunCycles(*m, 134 * 57);
  for (int i = 0; i < 512; ++i) m->memory.ram[0x4000 + i] = 0x80;
  RunCycles(*m, 14934 - 134 * 57);
  const auto pixel = [&](int displayRow) {
    return m->frame.pixels[((3 + displayRow) * 12 + 6) * kFrameWidth + 5 * 24 + 12];
  };
  EXPECT_EQ(pixel(0), lit) << "above the beam: the frame before";
  EXPECT_EQ(pixel(7), lit);
  EXPECT_NE(pixel(8), lit) << "below the beam: cleared";
  EXPECT_NE(pixel(15), lit);
}

// Frames the host will not show are not drawn, not presented; the EF9345's
// status follows its rows in every frame all the same.
TEST_F(SchedulerTest, FramesNobodyShowsAreNotDrawnButStillScanned) {
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "shown" : "not shown");
    host.wantsFrames = shown;
    host.framesPresented = 0;
    auto m = RunningFromRam(2, kBranchToSelf);
    m->frame.changed = false;
    int at = 0;  // cycles since the machine's first frame began
    const auto runToLine = [&](int frame, int line) {
      const int to = frame * 19968 + line * 64 + 12;
      RunCycles(*m, to - at);
      at = to;
    };
    runToLine(25, 0);
    EXPECT_EQ(m->scheduler.framesPresented, 25u);
    EXPECT_EQ(host.framesPresented, shown ? 25 : 0);
    EXPECT_EQ(m->frame.changed, shown);
    // The display flag is down from the end of the picture's last row
    // (line 291) and the row after it (301) to the frame's end; the rows'
    // fetches leave the chip busy a while after each of their ends.
    runToLine(25, 300);
    EXPECT_EQ(Ef9345Read(*m, 0) & 0x84, 0x04);
    runToLine(25, 302);
    EXPECT_EQ(Ef9345Read(*m, 0) & 0x04, 0);
    runToLine(26, 1);
    EXPECT_EQ(Ef9345Read(*m, 0) & 0x84, 0x04);
    runToLine(26, 52);
    EXPECT_EQ(Ef9345Read(*m, 0) & 0x84, 0x84);
  }
}

// Callers that keep time: the cycles run add up to what they asked, the
// last instruction's overshoot carried; a requested frame end stops a call
// exactly there.
TEST_F(SchedulerTest, PacedRunsAddUpExactly) {
  auto m = RunningFromRam(0, kBranchToSelf);  // 3 cycles an instruction
  int asked = 0;
  for (int request : {1, 5, 7, 30, 1000, 3, 11, 12, 2}) {
    EXPECT_EQ(RunPaced(*m, request), request);
    asked += request;
    EXPECT_GE(m->scheduler.totalCycles, static_cast<uint64_t>(asked));
    EXPECT_LT(m->scheduler.totalCycles, static_cast<uint64_t>(asked + 3));
  }

  auto f = RunningFromRam(3, kBranchToSelf);
  f->scheduler.stopAtFrameEnd = true;
  EXPECT_LE(RunPaced(*f, 100000), 19968 + 3);
  EXPECT_EQ(f->scheduler.framesPresented, 1u);
  EXPECT_GT(f->scheduler.totalCycles, 19968u);
  EXPECT_LE(f->scheduler.totalCycles, 19968u + 3);
  EXPECT_EQ(f->scheduler.row, 0);
}

// 22,050 sample periods are one emulated second: the frequency's cycles,
// whatever it is, with at most one instruction's overshoot.
TEST_F(SchedulerTest, OneSecondOfSamplesIsTheFrequencysCycles) {
  for (int frequencyKhz : {895, 1000, 100, 9999}) {
    SCOPED_TRACE(::testing::Message() << frequencyKhz << " kHz");
    auto m = RunningFromRam(0, {kNop, 0x20, 0xFD}, frequencyKhz);  // 2 + 3 cycles
    uint64_t periods = 0;
    for (int i = 0; i < kAudioSampleRate; ++i) periods += static_cast<uint64_t>(RunSample(*m));
    const uint64_t second = static_cast<uint64_t>(frequencyKhz) * 1000;
    EXPECT_EQ(periods, second);
    EXPECT_GE(m->scheduler.totalCycles, second);
    EXPECT_LT(m->scheduler.totalCycles, second + 3);
  }
}

TEST_F(SchedulerTest, BlinkPhaseTogglesEveryHalfMillionCycles) {
  auto m = RunningFromRam(2, kBranchToSelf);
  const int phase = m->scheduler.blinkPhase;
  RunCycles(*m, 500000 - 12);
  EXPECT_EQ(m->scheduler.blinkPhase, phase);
  RunCycles(*m, 24);
  EXPECT_EQ(m->scheduler.blinkPhase, phase ^ 1);
  ProcessorReset(*m);
  EXPECT_EQ(m->scheduler.blinkPhase, phase ^ 1) << "a soft reset leaves the phase alone";
}

// Only the busy count's sign is read, and it keeps falling while nothing is
// drawn: held at its floor it can never wrap round into "busy".
TEST_F(SchedulerTest, Ef9345BusyCountStopsAtItsFloor) {
  for (int budget : {1, 40, 700}) {
    SCOPED_TRACE(::testing::Message() << "budget " << budget);
    auto m = RunningFromRam(2, kBranchToSelf);
    m->ef9345.busyCount = kEf9345BusyFloor + 10;
    for (int call = 0; call < 4; ++call) RunCycles(*m, budget);
    EXPECT_EQ(m->ef9345.busyCount, kEf9345BusyFloor);
    EXPECT_EQ(Ef9345ComputeStatus(m->ef9345) & 0x80, 0);
  }
  auto m = RunningFromRam(2, kBranchToSelf);
  m->ef9345.busyCount = 100;
  RunCycles(*m, 12);
  EXPECT_EQ(m->ef9345.busyCount, 52) << "above the floor it loses 4 a cycle";
}

TEST_F(SchedulerTest, SoftResetRestartsTimeAndReleasesKeys) {
  auto m = RunningFromRam(0, kBranchToSelf);
  RunCycles(*m, 12345);
  SetMachineKey(*m, 2 * 8 + 0, true);
  WriteMemory(*m, 0xBFFF, 0x00);
  m->cpu.a = 0x12;
  m->cpu.sp = 0x4567;
  ProcessorReset(*m);
  const SchedulerState& s = m->scheduler;
  EXPECT_EQ(s.periodicAccumulator + s.blinkAccumulator + s.rowAccumulator + s.row, 0);
  EXPECT_EQ(s.cyclesPerRow, 14 * 57);  // the frame starts again
  EXPECT_EQ(s.lastRow, 21);
  EXPECT_EQ(m->keys.rows[2], 0xFF);
  EXPECT_EQ(m->memory.soundLevel, 0);
  EXPECT_EQ(m->timer.counter, 0x0000);
  EXPECT_EQ(m->timer.compare, 0xFFFF);
  EXPECT_EQ(m->timer.tcsr, 0x00);
  EXPECT_EQ(m->cpu.a, 0x12);
  EXPECT_EQ(m->cpu.sp, 0x4567);
}

// A restored snapshot can hold any frequency: a sample must still run at
// least one cycle, or a caller looping on samples would never move on.
TEST_F(SchedulerTest, SamplesAreAtLeastOneCycle) {
  const std::pair<int, int> cases[] = {{1, 1}, {22, 1}, {23, 1}, {895, 40}, {1000, 45}, {9999, 453}};
  for (const auto& [frequencyKhz, cycles] : cases) {
    Machine m;
    m.settings.frequencyKhz = frequencyKhz;
    EXPECT_EQ(CyclesPerSample(m), cycles) << frequencyKhz << " kHz";
  }
}

}  // namespace
}  // namespace korvane::test

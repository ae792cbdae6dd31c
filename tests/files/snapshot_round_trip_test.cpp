// A machine restored from a snapshot goes on exactly like the one saved:
// on every configuration, saved in the middle of a frame while a program
// works the timer, the keyboard, the speaker and the video chip.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/files_fixture.h"
#include "cpu/interrupts.h"
#include "files/snapshot.h"

namespace korvane::test {
namespace {

// Leaves the firmware's prompt for a loop that touches every piece of
// running state, at 0x4C00 with its stack below and its results at
// 0x4800..0x4B03 and on the MC6847's text screen. Interrupts stay masked
// while the loop goes through its 384 result slots, longer than the EF9345
// machines' periodic IRQ1, so requests wait (that IRQ1, and the output
// compare, set 48 to 111 cycles ahead of the counter each time round);
// then they are let in and the processor waits for the next one.
// clang-format off
const std::vector<uint8_t> kBusyLoop = {
    0x8E, 0x4B, 0xFF,  //        LDS  #$4BFF
    0x86, 0x00,        //        LDAA #enable    (kTimerEnable)
    0x97, 0x08,        //        STAA $08
    0x7F, 0x00, 0x02,  //        CLR  $0002      every keyboard column
    0xCE, 0x48, 0x00,  //        LDX  #$4800
    0x0F,              //        SEI
    0xDC, 0x09,        // loop   LDD  $09        the free-running counter
    0xED, 0x00,        //        STD  0,X
    0xFD, 0x41, 0x00,  //        STD  $4100      on the MC6847's screen
    0xE6, 0x01,        //        LDAB 1,X
    0xC4, 0x3F,        //        ANDB #$3F
    0xCB, 0x30,        //        ADDB #$30
    0x4F,              //        CLRA
    0xE3, 0x00,        //        ADDD 0,X
    0xDD, 0x0B,        //        STD  $0B        the next compare
    0xB6, 0xBF, 0xFF,  //        LDAA $BFFF      keyboard rows
    0xA7, 0x02,        //        STAA 2,X
    0xB6, 0xBF, 0x20,  //        LDAA $BF20      EF9345 status
    0xA7, 0x03,        //        STAA 3,X
    0xB7, 0xBF, 0x29,  //        STAA $BF29      R1: a character
    0x86, 0x01,        //        LDAA #$01       KRF, then the next column
    0xB7, 0xBF, 0x28,  //        STAA $BF28
    0xA6, 0x01,        //        LDAA 1,X        the counter's low byte:
    0xB7, 0xBF, 0xFF,  //        STAA $BFFF      speaker and MC6847 mode
    0xC6, 0x02,        //        LDAB #2
    0x3A,              //        ABX
    0x8C, 0x4B, 0x00,  //        CPX  #$4B00
    0x25, 0xCF,        //        BCS  loop
    0xCE, 0x48, 0x00,  //        LDX  #$4800
    0x0E,              //        CLI             what waited is taken now
    0xDC, 0x09,        //        LDD  $09
    0xC3, 0x00, 0x40,  //        ADDD #$0040
    0xDD, 0x0B,        //        STD  $0B
    0x3E,              //        WAI
    0x0F,              //        SEI
    0x20, 0xC0,        //        BRA  loop
};
// The output compare's handler, where the firmware's vector leads to RAM
// (Korvane BASIC's hooks): reading TCSR clears the flag, which a handler
// that only returns would leave raised, taken again at once for ever. The
// loop does not read TCSR, so a flag raised while masked waits.
const std::vector<uint8_t> kCompareHandler = {
    0x96, 0x08,  // LDAA $08
    0x3B,        // RTI
};
// clang-format on
constexpr size_t kTimerEnable = 4;
constexpr uint8_t kOutputCompareEnable = 0x08;
constexpr uint16_t kHandlerAddress = 0x4D00;
constexpr uint16_t kLoopAddress = 0x4C00;

// Runs the way a front end does, in short calls.
void RunFor(Machine& m, uint64_t cycles) {
  constexpr int kCall = 1000;
  for (; cycles >= kCall; cycles -= kCall) RunCycles(m, kCall);
  if (cycles > 0) RunCycles(m, static_cast<int>(cycles));
}

// The first address where the two differ, or -1.
template <typename Bytes>
long FirstDifference(const Bytes& a, const Bytes& b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return -1;
}

// Everything that decides what the machine does next, and what it has shown.
// The whole structs are compared, so a field added to one of them and left
// out of the snapshot shows here as soon as it holds anything.
void ExpectSameMachine(const Machine& a, const Machine& b) {
  EXPECT_TRUE(a.cpu == b.cpu) << "registers: PC " << a.cpu.pc << " against " << b.cpu.pc;
  EXPECT_TRUE(a.timer == b.timer) << "timer: counter " << a.timer.counter << " against " << b.timer.counter;
  EXPECT_EQ(FirstDifference(a.memory.ram, b.memory.ram), -1) << "RAM";
  EXPECT_EQ(FirstDifference(a.ef9345.memory, b.ef9345.memory), -1) << "EF9345 memory";
  EXPECT_TRUE(a.ef9345 == b.ef9345) << "EF9345: busy " << a.ef9345.busyCount << " against " << b.ef9345.busyCount;
  EXPECT_TRUE(a.mc6847 == b.mc6847);
  EXPECT_TRUE(a.keys == b.keys) << "keyboard: " << a.keys.count << " changes waiting against " << b.keys.count;
  EXPECT_EQ(a.memory.soundLevel, b.memory.soundLevel);
  EXPECT_EQ(a.memory.videoModeLatch, b.memory.videoModeLatch);
  EXPECT_EQ(a.palette, b.palette);
  // The statistics are the runs' own, not the machine's.
  SchedulerState counters = b.scheduler;
  counters.totalCycles = a.scheduler.totalCycles;
  counters.framesPresented = a.scheduler.framesPresented;
  counters.totalInstructions = a.scheduler.totalInstructions;
  EXPECT_TRUE(a.scheduler == counters) << "scheduler: row " << a.scheduler.row << " against " << b.scheduler.row;
}

void Poke(Machine& m, uint16_t address, const std::vector<uint8_t>& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) WriteMemory(m, static_cast<uint16_t>(address + i), bytes[i]);
}

void InstallBusyLoop(Machine& m) {
  std::vector<uint8_t> loop = kBusyLoop;
  const uint16_t hook = ReadWord(m, 0xFFF4);
  if (hook >= 0x4000 && hook < kLoopAddress) {
    Poke(m, hook, {0x7E, kHandlerAddress >> 8, kHandlerAddress & 0xFF});  // JMP
    Poke(m, kHandlerAddress, kCompareHandler);
    loop[kTimerEnable] = kOutputCompareEnable;
  }
  Poke(m, kLoopAddress, loop);
  m.cpu.pc = kLoopAddress;
}

class SnapshotRoundTripTest : public FilesTest {
 protected:
  std::unique_ptr<Machine> NewMachine(RecordingHost& machineHost) {
    auto machine = std::make_unique<Machine>();
    machine->host = &machineHost;
    KeepFilesIn(*machine, dir_);
    return machine;
  }
};

TEST_F(SnapshotRoundTripTest, ARestoredMachineGoesOnLikeTheOneSaved) {
  for (int type = 0; type < kMachineTypeCount; ++type) {
    if (!IsValidMachineType(type)) continue;
    SCOPED_TRACE("MachineType " + std::to_string(type));
    RecordingHost savedHost, restoredHost;
    std::unique_ptr<Machine> saved = NewMachine(savedHost);
    Machine& a = *saved;
    a.settings.machineType = type;
    a.settings.frequencyKhz = kMachineTable[type].frequencyKhz;
    HardReset(a);
    RunFor(a, 2'000'000);  // the firmware is at its prompt, its interrupt hooks in place
    InstallBusyLoop(a);
    const uint64_t frame = CyclesPerPresentedFrame(a);
    RunFor(a, 2 * frame + frame / 3 + 77);
    // Keys typed just before the save: some come into force before it,
    // most wait in the queue.
    for (int code : {1, 9, 17, 25}) {
      QueueMachineKey(a, code, true);
      QueueMachineKey(a, code, false);
    }
    RunFor(a, 5'003);
    // Saved at one of the moments a restore gets wrong most easily: half
    // the configurations while a masked request waits, half while the
    // processor waits after WAI.
    const bool whileWaiting = type % 2 == 1;
    for (int step = 0; step < 1'000'000; ++step) {
      const bool requestWaits = InterruptRequested(a) && (a.cpu.cc & kFlagI);
      if (whileWaiting ? a.cpu.halt == CpuHalt::kWaiting : requestWaits) break;
      RunCycles(a, 1);
    }
    ASSERT_EQ(a.cpu.halt == CpuHalt::kWaiting, whileWaiting);
    ASSERT_TRUE(a.scheduler.row != 0 || a.scheduler.rowAccumulator != 0) << "saved between two frames";
    ASSERT_GT(a.keys.count, 0);
    const std::string path = Path("round-trip-" + std::to_string(type) + ".mrx");
    ASSERT_EQ(SaveSnapshot(a, path, view), SnapshotResult::kOk);

    std::unique_ptr<Machine> restored = NewMachine(restoredHost);
    Machine& b = *restored;
    ASSERT_EQ(RestoreSnapshot(b, path, view), SnapshotResult::kOk);
    {
      SCOPED_TRACE("at once");
      ExpectSameMachine(a, b);
    }

    const int presentedBefore = savedHost.framesPresented;
    restoredHost.framesPresented = 0;
    RunFor(a, 3 * frame + 1'234);
    RunFor(b, 3 * frame + 1'234);
    {
      SCOPED_TRACE("after three frames");
      ExpectSameMachine(a, b);
      EXPECT_EQ(savedHost.framesPresented - presentedBefore, restoredHost.framesPresented);
      EXPECT_EQ(FirstDifference(a.frame.pixels, b.frame.pixels), -1) << "picture";
    }
  }
}

// The counter a program reads (PEEK(9)*256+PEEK(10)) goes on from where it
// was, rather than from the value a reset gives it.
TEST_F(SnapshotRoundTripTest, TheTimerGoesOnFromWhereItWasSaved) {
  RecordingHost savedHost, restoredHost;
  std::unique_ptr<Machine> saved = NewMachine(savedHost);
  Machine& a = *saved;
  a.settings.machineType = 0;
  a.settings.frequencyKhz = kMachineTable[0].frequencyKhz;
  HardReset(a);
  RunFor(a, 3'000'000);
  ASSERT_EQ(SaveSnapshot(a, Path("timer.mrx"), view), SnapshotResult::kOk);
  std::unique_ptr<Machine> restored = NewMachine(restoredHost);
  Machine& b = *restored;
  ASSERT_EQ(RestoreSnapshot(b, Path("timer.mrx"), view), SnapshotResult::kOk);
  auto counter = [](Machine& m) { return ReadMemory(m, 0x09) * 256 + ReadMemory(m, 0x0A); };
  EXPECT_NE(counter(b), TimerState{}.counter);
  for (int step = 0; step < 3; ++step) {
    EXPECT_EQ(counter(b), counter(a)) << step;
    RunFor(a, 10'007);
    RunFor(b, 10'007);
  }
}

}  // namespace
}  // namespace korvane::test

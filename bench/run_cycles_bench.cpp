// Whole-machine speed, the traps, timer, interrupts and rows all running:
// in sample periods with every frame drawn, as at real time, and in large
// steps with no frame drawn, as headless.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/machine.h"

namespace korvane {
namespace {

// Arithmetic over a 1 KB RAM buffer: loads, stores, compares, branches.
const std::vector<uint8_t> kCpuBoundLoop = {
    0xCE, 0x44, 0x00,  // 4300 LDX #$4400
    0xA6, 0x00,        // 4303 LDAA 0,X
    0x8B, 0x03,        // 4305 ADDA #3
    0xA7, 0x00,        // 4307 STAA 0,X
    0x08,              // 4309 INX
    0x8C, 0x48, 0x00,  // 430A CPX #$4800
    0x26, 0xF4,        // 430D BNE $4303
    0x7E, 0x43, 0x00,  // 430F JMP $4300
};

// What BASIC does while waiting for a key: strobe a column, read the rows.
const std::vector<uint8_t> kKeyboardPollLoop = {
    0x86, 0xFE,        // 4300 LDAA #$FE
    0x97, 0x02,        // 4302 STAA $02
    0xB6, 0xBF, 0xFF,  // 4304 LDAA $BFFF
    0x81, 0xFF,        // 4307 CMPA #$FF
    0x27, 0xF5,        // 4309 BEQ $4300
    0x20, 0xF3,        // 430B BRA $4300
};

// The picture changing all the time: the MC6847's 512 bytes of text
// incremented over and over.
const std::vector<uint8_t> kMc6847ScreenLoop = {
    0xCE, 0x40, 0x00,  // 4300 LDX #$4000
    0x6C, 0x00,        // 4303 INC 0,X
    0x08,              // 4305 INX
    0x8C, 0x42, 0x00,  // 4306 CPX #$4200
    0x26, 0xF8,        // 4309 BNE $4303
    0x20, 0xF3,        // 430B BRA $4300
};

// The same on the EF9345: a character written by a command (KRF with the
// column step) along display row 1, again and again.
const std::vector<uint8_t> kEf9345ScreenLoop = {
    0x86, 0x08,        // 4300 LDAA #8
    0xB7, 0xBF, 0x26,  // 4302 STAA $BF26   R6: memory row 8
    0x7C, 0x44, 0x00,  // 4305 INC $4400
    0xB6, 0x44, 0x00,  // 4308 LDAA $4400
    0xB7, 0xBF, 0x21,  // 430B STAA $BF21   R1: the character
    0x86, 0x01,        // 430E LDAA #$01
    0xB7, 0xBF, 0x28,  // 4310 STAA $BF28   R0: KRF, column step, run
    0x20, 0xF0,        // 4313 BRA $4305
};

constexpr uint16_t kProgramAddress = 0x4300;

// Answers WantsFrame as the front end it stands for would.
class BenchHost : public Host {
 public:
  explicit BenchHost(bool shows) : shows_(shows) {}
  bool WantsFrame() override { return shows_; }

 private:
  bool shows_;
};

BenchHost everyFrameShown{true};
BenchHost noFrameShown{false};

std::unique_ptr<Machine> MachineAt(int type) {
  auto m = std::make_unique<Machine>();
  m->romDirectory = "/nonexistent/";  // the built-in firmware, whatever the current folder holds
  m->keyMapPath = "/nonexistent/korvane.key";
  m->settings.machineType = type;
  m->settings.frequencyKhz = kMachineTable[type].frequencyKhz;
  HardReset(*m);
  return m;
}

std::unique_ptr<Machine> MachineRunning(int type, const std::vector<uint8_t>& program) {
  auto m = MachineAt(type);
  for (size_t i = 0; i < program.size(); ++i) m->memory.ram[kProgramAddress + i] = program[i];
  m->cpu.pc = kProgramAddress;
  return m;
}

// The firmware waiting at its prompt (Korvane BASIC's OK, the monitor's >),
// two emulated seconds after the hard reset.
std::unique_ptr<Machine> MachineIdle(int type) {
  auto m = MachineAt(type);
  for (int i = 0; i < 2 * kAudioSampleRate; ++i) RunSample(*m);
  return m;
}

void Count(benchmark::State& state, const Machine& m, uint64_t startCycles, uint64_t startInstructions) {
  const double cycles = static_cast<double>(m.scheduler.totalCycles - startCycles);
  // Per iteration: what a host-instruction count (callgrind) divides by.
  state.counters["instructions"] = benchmark::Counter(
      static_cast<double>(m.scheduler.totalInstructions - startInstructions), benchmark::Counter::kAvgIterations);
  state.counters["cycles_per_s"] = benchmark::Counter(cycles, benchmark::Counter::kIsRate);
  state.counters["x_real_time"] =
      benchmark::Counter(cycles / (m.settings.frequencyKhz * 1000.0), benchmark::Counter::kIsRate);
}

// One iteration is one emulated second. At real time (the desktop, the
// page): 22,050 sample periods, every frame drawn. Headless (the runner
// without --audio, fast-forward, the page unthrottled): calls of up to a
// million cycles that stop at each frame's end, no frame drawn.
// kLongCalls: 50 plain RunCycles calls a second, every frame drawn: what
// the loop costs without the per-call overhead of sample-sized ones.
enum class Drive { kRealTime, kHeadless, kLongCalls };

void RunSeconds(benchmark::State& state, Machine& m, Drive drive) {
  m.host = drive == Drive::kHeadless ? static_cast<Host*>(&noFrameShown) : &everyFrameShown;
  m.scheduler.stopAtFrameEnd = drive == Drive::kHeadless;
  const int second = m.settings.frequencyKhz * 1000;
  const uint64_t start = m.scheduler.totalCycles;
  const uint64_t startInstructions = m.scheduler.totalInstructions;
  for (auto _ : state) {
    if (drive == Drive::kRealTime) {
      for (int i = 0; i < kAudioSampleRate; ++i) RunSample(m);
    } else if (drive == Drive::kLongCalls) {
      for (int call = 0; call < 50; ++call) RunCycles(m, second / 50);
    } else {
      for (int left = second; left > 0;) left -= RunPaced(m, std::min(left, 1 << 20));
    }
  }
  Count(state, m, start, startInstructions);
}

void RunEmulatedSeconds(benchmark::State& state, int type, const std::vector<uint8_t>& program, Drive drive) {
  auto machine = MachineRunning(type, program);
  RunSeconds(state, *machine, drive);
}

void BM_Mc10CpuBound(benchmark::State& state) { RunEmulatedSeconds(state, 0, kCpuBoundLoop, Drive::kRealTime); }
void BM_Mc10CpuBoundHeadless(benchmark::State& state) {
  RunEmulatedSeconds(state, 0, kCpuBoundLoop, Drive::kHeadless);
}
void BM_Mc10CpuBoundLongCalls(benchmark::State& state) {
  RunEmulatedSeconds(state, 0, kCpuBoundLoop, Drive::kLongCalls);
}
void BM_Mc10KeyboardPoll(benchmark::State& state) { RunEmulatedSeconds(state, 0, kKeyboardPollLoop, Drive::kRealTime); }
void BM_Alice90CpuBound(benchmark::State& state) { RunEmulatedSeconds(state, 3, kCpuBoundLoop, Drive::kRealTime); }
void BM_Alice90CpuBoundHeadless(benchmark::State& state) {
  RunEmulatedSeconds(state, 3, kCpuBoundLoop, Drive::kHeadless);
}

// Every configuration, idle at its firmware's prompt and with the screen
// changing all the time, at real time and headless: range(0) the
// configuration, range(1) 0 idle / 1 video activity, range(2) 0 real time /
// 1 headless.
void BM_Configuration(benchmark::State& state) {
  const int type = static_cast<int>(state.range(0));
  const bool video = state.range(1) != 0;
  const Drive drive = state.range(2) != 0 ? Drive::kHeadless : Drive::kRealTime;
  auto machine = video ? MachineRunning(type, UsesEf9345(type) ? kEf9345ScreenLoop : kMc6847ScreenLoop)
                       : MachineIdle(type);
  RunSeconds(state, *machine, drive);
  state.SetLabel(std::string(kMachineTable[type].label) + (video ? " video" : " idle") +
                 (drive == Drive::kHeadless ? " headless" : " real time"));
}

void ConfigurationArguments(benchmark::internal::Benchmark* b) {
  for (int type = 0; type < kMachineTypeCount; ++type) {
    if (!IsValidMachineType(type)) continue;
    for (int video : {0, 1})
      for (int headless : {0, 1}) b->Args({type, video, headless});
  }
}

// Only the MC6847 rows one emulated second of BM_Mc10CpuBound draws, over
// the same unchanging screen: that benchmark's time per iteration minus
// this one's is what the interpreter and the scheduler cost on their own.
void BM_Mc10CpuBoundRowsOnly(benchmark::State& state) {
  auto machine = MachineRunning(0, kCpuBoundLoop);
  Machine& m = *machine;
  RunCycles(m, 2 * 14934);  // two whole frames: the screen as the steady run sees it
  const int rowsPerFrame = m.scheduler.lastRow + 1;
  const int rows = static_cast<int>(int64_t{m.settings.frequencyKhz} * 1000 * rowsPerFrame / m.scheduler.frameCycles);
  for (auto _ : state) {
    for (int row = 0; row < rows; ++row) DrawMc6847Row(m, row % rowsPerFrame);
  }
}

BENCHMARK(BM_Mc10CpuBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mc10CpuBoundHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mc10CpuBoundLongCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mc10KeyboardPoll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Alice90CpuBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Alice90CpuBoundHeadless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mc10CpuBoundRowsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Configuration)->Apply(ConfigurationArguments)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane

// Whole-machine speed: RunCycles in audio-sample budgets, the way the audio
// driver calls it, with the traps, timer, interrupts and rows all running.
#include <benchmark/benchmark.h>

#include <memory>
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

constexpr uint16_t kProgramAddress = 0x4300;

std::unique_ptr<Machine> MachineRunning(int type, const std::vector<uint8_t>& program) {
  auto m = std::make_unique<Machine>();
  m->romDirectory = "/nonexistent/";  // the built-in firmware, whatever the current folder holds
  m->keyMapPath = "/nonexistent/korvane.key";
  m->settings.machineType = type;
  m->settings.frequencyKhz = kMachineTable[type].frequencyKhz;
  HardReset(*m);
  for (size_t i = 0; i < program.size(); ++i) m->memory.ram[kProgramAddress + i] = program[i];
  m->cpu.pc = kProgramAddress;
  return m;
}

// One iteration is one emulated second: 22,050 sample-sized calls, or
// `calls` calls sharing the second's cycles.
void RunEmulatedSeconds(benchmark::State& state, int type, const std::vector<uint8_t>& program,
                        int calls = 22050) {
  auto machine = MachineRunning(type, program);
  Machine& m = *machine;
  const int budget = calls == 22050 ? CyclesPerSample(m) : m.settings.frequencyKhz * 1000 / calls;
  const uint64_t start = m.scheduler.totalCycles;
  const uint64_t startInstructions = m.scheduler.totalInstructions;
  for (auto _ : state) {
    for (int call = 0; call < calls; ++call) RunCycles(m, budget);
  }
  const double cycles = static_cast<double>(m.scheduler.totalCycles - start);
  // Per iteration: what a host-instruction count (callgrind) divides by.
  state.counters["instructions"] = benchmark::Counter(
      static_cast<double>(m.scheduler.totalInstructions - startInstructions), benchmark::Counter::kAvgIterations);
  state.counters["cycles_per_s"] = benchmark::Counter(cycles, benchmark::Counter::kIsRate);
  state.counters["x_real_time"] =
      benchmark::Counter(cycles / (m.settings.frequencyKhz * 1000.0), benchmark::Counter::kIsRate);
}

void BM_Mc10CpuBound(benchmark::State& state) { RunEmulatedSeconds(state, 0, kCpuBoundLoop); }
// The same with 50 calls a second: what the loop costs without the
// per-call overhead of audio-sized budgets.
void BM_Mc10CpuBoundLongCalls(benchmark::State& state) { RunEmulatedSeconds(state, 0, kCpuBoundLoop, 50); }
void BM_Mc10KeyboardPoll(benchmark::State& state) { RunEmulatedSeconds(state, 0, kKeyboardPollLoop); }
void BM_Alice90CpuBound(benchmark::State& state) { RunEmulatedSeconds(state, 3, kCpuBoundLoop); }

// Only the MC6847 rows one emulated second of BM_Mc10CpuBound draws, over
// the same unchanging screen: that benchmark's time per iteration minus
// this one's is what the interpreter and the scheduler cost on their own.
void BM_Mc10CpuBoundRowsOnly(benchmark::State& state) {
  auto machine = MachineRunning(0, kCpuBoundLoop);
  Machine& m = *machine;
  RunCycles(m, 2 * 83200);  // two whole frames: the screen as the steady run sees it
  const int rows = m.settings.frequencyKhz * 1000 / m.scheduler.cyclesPerRow;
  const int rowsPerFrame = m.scheduler.lastRow + 1;
  for (auto _ : state) {
    for (int row = 0; row < rows; ++row) DrawMc6847Row(m, row % rowsPerFrame);
  }
}

BENCHMARK(BM_Mc10CpuBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mc10CpuBoundLongCalls)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mc10KeyboardPoll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Alice90CpuBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mc10CpuBoundRowsOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane

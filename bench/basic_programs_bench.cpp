// Korvane BASIC running classic loops on the built-in MC-10 firmware (20 KB): the
// emulated seconds each program takes (the figure a user of the machine
// sees) and the host time the emulator needs for it.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/machine.h"
#include "devices/keyboard_simulation.h"
#include "video/screen_text.h"

namespace korvane {
namespace {

// A prime sieve to 1000 (168 primes; a FOR body runs at least once, so the
// inner loop is guarded), a floating-point loop of 500 square roots,
// products and quotients, and strings built and cut in a loop (the garbage
// collector at work); each prints its result.
constexpr const char* kSieve =
    "10 DIM F(1000):C=0\r20 FOR I=2 TO 1000:IF F(I) THEN 40\r"
    "30 C=C+1:IF I<=500 THEN FOR J=I+I TO 1000 STEP I:F(J)=1:NEXT\r40 NEXT:PRINT C\r";
constexpr const char* kFloatLoop = "10 S=0:FOR I=1 TO 500:S=S+SQR(I)*1.5/I:NEXT:PRINT S\r";
constexpr const char* kStrings =
    "10 FOR I=1 TO 300:A$=A$+CHR$(65+I-INT(I/26)*26):IF LEN(A$)>40 THEN A$=RIGHT$(A$,10)\r20 NEXT:PRINT A$\r";

// A program of 100 lines laid out as games are: a loop in the middle that
// calls a subroutine near the end 500 times and jumps forward over lines,
// so that most of the time goes into finding lines.
std::string JumpingProgram() {
  std::string program;
  for (int line = 10; line < 1000; line += 10) {
    if (line == 500)
      program += "500 FOR I=1 TO 500:GOSUB 900:IF I>0 THEN 520\r";
    else if (line == 520)
      program += "520 NEXT:GOTO 990\r";
    else if (line == 900)
      program += "900 A=A+1:RETURN\r";
    else
      program += std::to_string(line) + " REM\r";
  }
  return program + "990 PRINT A\r";
}

bool AtOk(Machine& m) {
  std::vector<std::string> lines = ScreenText(m);
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    const size_t end = it->find_last_not_of(' ');
    if (end == std::string::npos) continue;
    return it->substr(0, end + 1) == "OK";
  }
  return false;
}

void TypeAll(Machine& m, const std::string& text) {
  StartTypingText(m, text);
  while (m.keyboardSimulation.state != SimulationState::kIdle) TypeNextChunk(m);
}

// One iteration: a fresh MC-10 with 20 KB types the program and RUN; the time runs
// until BASIC is back at OK.
void RunProgram(benchmark::State& state, const std::string& program) {
  double emulatedSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto m = std::make_unique<Machine>();
    m->romDirectory = "/nonexistent/";
    m->keyMapPath = "/nonexistent/korvane.key";
    m->settings.machineType = 4;  // the MC-10 with its 16 KB pack: the sieve's array fits
    m->settings.frequencyKhz = kMachineTable[4].frequencyKhz;
    HardReset(*m);
    while (!AtOk(*m)) RunCycles(*m, 100'000);
    TypeAll(*m, program + "CLS:RUN\r");
    const uint64_t start = m->scheduler.totalCycles;
    state.ResumeTiming();
    do {
      RunCycles(*m, 20'000);
    } while (!AtOk(*m));
    emulatedSeconds = static_cast<double>(m->scheduler.totalCycles - start) / (m->settings.frequencyKhz * 1000.0);
  }
  state.counters["emulated_s"] = emulatedSeconds;
}

void BM_BasicSieve(benchmark::State& state) { RunProgram(state, kSieve); }
void BM_BasicFloatLoop(benchmark::State& state) { RunProgram(state, kFloatLoop); }
void BM_BasicStrings(benchmark::State& state) { RunProgram(state, kStrings); }
void BM_BasicJumps(benchmark::State& state) { RunProgram(state, JumpingProgram()); }

BENCHMARK(BM_BasicSieve)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BasicFloatLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BasicStrings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BasicJumps)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane

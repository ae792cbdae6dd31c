// What one frame of rows costs each renderer: rendering runs inside the
// scheduler, so it has to stay a small part of emulated time.
#include <benchmark/benchmark.h>

#include "core/machine.h"
#include "video/ef9345.h"
#include "video/fonts.h"
#include "video/mc6847.h"
#include "../tests/video/video_setup.h"

namespace korvane {
namespace {

// Text mode with a mix of characters, inverse and semigraphics.
void BM_Mc6847TextFrame(benchmark::State& state) {
  Machine m;
  SetUpVideo(m, kMc10);
  for (int i = 0; i < 512; ++i) m.memory.ram[0x4000 + i] = static_cast<uint8_t>(i * 7);
  for (auto _ : state)
    for (int row = 0; row < 26; ++row) DrawMc6847Row(m, row);
  benchmark::DoNotOptimize(m.frame.pixels.data());
}
BENCHMARK(BM_Mc6847TextFrame);

void BM_Mc6847Rg6Frame(benchmark::State& state) {
  Machine m;
  SetUpVideo(m, kMc10);
  m.memory.videoModeLatch = 0x3C;
  for (int i = 0; i < 6144; ++i) m.memory.ram[0x4000 + i] = static_cast<uint8_t>(i * 13);
  for (auto _ : state)
    for (int row = 0; row < 26; ++row) DrawMc6847Row(m, row);
  benchmark::DoNotOptimize(m.frame.pixels.data());
}
BENCHMARK(BM_Mc6847Rg6Frame);

// A full 40-column page of mode 0 (or 80 columns of mode 3), 31 rows a frame.
void Ef9345Frame(benchmark::State& state, uint8_t tgs, uint8_t pat) {
  Machine m;
  SetUpVideo(m, kAlice32);
  Ef9345State& s = m.ef9345;
  for (int i = 0; i < 16384; ++i) s.memory[i] = static_cast<uint8_t>(32 + i % 95);
  for (int i = 2048; i < 4096; ++i) s.memory[i] = static_cast<uint8_t>((i & 0x30) | (i & 1));
  s.registers[kTgs] = tgs;
  s.registers[kPat] = pat;
  s.registers[kRor] = 8;
  s.registers[kMat] = 0x44;
  Ef9345DisplaySetup(m);
  for (auto _ : state)
    for (int row = 0; row < 31; ++row) DrawEf9345Row(m, row);
  benchmark::DoNotOptimize(m.frame.pixels.data());
}

void BM_Ef9345Mode0Frame(benchmark::State& state) { Ef9345Frame(state, 0x00, 0x07); }
void BM_Ef9345Mode3Frame(benchmark::State& state) { Ef9345Frame(state, 0xC0, 0x07); }
BENCHMARK(BM_Ef9345Mode0Frame);
BENCHMARK(BM_Ef9345Mode3Frame);

}  // namespace
}  // namespace korvane

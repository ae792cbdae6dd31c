// What one frame of rows costs each renderer: rendering runs inside the
// scheduler, so it has to stay a small part of emulated time.
//
// Each case runs on a steady screen (nothing changes between frames, the
// usual state of a machine waiting at its prompt) and with every cell
// changing in every frame (the worst case for the cell cache: each cell is
// built, compared and written out).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/machine.h"
#include "video/ef9345.h"
#include "video/fonts.h"
#include "video/mc6847.h"
#include "../tests/video/video_setup.h"

namespace korvane {
namespace {

enum Change : int64_t { kSteady = 0, kEveryCell = 1 };

// The latch CSS bit recolours every display cell and, in graphics, the
// border; flipping the video bytes changes every character as well.
void Mc6847Frame(benchmark::State& state, uint8_t latch, int videoBytes) {
  Machine m;
  SetUpVideo(m, kMc10);
  m.memory.videoModeLatch = latch;
  for (int i = 0; i < videoBytes; ++i) m.memory.ram[0x4000 + i] = static_cast<uint8_t>(i * 7);
  bool changing = state.range(0) == kEveryCell;
  for (auto _ : state) {
    if (changing) {
      m.memory.videoModeLatch ^= 0x40;
      for (int i = 0; i < videoBytes; ++i) m.memory.ram[0x4000 + i] ^= 0x55;
    }
    for (int row = 0; row < 22; ++row) DrawMc6847Row(m, row);  // a frame's rows
  }
  benchmark::DoNotOptimize(m.frame.pixels.data());
}

// Text mode with a mix of characters, inverse and semigraphics.
void BM_Mc6847TextFrame(benchmark::State& state) { Mc6847Frame(state, 0x00, 512); }
void BM_Mc6847Rg6Frame(benchmark::State& state) { Mc6847Frame(state, 0x3C, 6144); }
BENCHMARK(BM_Mc6847TextFrame)->ArgName("changing")->Arg(kSteady)->Arg(kEveryCell);
BENCHMARK(BM_Mc6847Rg6Frame)->ArgName("changing")->Arg(kSteady)->Arg(kEveryCell);

// A full 40-column page of mode 0 (or 80 columns of mode 3), the 25 rows
// of a frame, the whole screen inserted (PAT bits 5..4 = 3) so that no cell is
// black outside an inserted area and every one is drawn. Changing frames flip the margin colour and the low colour bits of
// every position, so every cell differs from the one before.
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
  bool changing = state.range(0) == kEveryCell;
  for (auto _ : state) {
    if (changing) {
      s.registers[kMat] ^= 0x01;
      s.registers[kDor] ^= 0x11;
      Ef9345DisplaySetup(m);
      for (int i = 4096; i < 6144; ++i) s.memory[i] ^= 0x33;
    }
    for (int row = 0; row < 25; ++row) DrawEf9345Row(m, row);
  }
  benchmark::DoNotOptimize(m.frame.pixels.data());
}

void BM_Ef9345Mode0Frame(benchmark::State& state) { Ef9345Frame(state, 0x00, 0x37); }
void BM_Ef9345Mode3Frame(benchmark::State& state) { Ef9345Frame(state, 0xC0, 0x37); }
BENCHMARK(BM_Ef9345Mode0Frame)->ArgName("changing")->Arg(kSteady)->Arg(kEveryCell);
BENCHMARK(BM_Ef9345Mode3Frame)->ArgName("changing")->Arg(kSteady)->Arg(kEveryCell);

}  // namespace
}  // namespace korvane

// The interpreter alone on a flat 64 KB RAM: a checksum loop with a store,
// a 16-bit compare, a branch and a subroutine call each pass. Reports
// instructions and emulated cycles per host second.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "core/machine.h"
#include "../tests/cpu/flat_memory.h"

namespace korvane {
namespace {

constexpr uint8_t kChecksumLoop[] = {
    0xCE, 0x20, 0x00,  // 1000 LDX  #$2000
    0xCC, 0x00, 0x00,  // 1003 LDD  #$0000
    0xEB, 0x00,        // 1006 ADDB $00,X
    0x89, 0x00,        // 1008 ADCA #$00
    0xA7, 0x40,        // 100A STAA $40,X
    0x08,              // 100C INX
    0x8C, 0x30, 0x00,  // 100D CPX  #$3000
    0x26, 0xF4,        // 1010 BNE  $1006
    0xDD, 0x80,        // 1012 STD  /$80
    0xBD, 0x10, 0x20,  // 1014 JSR  $1020
    0x20, 0xE7,        // 1017 BRA  $1000
    0, 0, 0, 0, 0, 0, 0,
    0x36,              // 1020 PSHA
    0x96, 0x81,        // 1021 LDAA /$81
    0x44,              // 1023 LSRA
    0x97, 0x82,        // 1024 STAA /$82
    0x32,              // 1026 PULA
    0x39,              // 1027 RTS
};

void BM_ExecuteInstruction(benchmark::State& state) {
  test::FlatMemory flat;
  std::array<uint8_t, 0x10000>& ram = *flat.ram;
  for (size_t i = 0; i < sizeof kChecksumLoop; ++i) ram[0x1000 + i] = kChecksumLoop[i];
  for (int i = 0x2000; i < 0x3000; ++i) ram[i] = static_cast<uint8_t>(i * 7);
  Machine& machine = flat.m();
  machine.cpu = CpuState{0, 0, 0, 0x7FFF, 0x1000, 0xD0};

  constexpr int kBatch = 1 << 16;
  int64_t cycles = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) cycles += ExecuteInstruction(machine);
  }
  benchmark::DoNotOptimize(cycles);
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["cycles/s"] = benchmark::Counter(static_cast<double>(cycles), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExecuteInstruction);

}  // namespace
}  // namespace korvane

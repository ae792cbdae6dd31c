// Any 64 KB of memory on any configuration: the RAM array and the EF9345's
// memory from the input, any registers of the processor and the EF9345,
// then a few thousand cycles (interpreter, EF9345 commands, both renderers
// row by row), a full redraw, and every trap of the configuration called
// with those registers.
#include <algorithm>

#include "fuzz_support.h"
#include "video/display.h"
#include "video/ef9345.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputReader input(data, size);
  Machine* m = &fuzz::ScratchMachine();
  m->settings.machineType = fuzz::MachineTypeFrom(input.Byte());
  m->settings.frequencyKhz = 100 + input.Word() % 9900;
  HardReset(*m);
  CpuState registers;
  registers.a = input.Byte();
  registers.b = input.Byte();
  registers.x = input.Word();
  registers.sp = input.Word();
  registers.pc = input.Word();
  registers.cc = input.Byte();
  for (uint8_t& r : m->ef9345.registers) r = input.Byte();
  const size_t ram = std::min(input.RestSize(), m->memory.ram.size());
  std::copy_n(input.Rest(), ram, m->memory.ram.begin());
  input.Skip(ram);
  const size_t video = std::min(input.RestSize(), m->ef9345.memory.size());
  std::copy_n(input.Rest(), video, m->ef9345.memory.begin());
  Ef9345DisplaySetup(*m);

  m->cpu = registers;
  for (int i = 0; i < 10; ++i) RunCycles(*m, 500);
  RefreshDisplay(*m);
  for (int t = 0; t < m->scheduler.activeTrapCount; ++t) {
    const RomTrap& trap = m->scheduler.activeTraps[t];
    m->cpu = registers;
    trap.handler(*m, trap.resume, trap.secondResume);
  }
  m->tape.modified = m->disks[0].modified = m->disks[1].modified = false;
  return 0;
}

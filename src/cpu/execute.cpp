// ExecuteInstruction: one instruction on the machine's registers, with no
// scheduler around it (keyboard simulation and the debugger call it).
#include "core/machine.h"
#include "cpu/interpreter.h"

namespace korvane {
namespace {

struct PlainBus {
  Machine& m;
  KORVANE_INLINE uint8_t Read(unsigned address) { return ReadMemory(m, static_cast<uint16_t>(address)); }
  KORVANE_INLINE void Write(unsigned address, uint8_t value) {
    WriteMemory(m, static_cast<uint16_t>(address), value);
  }
};

}  // namespace

int ExecuteInstruction(Machine& m) {
  if (m.cpu.halt != CpuHalt::kRunning) return 0;
  interpreter::Interpreter<PlainBus> cpu{PlainBus{m}, interpreter::LoadRegisters(m.cpu)};
  const int cycles = cpu.Step();
  interpreter::StoreRegisters(m.cpu, cpu.c);
  return cycles;
}

uint16_t ReadWord(Machine& m, uint16_t address) {
  const uint8_t high = ReadMemory(m, address);
  return static_cast<uint16_t>(high << 8 | ReadMemory(m, static_cast<uint16_t>(address + 1)));
}

}  // namespace korvane

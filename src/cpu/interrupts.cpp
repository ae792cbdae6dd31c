#include "cpu/interrupts.h"

#include "core/machine.h"
#include "cpu/stacking.h"

namespace korvane {
namespace {

// TCSR: ICF, OCF, TOF in bits 7..5, their enables EICI, EOCI, ETOI three
// bits lower.
uint8_t TimerRequests(const TimerState& t) { return static_cast<uint8_t>(t.tcsr & (t.tcsr << 3) & 0xE0); }

// The vector offset of the request taken first, or -1.
int PendingVector(const Machine& m) {
  if (m.cpu.irq1Pending) return kVectorIrq1;
  const uint8_t timer = TimerRequests(m.timer);
  if (timer & 0x80) return kVectorInputCapture;
  if (timer & 0x40) return kVectorOutputCompare;
  if (timer & 0x20) return kVectorTimerOverflow;
  return -1;
}

}  // namespace

void RequestIrq1(Machine& m) { m.cpu.irq1Pending = true; }

bool InterruptRequested(const Machine& m) { return m.cpu.irq1Pending || TimerRequests(m.timer) != 0; }

int TakeInterrupt(Machine& m) {
  CpuState& cpu = m.cpu;
  if (cpu.halt == CpuHalt::kLockedUp || (cpu.cc & kFlagI)) return 0;
  const int vector = PendingVector(m);
  if (vector < 0) return 0;
  int cycles = kWakeFromWaitCycles;
  if (cpu.halt == CpuHalt::kRunning) {
    StackRegisters(cpu, [&m](uint16_t address, uint8_t value) { WriteMemory(m, address, value); });
    cycles = kInterruptEntryCycles;
  }
  cpu.halt = CpuHalt::kRunning;
  if (vector == kVectorIrq1) cpu.irq1Pending = false;
  cpu.cc |= kFlagI;
  cpu.pc = ReadWord(m, static_cast<uint16_t>(0xFFF0 + vector));
  return cycles;
}

}  // namespace korvane

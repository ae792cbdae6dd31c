// The MC6803's free-running counter with output compare and overflow, and
// the maskable interrupt entry.
#pragma once

#include <cstdint>

namespace korvane {

struct Machine;

struct TimerState {
  uint16_t counter = 0xFFF8;
  uint16_t compare = 0xFFFF;
  uint8_t tcsr = 0xE0;  // ICF, OCF, TOF, EICI, EOCI, ETOI, IEDG, OLVL
};

// Interrupt vector offsets from 0xFFF0, as RaiseInterrupt receives them.
enum InterruptVector : int {
  kVectorSerial = 0x0,
  kVectorTimerOverflow = 0x2,
  kVectorOutputCompare = 0x4,
  kVectorInputCapture = 0x6,
  kVectorIrq1 = 0x8,
  kVectorSwi = 0xA,
  kVectorNmi = 0xC,
  kVectorReset = 0xE,
};

void ResetTimer(TimerState& timer);

// Steps until the counter next equals the output compare value or wraps to
// 0x0000, whichever comes first: 1..65536. Both events set a flag a program
// can read, so both count, whether or not their interrupt is enabled.
inline int TimerCyclesToNextEvent(const TimerState& t) {
  const int toCompare = ((t.compare - t.counter - 1) & 0xFFFF) + 1;  // a full turn when equal
  const int toOverflow = 0x10000 - t.counter;
  return toCompare < toOverflow ? toCompare : toOverflow;
}

// Advances the counter by fewer cycles than TimerCyclesToNextEvent: no
// flag or interrupt can be involved.
inline void SkipTimerCycles(TimerState& t, int cycles) {
  t.counter = static_cast<uint16_t>(t.counter + cycles);
}

// Advances the counter by `cycles` single steps, with the compare and
// overflow events (and their interrupts) where one-step-at-a-time puts them.
void AdvanceTimer(Machine& m, int cycles);

// Dropped while I is set; otherwise stacks PC, X, A, B, CC and jumps through
// the vector at 0xFFF0 + offset. Charges no cycles.
void RaiseInterrupt(Machine& m, int offset);

// On-chip timer registers 0x08..0x0C as the processor sees them.
uint8_t ReadTimerRegister(Machine& m, uint16_t address);
void WriteTimerRegister(Machine& m, uint16_t address, uint8_t value);

}  // namespace korvane

// The MC6803's free-running counter with output compare and overflow.
#pragma once

#include <cstdint>

namespace korvane {

struct Machine;

// As the chip leaves them at reset: the counter from 0, the compare value at
// its top, no flag and no enable.
struct TimerState {
  uint16_t counter = 0x0000;
  uint16_t compare = 0xFFFF;
  uint8_t tcsr = 0x00;  // ICF, OCF, TOF, EICI, EOCI, ETOI, IEDG, OLVL
  bool operator==(const TimerState&) const = default;
};

// Interrupt vector offsets from 0xFFF0.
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

// Advances the counter by `cycles` single steps, setting the compare and
// overflow flags where one-step-at-a-time puts them. A flag whose interrupt
// is enabled is a request from then on (see TakeInterrupt).
void AdvanceTimer(Machine& m, int cycles);

// On-chip timer registers 0x08..0x0C as the processor sees them.
uint8_t ReadTimerRegister(Machine& m, uint16_t address);
void WriteTimerRegister(Machine& m, uint16_t address, uint8_t value);

}  // namespace korvane

// The free-running counter is advanced in jumps from one event to the next
// rather than cycle by cycle.
#include "core/machine.h"

namespace korvane {
namespace {

constexpr uint8_t kOcf = 0x40;
constexpr uint8_t kTof = 0x20;
constexpr uint8_t kFlagBits = 0xE0;  // ICF, OCF, TOF: only events change them
constexpr uint16_t kCounterPreset = 0xFFF8;

}  // namespace

void ResetTimer(TimerState& timer) { timer = TimerState{}; }

void AdvanceTimer(Machine& m, int cycles) {
  TimerState& t = m.timer;
  while (cycles > 0) {
    const int toEvent = TimerCyclesToNextEvent(t);
    if (toEvent > cycles) {
      t.counter = static_cast<uint16_t>(t.counter + cycles);
      return;
    }
    t.counter = static_cast<uint16_t>(t.counter + toEvent);
    cycles -= toEvent;
    if (t.counter == t.compare) t.tcsr |= kOcf;
    if (t.counter == 0) t.tcsr |= kTof;
  }
}

uint8_t ReadTimerRegister(Machine& m, uint16_t address) {
  TimerState& t = m.timer;
  switch (address) {
    case 0x08: {
      const uint8_t value = t.tcsr;
      t.tcsr &= static_cast<uint8_t>(~(kOcf | kTof));
      return value;
    }
    case 0x09: return static_cast<uint8_t>(t.counter >> 8);
    case 0x0A: return static_cast<uint8_t>(t.counter);
    case 0x0B: return static_cast<uint8_t>(t.compare >> 8);
    case 0x0C: return static_cast<uint8_t>(t.compare);
    default: return 0;
  }
}

void WriteTimerRegister(Machine& m, uint16_t address, uint8_t value) {
  TimerState& t = m.timer;
  switch (address) {
    case 0x08: t.tcsr = static_cast<uint8_t>((t.tcsr & kFlagBits) | (value & ~kFlagBits)); break;
    case 0x09: t.counter = kCounterPreset; break;  // the chip presets on any write
    case 0x0B: t.compare = static_cast<uint16_t>((t.compare & 0x00FF) | value << 8); break;
    case 0x0C: t.compare = static_cast<uint16_t>((t.compare & 0xFF00) | value); break;
    default: break;  // 0x0A: the low counter byte cannot be written
  }
}

}  // namespace korvane

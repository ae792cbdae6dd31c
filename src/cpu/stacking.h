// The seven-byte frame that SWI and every interrupt push, shared so the
// two can never disagree with RTI's pull order.
#pragma once

#include "core/machine.h"

namespace korvane {

// PC low, PC high, X low, X high, A, B, CC; each byte written at SP, then
// SP moves down. The caller's copy of the registers is the one updated.
inline void StackRegisters(Machine& m, CpuState& c) {
  const uint8_t frame[7] = {
      static_cast<uint8_t>(c.pc), static_cast<uint8_t>(c.pc >> 8),
      static_cast<uint8_t>(c.x),  static_cast<uint8_t>(c.x >> 8),
      c.a, c.b, c.cc,
  };
  for (uint8_t byte : frame) WriteMemory(m, c.sp--, byte);
}

}  // namespace korvane

// The seven-byte frame that SWI and every interrupt push, shared so the
// two can never disagree with RTI's pull order.
#pragma once

#include <cstdint>

namespace korvane {

// PC low, PC high, X low, X high, A, B, CC; each byte written at SP, then
// SP moves down. The caller's copy of the registers is the one updated, and
// the caller's bus does the writes: the scheduler's bus has to see them.
template <typename Registers, typename WriteByte>
inline void StackRegisters(Registers& c, WriteByte&& write) {
  const uint8_t frame[7] = {
      static_cast<uint8_t>(c.pc), static_cast<uint8_t>(c.pc >> 8),
      static_cast<uint8_t>(c.x),  static_cast<uint8_t>(c.x >> 8),
      static_cast<uint8_t>(c.a), static_cast<uint8_t>(c.b), static_cast<uint8_t>(c.cc),
  };
  for (uint8_t byte : frame) {
    write(static_cast<uint16_t>(c.sp), byte);
    c.sp = static_cast<uint16_t>(c.sp - 1);
  }
}

}  // namespace korvane

#include "core/machine.h"

namespace korvane {

int ExecuteInstruction(Machine& m) { (void)m; return 2; }
uint16_t ReadWord(Machine& m, uint16_t address) {
  return static_cast<uint16_t>(ReadMemory(m, address) << 8 | ReadMemory(m, static_cast<uint16_t>(address + 1)));
}

}  // namespace korvane

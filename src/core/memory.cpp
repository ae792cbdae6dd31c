#include "core/machine.h"

namespace korvane {

uint8_t ReadMemorySlow(Machine& m, uint16_t address) { (void)m; (void)address; return 0xFF; }
void WriteMemorySlow(Machine& m, uint16_t address, uint8_t value) { (void)m; (void)address; (void)value; }
void BuildMemoryMap(Machine& m) { (void)m; }
void InitialiseRam(Machine& m) { (void)m; }
uint8_t DebuggerReadByte(Machine& m, uint16_t address) { return ReadMemory(m, address); }

}  // namespace korvane

#include "video/ef9345.h"

#include "core/machine.h"

namespace korvane {

uint8_t Ef9345Read(Machine& m, int address) { (void)m; (void)address; return 0; }
void Ef9345Write(Machine& m, int address, uint8_t value) { (void)m; (void)address; (void)value; }
void Ef9345Reset(Machine& m) { (void)m; }
int Ef9345Address(uint8_t y, uint8_t x) { (void)y; (void)x; return 0; }

}  // namespace korvane

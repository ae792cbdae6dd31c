#include "core/machine.h"

namespace korvane {

void ResetTimer(TimerState& timer) { timer = TimerState{}; }
void AdvanceTimer(Machine& m, int cycles) { (void)m; (void)cycles; }
void RaiseInterrupt(Machine& m, int offset) { (void)m; (void)offset; }
uint8_t ReadTimerRegister(Machine& m, uint16_t address) { (void)m; (void)address; return 0; }
void WriteTimerRegister(Machine& m, uint16_t address, uint8_t value) { (void)m; (void)address; (void)value; }

}  // namespace korvane

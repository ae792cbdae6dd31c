#include "core/machine.h"

namespace korvane {

int RunCycles(Machine& m, int budget) { (void)m; (void)budget; return 0; }
void ProcessorReset(Machine& m) { (void)m; }
int CyclesPerSample(const Machine& m) { return m.settings.frequencyKhz * 1000 / 22050; }

}  // namespace korvane

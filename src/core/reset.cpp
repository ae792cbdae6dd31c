#include "core/machine.h"

namespace korvane {

void HardReset(Machine& m) { (void)m; }

}  // namespace korvane

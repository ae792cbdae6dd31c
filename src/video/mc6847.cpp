#include "video/mc6847.h"

#include "core/machine.h"

namespace korvane {

void DrawMc6847Row(Machine& m, int row) { (void)m; (void)row; }

}  // namespace korvane

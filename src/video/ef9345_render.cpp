#include "core/machine.h"
#include "video/ef9345.h"

namespace korvane {

void DrawEf9345Row(Machine& m, int row) { (void)m; (void)row; }
void Ef9345DisplaySetup(Machine& m) { (void)m; }
void BuildAccentSets(Machine& m) { (void)m; }

}  // namespace korvane

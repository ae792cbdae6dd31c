#include "video/frame_buffer.h"

#include "core/machine.h"

namespace korvane {

void BuildPalette(Machine& m) { (void)m; }
void PutCell8x12(Machine& m, const uint8_t cell[96], int column, int row) { (void)m; (void)cell; (void)column; (void)row; }
void PutCell8x10(Machine& m, const uint8_t cell[80], int column, int row) { (void)m; (void)cell; (void)column; (void)row; }
void PutCell6x10(Machine& m, const uint8_t cell[60], int halfColumn, int row) { (void)m; (void)cell; (void)halfColumn; (void)row; }

}  // namespace korvane

#include "cpu/disassembler.h"

#include "core/machine.h"

namespace korvane {

int Disassemble(Machine& m, int address, std::string& line) { (void)m; line.clear(); return address + 1; }

}  // namespace korvane

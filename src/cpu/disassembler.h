// One 30-character listing line per instruction, for the debugger.
#pragma once

#include <string>

namespace korvane {

struct Machine;

// Writes the line for the instruction at `address` into `line` and returns
// the address after it (address + length, not reduced modulo 65536).
// Bytes are read with DebuggerReadByte.
int Disassemble(Machine& m, int address, std::string& line);

}  // namespace korvane

// Printer output appended to korvane-printer.txt in the program directory.
#pragma once

#include <cstdint>
#include <cstdio>

namespace korvane {

struct Machine;

struct Printer {
  std::FILE* file = nullptr;  // open until a carriage return is printed
};

// PC = 0xF9D3, resume 0xF9EE; the character is in B.
void PrinterTrap(Machine& m, uint16_t resume);
void ClosePrinter(Machine& m);

}  // namespace korvane

// Printer output appended to korvane-printer.txt in the program directory,
// a regular file: anything else there is refused, with a warning.
#pragma once

#include <cstdint>
#include <cstdio>

namespace korvane {

struct Machine;

struct Printer {
  std::FILE* file = nullptr;  // open until the end of a line is printed
  // The file could not be opened or written; said once per machine, since
  // the ROM prints character by character.
  bool failureReported = false;
};

// PC = 0xF9D3, resume 0xF9EE; the character is in B. The CR that ends a
// printed line reaches the file as LF, the end of a line on Linux; every
// other byte as sent.
void PrinterTrap(Machine& m, uint16_t resume);
// Warns (once) when the buffered output could not be written.
void ClosePrinter(Machine& m);

}  // namespace korvane

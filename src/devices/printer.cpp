#include "devices/printer.h"

#include "core/machine.h"

namespace korvane {

void PrinterTrap(Machine& m, uint16_t resume) { (void)m; (void)resume; }
void ClosePrinter(Machine& m) { if (m.printer.file) { std::fclose(m.printer.file); m.printer.file = nullptr; } }

}  // namespace korvane

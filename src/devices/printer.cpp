#include "devices/printer.h"

#include "core/machine.h"

namespace korvane {

namespace {
constexpr uint8_t kCarriageReturn = 13;
}

void PrinterTrap(Machine& m, uint16_t resume) {
  Printer& printer = m.printer;
  if (!printer.file) {
    // Append in binary so earlier output survives and bytes land exactly as
    // BASIC sent them (lines end with CR alone).
    std::string path = m.programDirectory + "korvane-printer.txt";
    printer.file = std::fopen(path.c_str(), "ab");
    // Without a file the ROM's own serial loop runs and the character is lost;
    // the next character tries again.
    if (!printer.file) return;
  }
  uint8_t character = m.cpu.b;
  std::fputc(character, printer.file);
  m.cpu.pc = resume;
  // Closing at each end of line puts the text on disk for whoever reads the
  // file while the emulator runs.
  if (character == kCarriageReturn) ClosePrinter(m);
}

void ClosePrinter(Machine& m) {
  if (m.printer.file) {
    std::fclose(m.printer.file);
    m.printer.file = nullptr;
  }
}

}  // namespace korvane

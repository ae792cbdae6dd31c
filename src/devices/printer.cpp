#include "devices/printer.h"

#include <unistd.h>

#include "core/host_file.h"
#include "core/machine.h"
#include "core/warnings.h"

namespace korvane {

namespace {

constexpr uint8_t kCarriageReturn = 13;
constexpr int kLineFeed = 10;

std::string PrinterPath(const Machine& m) { return m.programDirectory + "korvane-printer.txt"; }

void ReportPrinterFailure(Machine& m) {
  if (m.printer.failureReported) return;
  m.printer.failureReported = true;
  PostWarningAbout(m, kMessagePrinterFile, PrinterPath(m));
}

}  // namespace

void PrinterTrap(Machine& m, uint16_t resume) {
  Printer& printer = m.printer;
  if (!printer.file) {
    // Appended so earlier output survives, in binary so bytes land as sent;
    // a FIFO or a device put in the file's place is refused, not waited on.
    const int fd = OpenHostFileForAppending(PrinterPath(m));
    printer.file = fd >= 0 ? ::fdopen(fd, "ab") : nullptr;
    if (fd >= 0 && !printer.file) ::close(fd);
    // Without a file the ROM's own serial loop runs and the character is lost;
    // the next character tries again.
    if (!printer.file) {
      ReportPrinterFailure(m);
      return;
    }
  }
  const uint8_t character = m.cpu.b;
  const bool endOfLine = character == kCarriageReturn;
  if (std::fputc(endOfLine ? kLineFeed : character, printer.file) == EOF) ReportPrinterFailure(m);
  m.cpu.pc = resume;
  // Closing at each end of line puts the text on disk for whoever reads the
  // file while the emulator runs.
  if (endOfLine) ClosePrinter(m);
}

void ClosePrinter(Machine& m) {
  if (!m.printer.file) return;
  // A full disk often shows only here, when the buffer is written out.
  const bool written = std::ferror(m.printer.file) == 0;
  const bool closed = std::fclose(m.printer.file) == 0;
  m.printer.file = nullptr;
  if (!written || !closed) ReportPrinterFailure(m);
}

}  // namespace korvane

// `korvane-cli disasm`: a binary file laid out at its origin in a flat 64 KB
// space, listed with the debugger's disassembler.
#include <array>
#include <cstdio>
#include <memory>

#include "cli/commands.h"
#include "core/front_end.h"
#include "core/machine.h"
#include "cpu/disassembler.h"

namespace korvane::cli {

int DisassembleFile(const DisasmOptions& options) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(options.file, bytes)) return 1;
  if (bytes.size() > 0x10000) bytes.resize(0x10000);  // the rest would only wrap over itself

  auto flat = std::make_unique<std::array<uint8_t, 0x10000>>();
  flat->fill(0xFF);
  for (size_t i = 0; i < bytes.size(); ++i) (*flat)[(options.origin + i) & 0xFFFF] = bytes[i];

  auto machine = std::make_unique<Machine>();
  Machine& m = *machine;
  MapFlatMemory(m, flat->data());

  const uint64_t limit = options.count.value_or(UINT64_MAX);
  uint64_t offset = 0;
  std::string line;
  for (uint64_t printed = 0; printed < limit; ++printed) {
    if (!options.count && offset >= bytes.size()) break;
    const int address = (options.origin + offset) & 0xFFFF;
    const int next = Disassemble(m, address, line);
    std::printf("%s\n", line.c_str());
    offset += next > address ? next - address : 1;
  }
  return 0;
}

}  // namespace korvane::cli

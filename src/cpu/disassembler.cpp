// Listing lines have fixed columns so the debugger can show them in a
// plain monospaced list: address, dump, mnemonic at 15, operand at 21.
#include "cpu/disassembler.h"

#include <cstdio>

#include "core/machine.h"
#include "cpu/opcode_table.h"

namespace korvane {
namespace {

constexpr size_t kMnemonicColumn = 15;
constexpr size_t kOperandColumn = 21;
constexpr size_t kLineLength = 30;

void PadTo(std::string& line, size_t column) {
  // A line already at or past the column is left as it is: text is never cut, and no separating
  // blank is added.
  if (line.size() < column) line.append(column - line.size(), ' ');
}

std::string Hex(const char* format, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

int Disassemble(Machine& m, int address, std::string& line) {
  // Reads use the address wrapped to 16 bits, while the returned address is built from the
  // unwrapped argument: a two-byte instruction at 0xFFFF takes its operand from 0x0000 and returns
  // 0x10001.
  const uint16_t at = static_cast<uint16_t>(address);
  const uint8_t opcode = DebuggerReadByte(m, at);
  const OperandForm form = OperandFormOf(opcode);
  const int operandLength = OperandLength(form);

  line = Hex("%04x ", at) + Hex("%02x", opcode);
  unsigned value = 0;
  for (int i = 1; i <= operandLength; ++i) {
    const uint8_t byte = DebuggerReadByte(m, static_cast<uint16_t>(at + i));
    line += Hex("%02x", byte);
    // The high byte comes first, so operand bytes 12 34 give 0x1234.
    value = value << 8 | byte;
  }

  std::string operand;
  switch (form) {
    case OperandForm::kInherent: break;
    case OperandForm::kImmediate8: operand = Hex("#$%02x", value); break;
    case OperandForm::kImmediate16: operand = Hex("#$%04x", value); break;
    case OperandForm::kDirect: operand = Hex("/$%02x", value); break;
    case OperandForm::kIndexed: operand = Hex("$%02x,X", value); break;
    case OperandForm::kExtended: operand = Hex("$%04x", value); break;
    case OperandForm::kRelative:
      // The signed offset counts from the byte after the two-byte branch: at 0x1000, offset FE is
      // -2 and gives 0x1002 - 2 = 0x1000, a branch to itself. The cast wraps targets beyond either
      // end of memory, keeping them to four digits.
      operand = Hex("$%04x", static_cast<uint16_t>(at + 2 + static_cast<int8_t>(value)));
      break;
  }

  PadTo(line, kMnemonicColumn);
  line += kOpcodeMnemonics[opcode];
  PadTo(line, kOperandColumn);
  line += operand;
  PadTo(line, kLineLength);
  return address + 1 + operandLength;
}

}  // namespace korvane

/*
 * Turns machine and video memory, processor flags and typed fields into the debugger's text and
 * back. The dump functions gather sixteen bytes and share DumpLine for the layout, while the
 * listings call DisassemblyLine repeatedly, each call giving the address for the next. The two
 * parsers differ in strictness: ParseHexField takes what it can, ParseHexBytes rejects the whole
 * text on one bad word. No state is kept between calls.
 */
#include "ui/debugger_lines.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>

#include "core/hex_number.h"
#include "core/machine.h"
#include "cpu/disassembler.h"
#include "video/ef9345.h"

namespace korvane::ui {
namespace {

constexpr std::string_view kBlanks = " \t";

// Control codes, DEL and the upper half have no glyph of their own here.
char Printable(uint8_t byte) { return byte < 0x20 || byte >= 0x7F ? '.' : static_cast<char>(byte); }

// The patch area ends 4 KB on, or at the top of the address space.
int PatchEnd(int address) { return std::min(address + kPatchRange, 0xFFFF); }

}  // namespace

std::string Hex2(unsigned value) {
  char text[8];
  // The width in the format is only a minimum, so the mask is what holds the result to two digits:
  // 0x1234 gives "34".
  std::snprintf(text, sizeof text, "%02x", value & 0xFF);
  return text;
}

std::string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04x", value & 0xFFFF);
  return text;
}

std::string DumpLine(int address, const std::array<uint8_t, kDumpLineBytes>& bytes) {
  std::string line = Hex4(static_cast<unsigned>(address));
  for (uint8_t byte : bytes) line += '\t' + Hex2(byte);
  line += "\t  ";
  for (uint8_t byte : bytes) line += Printable(byte);
  return line;
}

std::string MemoryDumpLine(Machine& m, int address) {
  std::array<uint8_t, kDumpLineBytes> bytes{};
  for (int i = 0; i < kDumpLineBytes; ++i) bytes[i] = DebuggerReadByte(m, static_cast<uint16_t>(address + i));
  return DumpLine(address, bytes);
}

std::string Ef9345DumpLine(const Ef9345State& ef9345, int address) {
  std::array<uint8_t, kDumpLineBytes> bytes{};
  for (int i = 0; i < kDumpLineBytes; ++i) bytes[i] = ef9345.memory[(address + i) % kEf9345MemorySize];
  return DumpLine(address, bytes);
}

std::string DumpStartLine(int index) { return Hex4(static_cast<unsigned>(index * kDumpStartStep)); }

std::string FlagsText(uint8_t cc) {
  // H I N Z V C are CC bits 5 down to 0, shown at positions 1, 3, ... 11.
  std::string text = " 0 0 0 0 0 0";
  // With cc = 0x05, bits 2 and 0 set positions 7 and 11, giving " 0 0 0 1 0 1". Bits 7 and 6 are
  // not shown.
  for (int bit = 5; bit >= 0; --bit)
    if (cc & (1 << bit)) text[1 + 2 * (5 - bit)] = '1';
  return text;
}

unsigned ParseHexField(const std::string& text, int maxDigits) {
  const std::string_view field(text);
  // A blank or empty text finds nothing; clamping to the size makes substr return an empty view
  // where npos would throw.
  const size_t start = std::min(field.find_first_not_of(kBlanks), field.size());
  return static_cast<unsigned>(LeadingHex(field.substr(start), static_cast<size_t>(maxDigits)).value);
}

std::optional<std::vector<uint8_t>> ParseHexBytes(const std::string& text) {
  const std::string_view all(text);
  std::vector<uint8_t> bytes;
  for (size_t at = all.find_first_not_of(kBlanks); at != std::string_view::npos;
       at = all.find_first_not_of(kBlanks, at)) {
    const size_t end = std::min(all.find_first_of(kBlanks, at), all.size());
    const std::string_view word = all.substr(at, end - at);
    // The length test comes on top of the value limit, so "041" is refused although its value
    // would fit a byte. A text with no words yields an empty vector, not nullopt.
    const std::optional<uint64_t> byte = word.size() <= 2 ? ParseHex(word, 0xFF) : std::nullopt;
    if (!byte) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(*byte));
    at = end;
  }
  return bytes;
}

std::string DisassemblyLine(Machine& m, int address, int& next) {
  std::string line;
  next = Disassemble(m, address, line);
  std::transform(line.begin(), line.end(), line.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return line;
}

std::vector<std::string> DisassembleLines(Machine& m, int address, int count) {
  std::vector<std::string> lines;
  int at = address;
  for (int i = 0; i < count; ++i) {
    int next = 0;
    lines.push_back(DisassemblyLine(m, at, next));
    // Wraps the listing: a next address of 0x10001 continues at 0x0001, so `count` lines always
    // come back.
    at = next & 0xFFFF;
  }
  return lines;
}

std::vector<std::string> PatchDisassembly(Machine& m, int address) {
  const int end = PatchEnd(address);
  std::vector<std::string> lines;
  int at = address;
  do {
    int next = 0;
    lines.push_back(DisassemblyLine(m, at, next));
    at = next;  // unreduced, so a last instruction past 0xFFFF ends the list
  } while (at < end);
  return lines;
}

std::vector<std::string> PatchDump(Machine& m, int address) {
  const int end = PatchEnd(address);
  std::vector<std::string> lines;
  int at = address;
  // A start at 0xFFF8 gives one line, whose last eight bytes are read from 0000 on.
  do {
    lines.push_back(MemoryDumpLine(m, at));
    at += kDumpLineBytes;
  } while (at < end);
  return lines;
}

// The search is case-sensitive and relies on the upper case that DisassemblyLine produces.
bool StepsOver(const std::string& disassemblyLine) { return disassemblyLine.find("SR") != std::string::npos; }

std::string ClipboardText(const std::vector<std::string>& lines) {
  std::string text;
  for (std::string line : lines) {
    // Stops at the first line that does not fit, even if a later one would, so the copy has no
    // gaps.
    if (line.size() + text.size() > kClipboardLimit) break;
    std::replace(line.begin(), line.end(), '\t', ' ');
    text += line;
    text += "\r\n";
  }
  return text;
}

}  // namespace korvane::ui

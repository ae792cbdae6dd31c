#include "video/screen_text.h"

#include "core/machine.h"

namespace korvane {
namespace {

// The MC6847's internal codes 0..31 are the upper-case half of ASCII
// (@, A..Z, [ \ ] and the two arrows, read here as ^ and _).
char Mc6847Character(uint8_t b) {
  if (b & 0x80) return ' ';  // semigraphics
  int code = b & 0x3F;
  return static_cast<char>(code < 32 ? code + 64 : code);
}

std::vector<std::string> Mc6847Text(const Machine& m) {
  std::vector<std::string> lines;
  for (int t = 0; t < 16; ++t) {
    std::string line;
    for (int k = 0; k < 32; ++k) line += Mc6847Character(m.memory.ram[0x4000 + 32 * t + k]);
    lines.push_back(line);
  }
  return lines;
}

char Printable(uint8_t code) { return code >= 32 && code <= 126 ? static_cast<char>(code) : '.'; }

// The character byte of each position as the renderer finds it: C in the
// three-byte mode, the code byte S (second district) in the row-attribute
// mode, both characters of a pair in the 80-column mode.
std::vector<std::string> Ef9345Text(const Machine& m) {
  const Ef9345State& s = m.ef9345;
  std::vector<std::string> lines;
  for (int row = 0; row <= 24; ++row) {
    int memoryRow = Ef9345DisplayMemoryRow(s, row);
    std::string line;
    for (int c = 0; c < 40; ++c) {
      int p = c + 64 * memoryRow;
      if (s.mode == 3) {
        line += Printable(Ef9345DisplayByte(s, p, 0));
        line += Printable(Ef9345DisplayByte(s, p, 1));
      } else {
        line += Printable(Ef9345DisplayByte(s, p, s.mode == 4 ? 1 : 0));
      }
    }
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::vector<std::string> ScreenText(Machine& m) {
  return m.memory.ef9345Video ? Ef9345Text(m) : Mc6847Text(m);
}

}  // namespace korvane

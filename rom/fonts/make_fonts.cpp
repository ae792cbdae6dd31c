// Build-time tool: turns the drawn glyph sources (mc6847.txt, ef9345.txt)
// into a C++ file of byte tables, and draws the EF9345's regular mosaic and
// graphic sets by rule. Any malformed glyph stops the build with a message
// naming the line, so a slip in the drawings cannot produce a silent blank.
//
//   make_fonts <mc6847.txt> <ef9345.txt> <output.cpp>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Glyph {
  int code;
  std::vector<std::string> rows;
};

[[noreturn]] void Fail(const std::string& file, int line, const std::string& what) {
  std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), line, what.c_str());
  std::exit(1);
}

// "glyph <code> <name>" then exactly `height` rows of `width` '#'/'.';
// lines starting with ';' and blank lines separate glyphs.
std::vector<Glyph> ReadGlyphs(const std::string& file, int width, int height) {
  std::ifstream in(file);
  if (!in) Fail(file, 0, "cannot open");
  std::vector<Glyph> glyphs;
  std::string text;
  int lineNumber = 0;
  while (std::getline(in, text)) {
    ++lineNumber;
    if (text.empty() || text[0] == ';') continue;
    if (text.rfind("glyph ", 0) == 0) {
      glyphs.push_back({static_cast<int>(std::strtol(text.c_str() + 6, nullptr, 0)), {}});
      continue;
    }
    if (glyphs.empty()) Fail(file, lineNumber, "dots before the first glyph line");
    if (static_cast<int>(text.size()) != width ||
        text.find_first_not_of("#.") != std::string::npos)
      Fail(file, lineNumber, "a row must be " + std::to_string(width) + " of '#' and '.'");
    if (static_cast<int>(glyphs.back().rows.size()) == height)
      Fail(file, lineNumber, "too many rows in this glyph");
    glyphs.back().rows.push_back(text);
  }
  for (const Glyph& g : glyphs)
    if (static_cast<int>(g.rows.size()) != height)
      Fail(file, lineNumber, "glyph " + std::to_string(g.code) + " is short of rows");
  return glyphs;
}

void ExpectCodes(const std::string& file, const std::vector<Glyph>& glyphs, int first, int count) {
  if (static_cast<int>(glyphs.size()) != count)
    Fail(file, 0, "expected " + std::to_string(count) + " glyphs");
  for (int i = 0; i < count; ++i)
    if (glyphs[i].code != first + i)
      Fail(file, 0, "glyph " + std::to_string(glyphs[i].code) + " is out of order");
}

// The MC6847 keeps its 5 dots in bits 5..1, leftmost in bit 5.
std::vector<uint8_t> Mc6847Bytes(const std::vector<Glyph>& glyphs) {
  std::vector<uint8_t> bytes;
  for (const Glyph& g : glyphs)
    for (const std::string& row : g.rows) {
      uint8_t b = 0;
      for (int d = 0; d < 5; ++d)
        if (row[d] == '#') b |= 0x20 >> d;
      bytes.push_back(b);
    }
  return bytes;
}

using DotTest = std::function<bool(int dot, int line)>;

// EF9345 set layout: four codes interleave their lines in 64-byte blocks;
// bit 0 is the leftmost dot.
void PutEf9345Glyph(std::vector<uint8_t>& rom, int set, int code, const DotTest& lit) {
  for (int line = 0; line < 10; ++line) {
    uint8_t b = 0;
    for (int dot = 0; dot < 8; ++dot)
      if (lit(dot, line)) b |= 1 << dot;
    rom[set * 2048 + ((code >> 2) & 31) * 64 + line * 4 + (code & 3)] = b;
  }
}

// Set 2: 2 x 3 mosaic blocks, bits 0..5 from the top left, row by row.
// Bands of 3, 4 and 3 lines, halves of 4 dots. Codes with bit 6 clear are
// the separated ones: each block leaves its first dot and its last line
// dark; with bit 6 set the blocks join.
bool MosaicDot(int code, int dot, int line) {
  static const int kBandOf[10] = {0, 0, 0, 1, 1, 1, 1, 2, 2, 2};
  static const int kBandEnd[3] = {2, 6, 9};
  int band = kBandOf[line];
  int half = dot / 4;
  if (!(code & (1 << (2 * band + half)))) return false;
  if (!(code & 0x40)) return dot % 4 != 0 && line != kBandEnd[band];
  return true;
}

// Box-drawing arms from the centre: bit 0 up, 1 right, 2 down, 3 left.
bool BoxDot(int arms, bool thick, int dot, int line) {
  int dot0 = 3, dot1 = thick ? 4 : 3;
  int line0 = thick ? 3 : 4, line1 = thick ? 6 : 5;
  bool inColumn = dot >= dot0 && dot <= dot1;
  bool inRow = line >= line0 && line <= line1;
  return ((arms & 1) && inColumn && line <= line1) || ((arms & 4) && inColumn && line >= line0) ||
         ((arms & 8) && inRow && dot <= dot1) || ((arms & 2) && inRow && dot >= dot0);
}

// Set 3: graphic shapes, each group drawn by one rule.
bool GraphicDot(int code, int dot, int line) {
  double x = (dot + 0.5) / 8, y = (line + 0.5) / 10;  // 0..1 across the cell
  if (code < 0x10) return BoxDot(code, false, dot, line);
  if (code < 0x20) return BoxDot(code & 15, true, dot, line);
  if (code < 0x30) return code & (1 << ((line >= 5) * 2 + (dot >= 4)));  // quarter blocks
  if (code < 0x3A) return line >= 10 - (code - 0x30 + 1);                // rising bottom fill
  switch (code) {
    case 0x3A: return (dot + 2 * line) % 4 == 0;         // light shade
    case 0x3B: return (dot + line) % 2 == 0;             // chequer
    case 0x3C: return (dot + 2 * line) % 4 != 0;         // dark shade
    case 0x3D: return line % 2 == 0;                     // horizontal stripes
    case 0x3E: return dot % 2 == 0;                      // vertical stripes
    case 0x3F: return true;                              // full block
    default: break;
  }
  if (code < 0x48) return dot < code - 0x40 + 1;          // left fill
  if (code < 0x50) return dot >= 8 - (code - 0x48 + 1);   // right fill
  switch (code) {
    case 0x50: return std::fabs(x - (1 - y)) < 0.09;                              // slash
    case 0x51: return std::fabs(x - y) < 0.09;                                    // backslash
    case 0x52: return std::fabs(x - y) < 0.09 || std::fabs(x - (1 - y)) < 0.09;   // cross
    case 0x53: return x <= y;                                                     // lower left
    case 0x54: return x >= 1 - y;                                                 // lower right
    case 0x55: return x <= 1 - y;                                                 // upper left
    case 0x56: return x >= y;                                                     // upper right
    case 0x57: return std::fabs(x - 0.5) + std::fabs(y - 0.5) <= 0.5;             // diamond
    default: break;
  }
  if (code < 0x60) return line < code - 0x58 + 1;         // top fill
  return !GraphicDot(code - 0x60, dot, line);             // inverses of 0x00..0x1F
}

std::vector<uint8_t> Ef9345Bytes(const std::vector<Glyph>& alphanumerics) {
  std::vector<uint8_t> rom(8192, 0);
  for (const Glyph& g : alphanumerics)
    for (int set = 0; set < 2; ++set)
      PutEf9345Glyph(rom, set, g.code, [&](int dot, int line) { return g.rows[line][dot] == '#'; });
  for (int code = 0; code < 128; ++code) {
    PutEf9345Glyph(rom, 2, code, [&](int dot, int line) { return MosaicDot(code, dot, line); });
    PutEf9345Glyph(rom, 3, code, [&](int dot, int line) { return GraphicDot(code, dot, line); });
  }
  return rom;
}

void WriteTable(std::FILE* out, const char* name, const std::vector<uint8_t>& bytes) {
  std::fprintf(out, "extern const uint8_t %s[%zu];\nconst uint8_t %s[%zu] = {", name, bytes.size(),
               name, bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i)
    std::fprintf(out, "%s0x%02X,", i % 16 ? " " : "\n    ", bytes[i]);
  std::fprintf(out, "\n};\n\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_fonts <mc6847.txt> <ef9345.txt> <output.cpp>\n");
    return 2;
  }
  std::vector<Glyph> mc6847 = ReadGlyphs(argv[1], 5, 7);
  ExpectCodes(argv[1], mc6847, 0, 64);
  std::vector<Glyph> ef9345 = ReadGlyphs(argv[2], 8, 10);
  ExpectCodes(argv[2], ef9345, 32, 96);

  std::FILE* out = std::fopen(argv[3], "w");
  if (!out) Fail(argv[3], 0, "cannot create");
  std::fprintf(out, "// Generated by make_fonts from rom/fonts/*.txt; edit those instead.\n"
                    "#include <cstdint>\n\nnamespace korvane::generated {\n\n");
  WriteTable(out, "kMc6847Font", Mc6847Bytes(mc6847));
  WriteTable(out, "kEf9345Charset", Ef9345Bytes(ef9345));
  std::fprintf(out, "}  // namespace korvane::generated\n");
  return std::fclose(out) == 0 ? 0 : 1;
}

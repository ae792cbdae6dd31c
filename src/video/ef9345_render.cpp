// The EF9345 picture, one character row at a time.
//
// Two situations run past the memory's edges, and Korvane settles both the
// same way the command engine does, by wrapping:
//  - an origin (ROR bits 4..0) that puts a display row's memory row above 31
//    continues at row 8, exactly as the main pointer's row step does, so a
//    page scrolled by the origin cycles through rows 8..31;
//  - a display base with ROR bit 7 set (16 KB further on) and the second and
//    third bytes of a position wrap at 16 KB (address & 0x3FFF).
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/machine.h"
#include "video/ef9345.h"

namespace korvane {
namespace {

constexpr int kAddressMask = kEf9345MemorySize - 1;
constexpr int kColumns = 40;
constexpr int kLastDrawnRow = 24;
constexpr int kBusyPerRow = 416;

// A 40-column cell as ten lines of eight dots (see RepeatIndex).
struct Cell {
  uint64_t lines[10];
  uint8_t* Indices() { return reinterpret_cast<uint8_t*>(lines); }
};

// Glyph and mosaic lines keep their leftmost dot in bit 0.
constexpr std::array<uint64_t, 256> kDotMasks = DotMasks(0);

// Doubling states (one per column, kept from row to row).
enum Doubling : uint8_t {
  kNormal = 0,
  kUpperLeft = 1,
  kUpperRight = 2,
  kTallUpper = 3,
  kLowerLeft = 4,
  kWideLeft = 5,
  kLowerRight = 8,
  kWideRight = 10,
  kTallLower = 12,
};

bool IsLeftHalf(uint8_t state) {
  return state == kUpperLeft || state == kLowerLeft || state == kWideLeft;
}

uint8_t Bit(uint8_t value, int bit) { return (value >> bit) & 1; }

// What a 40-column character is painted with.
struct Look {
  uint8_t background = 0;
  uint8_t foreground = 0;
  bool flash = false;
  bool negative = false;
  bool conceal = false;
  bool insert = false;
  bool underline = false;
};

const uint8_t* SlotBase(const Machine& m, const GlyphSlot& slot) {
  static const uint8_t kBlankSet[kEf9345DistrictSize] = {};
  switch (slot.source) {
    case GlyphSource::kRom:
      // No character ROM yet (a machine never hard-reset): blank glyphs.
      if (m.roms.ef9345Charset.size() < 4 * static_cast<size_t>(kEf9345DistrictSize))
        return kBlankSet;
      return m.roms.ef9345Charset.data() + slot.offset;
    case GlyphSource::kAccent:
      return m.ef9345.accentSets.data() + slot.offset;
    case GlyphSource::kMemory:
      return m.ef9345.memory.data() + slot.offset;
  }
  return kBlankSet;
}

const uint8_t* Glyph(const Machine& m, int slot, uint8_t code) {
  return SlotBase(m, m.ef9345.slots[slot]) + ((code >> 2) & 31) * 64 + (code & 3);
}

Cell MarginCell(const Ef9345State& s) {
  Cell margin;
  for (uint64_t& line : margin.lines) line = RepeatIndex(s.marginColour);
  return margin;
}

void PutMarginRow(Machine& m, int layoutRow) {
  Cell margin = MarginCell(m.ef9345);
  for (int c = 0; c < 42; ++c) PutCellLines8x10(m, margin.lines, c, layoutRow);
}

// The new doubling state of a column, from its left neighbour in this row,
// its own state in the previous drawn row, and the request t (bit 0 double
// width, bit 1 double height).
uint8_t NextDoubling(const std::array<uint8_t, kColumns>& states, int c, int t) {
  if (c > 0 && states[c - 1] == kUpperLeft) return kUpperRight;
  if (c > 0 && states[c - 1] == kWideLeft) return kWideRight;
  switch (states[c]) {
    case kUpperLeft: return kLowerLeft;
    case kUpperRight: return kLowerRight;
    case kTallUpper: return kTallLower;
    default: break;
  }
  static constexpr uint8_t kFromRequest[4] = {kNormal, kWideLeft, kTallUpper, kUpperLeft};
  return kFromRequest[t & 3];
}

// Stretches the half or quarter of the cell the state names over the whole.
void ApplyDoubling(Cell& cell, uint8_t state) {
  if (state == kNormal) return;
  if ((state & 0xA) == 0 || (state & 5) == 0) {
    int from = (state & 0xA) == 0 ? 0 : 4;
    for (int l = 0; l < 10; ++l) {
      uint8_t* line = cell.Indices() + 8 * l;
      uint8_t half[4];
      std::memcpy(half, line + from, 4);
      for (int d = 0; d < 8; ++d) line[d] = half[d / 2];
    }
  }
  if ((state & 0xC) == 0 || (state & 3) == 0) {
    int from = (state & 0xC) == 0 ? 0 : 5;
    uint64_t half[5];
    std::memcpy(half, cell.lines + from, sizeof half);
    for (int l = 0; l < 10; ++l) cell.lines[l] = half[l / 2];
  }
}

// The main pointer's row and column, folded as its address is, without the
// district bits: the cursor shows on every page at the same place.
bool CursorAt(const Ef9345State& s, int position) {
  return position == Ef9345Address(s.registers[kR6] & 0x1F, s.registers[kR7] & 0x3F);
}

void PaintCharacter(Machine& m, const uint8_t* glyph, const Look& look, int position, uint8_t doubling,
                    int column, int layoutRow) {
  const Ef9345State& s = m.ef9345;
  uint8_t pat = s.registers[kPat];
  bool blink = m.scheduler.blinkPhase == 1;
  uint8_t g = look.background;
  uint8_t h = look.foreground;
  if (look.flash && (pat & 0x40) && blink) h = g;
  if (look.conceal && (pat & 0x08)) h = g;
  if (look.negative) std::swap(g, h);
  int insertRule = (pat >> 4) & 3;
  if (insertRule == 3) {
    h += 8;
    g += 8;
  } else if (!look.insert) {
    h += 8;
    if (insertRule != 0) g += 8;
  }
  bool underline = look.underline;
  if (CursorAt(s, position)) {
    int cursor = (s.registers[kMat] >> 4) & 7;
    bool shown = cursor == 4 || cursor == 5 || ((cursor == 6 || cursor == 7) && blink);
    if (shown && (cursor & 1) == 0) {
      // Complemented colours: the three colour bits flip, the insert 8 stays.
      g = (23 - g) & 15;
      h = (23 - h) & 15;
    } else if (shown) {
      underline = !underline;
    }
  }
  uint64_t fg = RepeatIndex(h);
  uint64_t bg = RepeatIndex(g);
  Cell cell;
  for (int l = 0; l < 10; ++l) cell.lines[l] = SelectDots(kDotMasks[glyph[4 * l]], fg, bg);
  if (underline) cell.lines[9] = fg;
  ApplyDoubling(cell, doubling);
  PutCellLines8x10(m, cell.lines, column + 1, layoutRow);
}

// Four colours named by the bits set in A; dot pairs take their colour from
// two-bit groups of a pattern stored in the video memory.
void PaintQuadrichrome(Machine& m, uint8_t c, uint8_t b, uint8_t a, int column, int layoutRow) {
  uint8_t colours[4] = {7, 7, 7, 7};
  for (int bit = 0, n = 0; bit < 8 && n < 4; ++bit)
    if (a & (1 << bit)) colours[n++] = static_cast<uint8_t>(bit);
  int district = 4 * Bit(b, 5) + 2 * Bit(b, 3) + Bit(b, 4);
  bool tall = b & 0x02;
  int firstLine = tall && (b & 0x04) ? 5 : 0;
  const uint8_t* pattern = m.ef9345.memory.data() + district * kEf9345DistrictSize +
                           ((c & 0x7F) >> 2) * 64 + (c & 3);
  Cell cell;
  uint8_t* dots = cell.Indices();
  for (int l = 0; l < 10; ++l) {
    uint8_t bits = pattern[4 * (firstLine + (tall ? l / 2 : l))];
    for (int pair = 0; pair < 4; ++pair) {
      uint8_t colour = colours[(bits >> (2 * pair)) & 3];
      dots[8 * l + 2 * pair] = colour;
      dots[8 * l + 2 * pair + 1] = colour;
    }
  }
  PutCellLines8x10(m, cell.lines, column + 1, layoutRow);
}

// Columns of a 40-column row, with the double-width repeat: the right half
// of a wide character shows its left neighbour's position.
template <typename DrawPosition>
void DrawFortyColumns(Machine& m, int row, DrawPosition draw) {
  Ef9345State& s = m.ef9345;
  int memoryRow = Ef9345DisplayMemoryRow(s, row);
  bool repeat = !(s.registers[kTgs] & 0x80);
  for (int c = 0; c < kColumns; ++c) {
    int column = c;
    if (repeat && c > 0 && IsLeftHalf(s.doubling[c - 1])) column = c - 1;
    draw(c, column + 64 * memoryRow);
  }
}

void DrawMode0Row(Machine& m, int row) {
  Ef9345State& s = m.ef9345;
  DrawFortyColumns(m, row, [&](int c, int p) {
    uint8_t code = Ef9345DisplayByte(s, p, 0);
    uint8_t b = Ef9345DisplayByte(s, p, 1);
    uint8_t a = Ef9345DisplayByte(s, p, 2);
    if ((b & 0xC0) == 0xC0) {
      s.doubling[c] = kNormal;
      PaintQuadrichrome(m, code, b, a, c, row + 1);
      return;
    }
    s.doubling[c] = NextDoubling(s.doubling, c, Bit(b, 3) + 2 * Bit(b, 1));
    int slot = b >> 4;
    Look look;
    look.background = a & 7;
    look.foreground = (a >> 4) & 7;
    look.flash = a & 0x08;
    look.negative = a & 0x80;
    look.conceal = b & 0x04;
    look.insert = b & 0x01;
    look.underline = slot == 1 || slot == 5 || slot == 7 || slot == 9;
    PaintCharacter(m, Glyph(m, slot, code), look, p, s.doubling[c], c, row + 1);
  });
}

void DrawMode4Row(Machine& m, int row) {
  Ef9345State& s = m.ef9345;
  Look rowLook;  // background, conceal, insert and underline run along the row
  DrawFortyColumns(m, row, [&](int c, int p) {
    uint8_t f = Ef9345DisplayByte(s, p, 0);
    uint8_t code = Ef9345DisplayByte(s, p, 1);
    bool attributeByte = f & 0x80;
    bool delimiter = (code & 0xE0) == 0x80;
    s.doubling[c] = NextDoubling(s.doubling, c, attributeByte ? 0 : Bit(f, 5) + 2 * Bit(f, 4));
    const uint8_t* glyph = delimiter ? Glyph(m, 0, 127)
                                     : Glyph(m, 8 * Bit(code, 7) + 2 * Bit(f, 7), code);
    if (delimiter) {
      rowLook.conceal = code & 0x01;
      rowLook.insert = code & 0x02;
      rowLook.underline = code & 0x04;
    }
    Look look = rowLook;
    look.foreground = f & 7;
    look.flash = f & 0x08;
    if (attributeByte) {
      rowLook.background = (f >> 4) & 7;
      look.background = rowLook.background;
    } else {
      look.negative = f & 0x40;
    }
    PaintCharacter(m, glyph, look, p, s.doubling[c], c, row + 1);
  });
}

void PaintEightyColumnCharacter(Machine& m, uint8_t x, uint8_t nibble, int halfColumn,
                                int layoutRow) {
  const Ef9345State& s = m.ef9345;
  uint8_t dor = s.registers[kDor];
  uint8_t h = (nibble & 1) ? (dor >> 4) & 7 : dor & 7;
  uint8_t g = s.marginColour;
  // Each line is built as eight dots, of which the writer keeps six.
  uint64_t lines[10];
  if (x & 0x80) {
    // Mosaic of 2 x 5 blocks, 3 dots by 2 lines each; the attribute nibble
    // lends the last three blocks.
    int blocks = (x & 0x7F) | ((nibble & 0x0E) << 6);
    for (int l = 0; l < 10; ++l) {
      int pair = (blocks >> (2 * (l / 2))) & 3;
      uint8_t lit = (pair & 1 ? 0x07 : 0) | (pair & 2 ? 0x38 : 0);
      lines[l] = SelectDots(kDotMasks[lit], RepeatIndex(h), RepeatIndex(g));
    }
  } else {
    if ((nibble & 4) && (s.registers[kPat] & 0x40) && m.scheduler.blinkPhase == 1) h = g;
    if (nibble & 8) std::swap(g, h);
    const uint8_t* glyph = Glyph(m, 0, x);
    for (int l = 0; l < 10; ++l) lines[l] = SelectDots(kDotMasks[glyph[4 * l]], RepeatIndex(h), RepeatIndex(g));
    if (nibble & 2) lines[9] = RepeatIndex(h);
  }
  PutCellLines6x10(m, lines, halfColumn, layoutRow);
}

void DrawMode3Row(Machine& m, int row) {
  Ef9345State& s = m.ef9345;
  int memoryRow = Ef9345DisplayMemoryRow(s, row);
  for (int c = 0; c < kColumns; ++c) {
    int p = c + 64 * memoryRow;
    uint8_t attribute = Ef9345DisplayByte(s, p, 2);
    PaintEightyColumnCharacter(m, Ef9345DisplayByte(s, p, 0), attribute >> 4, 2 * c + 2, row + 1);
    PaintEightyColumnCharacter(m, Ef9345DisplayByte(s, p, 1), attribute & 15, 2 * c + 3,
                               row + 1);
  }
}

void DrawPositions(Machine& m, int row) {
  switch (m.ef9345.mode) {
    case 4: DrawMode4Row(m, row); break;
    case 3: DrawMode3Row(m, row); break;
    default: DrawMode0Row(m, row); break;
  }
}

}  // namespace

int Ef9345DisplayMemoryRow(const Ef9345State& s, int row) {
  if (row == 0) return Bit(s.registers[kTgs], 5);
  int y = row + (s.registers[kRor] & 0x1F) - 1;
  return y > 31 ? y - 24 : y;
}

uint8_t Ef9345DisplayByte(const Ef9345State& s, int position, int district) {
  return s.memory[(s.displayBase + position + district * kEf9345DistrictSize) & kAddressMask];
}

void DrawEf9345Row(Machine& m, int row) {
  Ef9345State& s = m.ef9345;
  s.displayFlag = row != 25;
  if (row < 0 || row > kLastDrawnRow) return;
  s.busyCount = kBusyPerRow;
  SyncFrameCachePalette(m);
  Cell margin = MarginCell(s);
  PutCellLines8x10(m, margin.lines, 0, row + 1);
  PutCellLines8x10(m, margin.lines, 41, row + 1);
  if (row == 0) PutMarginRow(m, 0);
  uint8_t pat = s.registers[kPat];
  int shownBit = row == 0 ? 0x01 : row <= 11 ? 0x02 : 0x04;
  if (pat & shownBit) DrawPositions(m, row);
  else PutMarginRow(m, row + 1);
  if (row == kLastDrawnRow) PutMarginRow(m, 26);
}

void Ef9345DisplaySetup(Machine& m) {
  Ef9345State& s = m.ef9345;
  const uint8_t* r = s.registers.data();
  int mode = 4 * Bit(r[kPat], 7) + 2 * Bit(r[kTgs], 7) + Bit(r[kTgs], 6);
  if (mode == 0 || mode == 4 || mode == 3) {
    s.mode = mode;
    s.dotWidth = mode == 3 ? 2 : 3;
  }
  s.marginColour = r[kMat] & 7;
  for (int i = 0; i < 4; ++i) {
    s.slots[i] = {GlyphSource::kRom, i * kEf9345DistrictSize};
    s.slots[4 + i] = {GlyphSource::kAccent, i * kEf9345DistrictSize};
    s.slots[12 + i] = {GlyphSource::kMemory, 0};
  }
  int userSet = (r[kDor] & 7) * kEf9345DistrictSize;
  int userPair = ((r[kDor] >> 4) & 3) * 2 * kEf9345DistrictSize;
  s.slots[8] = s.slots[9] = {GlyphSource::kMemory, userSet};
  s.slots[10] = {GlyphSource::kMemory, userPair};
  s.slots[11] = {GlyphSource::kMemory, userPair + kEf9345DistrictSize};
  s.displayBase = 4096 * Bit(r[kRor], 6) + 8192 * Bit(r[kRor], 5) + 16384 * Bit(r[kRor], 7);
}

void BuildAccentSets(Machine& m) {
  struct Mark {
    int line;
    uint8_t dots;  // bit d lights dot d
  };
  // Per group of 32 codes (1..3), for sets 0-1 and for sets 2-3: up to two
  // marks OR-ed over the shapes of codes 96..127.
  static constexpr Mark kMarks[2][4][2] = {
      {{}, {{1, 0x1C}, {}}, {{1, 0x10}, {2, 0x08}}, {{1, 0x04}, {2, 0x08}}},
      {{}, {{1, 0x08}, {}}, {{1, 0x14}, {}}, {{8, 0x08}, {9, 0x04}}},
  };
  // Built from ROM set 0's codes 96..127; with no character ROM yet (a
  // machine never hard-reset) the sets hold only the marks.
  std::array<uint8_t, 512> source{};
  const std::vector<uint8_t>& rom = m.roms.ef9345Charset;
  if (rom.size() >= static_cast<size_t>(kEf9345DistrictSize))
    std::copy(rom.begin() + 0x600, rom.begin() + 0x800, source.begin());
  for (int set = 0; set < 4; ++set) {
    uint8_t* out = m.ef9345.accentSets.data() + set * kEf9345DistrictSize;
    for (int copy = 0; copy < 4; ++copy) std::copy(source.begin(), source.end(), out + copy * 512);
    for (int code = 32; code < 128; ++code)
      for (const Mark& mark : kMarks[set / 2][code / 32])
        if (mark.dots) out[((code >> 2) & 31) * 64 + 4 * mark.line + (code & 3)] |= mark.dots;
  }
}

}  // namespace korvane

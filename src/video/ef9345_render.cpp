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

// A 40-column cell as ten lines of eight dots (see RepeatIndex).
struct Cell {
  uint64_t lines[10];
  uint8_t* Indices() { return reinterpret_cast<uint8_t*>(lines); }
};

// Glyph and mosaic lines keep their leftmost dot in bit 0.
constexpr std::array<uint64_t, 256> kDotMasks = DotMasks(0);

// Doubling states (one per column, kept from row to row within a frame):
// the quarters of the glyph a cell shows, bit 0 upper left, bit 1 upper
// right, bit 2 lower left, bit 3 lower right, with 0 for the whole glyph.
constexpr uint8_t kNormal = 0;
constexpr uint8_t kUpperLeft = 1, kUpperRight = 2, kLowerLeft = 4, kLowerRight = 8;
constexpr uint8_t kWideLeft = kUpperLeft | kLowerLeft, kWideRight = kUpperRight | kLowerRight;
constexpr uint8_t kTallUpper = kUpperLeft | kUpperRight, kTallLower = kLowerLeft | kLowerRight;
constexpr uint8_t kAllQuarters = 15;

bool IsLeftHalf(uint8_t state) { return state != kNormal && (state & kWideRight) == 0; }
bool IsUpperHalf(uint8_t state) { return state != kNormal && (state & kTallLower) == 0; }

// Glyph line shown on each line of the upper and the lower cell of a
// double-height pair: the chip's line counter runs one line late, so the
// pair opens with glyph line 0 (blank in every font) and then shows each
// line twice, ending on a single line 9.
constexpr int kTallLines[2][10] = {{0, 0, 0, 1, 1, 2, 2, 3, 3, 4}, {4, 5, 5, 6, 6, 7, 7, 8, 8, 9}};
// MAT bit 7 shows every line of a display row twice, over two layout rows.
constexpr int kScreenHalfLines[2][10] = {{0, 0, 1, 1, 2, 2, 3, 3, 4, 4}, {5, 5, 6, 6, 7, 7, 8, 8, 9, 9}};

uint8_t Bit(uint8_t value, int bit) { return (value >> bit) & 1; }

enum ScreenHalf : int { kWholeRow = -1, kUpperScreenHalf = 0, kLowerScreenHalf = 1 };
enum class Cursor { kNone, kComplemented, kUnderline };

// One call of DrawEf9345Row: the display row it shows, the layout row it
// fills and, while MAT bit 7 doubles the display rows, which half of the
// display row that layout row holds; then what the registers say for the
// whole row, read once.
struct RowPlace {
  int displayRow;
  int layoutRow;
  ScreenHalf half;
  bool flashHidden;    // PAT bit 6 in the hidden phase of BlinkPhase
  bool concealOn;      // PAT bit 3
  int insertArea;      // PAT bits 5..4
  int cursorPosition;  // where the cursor shows in this row's frame, or -1
  Cursor cursor;
};

// The flashing cursor follows a counter bit below the character flash's:
// it changes twice in each phase of BlinkPhase.
bool FlashingCursorShown(const SchedulerState& s) { return 2 * s.blinkAccumulator > s.blinkPeriod; }

// MAT bits 6..4: 0xx no cursor, 100 complemented colours, 101 underline,
// 11x the same flashing. It shows at the main pointer's row and column,
// folded as its address is, without the district bits: on every page at
// the same place.
void PlaceCursor(const Machine& m, RowPlace& place) {
  const Ef9345State& s = m.ef9345;
  int mode = (s.registers[kMat] >> 4) & 7;
  place.cursorPosition = -1;
  place.cursor = Cursor::kNone;
  if (!(mode & 4) || ((mode & 2) && !FlashingCursorShown(m.scheduler))) return;
  place.cursorPosition = Ef9345Address(s.registers[kR6] & 0x1F, s.registers[kR7] & 0x3F);
  place.cursor = mode & 1 ? Cursor::kUnderline : Cursor::kComplemented;
}

RowPlace PlaceOf(const Machine& m, int row) {
  const Ef9345State& s = m.ef9345;
  uint8_t pat = s.registers[kPat];
  RowPlace place{row, row + 1, kWholeRow, (pat & 0x40) && m.scheduler.blinkPhase == 1, (pat & 0x08) != 0,
                 (pat >> 4) & 3, -1, Cursor::kNone};
  if (row > 0 && (s.registers[kMat] & 0x80)) {
    // The service row keeps its height; display rows 1..12 fill the rest.
    place.displayRow = place.layoutRow / 2;
    place.half = place.layoutRow % 2 ? kLowerScreenHalf : kUpperScreenHalf;
  }
  PlaceCursor(m, place);
  return place;
}

Cursor CursorOn(const RowPlace& place, int position) {
  return position == place.cursorPosition ? place.cursor : Cursor::kNone;
}

// What a 40-column character is painted with.
struct Look {
  uint8_t background = 0;
  uint8_t foreground = 0;
  bool flash = false;
  bool negative = false;
  bool conceal = false;
  bool insert = false;
  bool underline = false;
  bool semigraphic = false;  // the underline cursor leaves these sets alone
};

// Semigraphic slots: the ROM's mosaic and graphic sets (2, 3) and the
// user's pair (10, 11); the alphanumeric ones carry the underline instead.
bool IsSemigraphicSlot(int slot) { return (slot & 6) == 2; }
bool IsUnderlinedSlot(int slot) { return slot == 1 || slot == 5 || slot == 7 || slot == 9; }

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

void StretchLines(uint64_t lines[10], const int (&from)[10]) {
  uint64_t source[10];
  std::memcpy(source, lines, sizeof source);
  for (int l = 0; l < 10; ++l) lines[l] = source[from[l]];
}

// The cell of a character position, and one half of an 80-column one, with
// the whole-screen doubling of MAT bit 7 applied last.
void PutPositionCell(Machine& m, uint64_t lines[10], int column, const RowPlace& place) {
  if (place.half != kWholeRow) StretchLines(lines, kScreenHalfLines[place.half]);
  PutCellLines8x10(m, lines, column + 1, place.layoutRow);
}

void PutEightyColumnCell(Machine& m, uint64_t lines[10], int halfColumn, const RowPlace& place) {
  if (place.half != kWholeRow) StretchLines(lines, kScreenHalfLines[place.half]);
  PutCellLines6x10(m, lines, halfColumn, place.layoutRow);
}

// The new doubling state of a column. Across, a left half makes its right
// neighbour the right half whatever that position asks; otherwise the
// position's own double-width request starts a pair. Down, a position asking
// for double height shows the lower half under an upper one, else the upper.
uint8_t NextDoubling(uint8_t above, uint8_t left, int request) {
  uint8_t across = IsLeftHalf(left) ? kWideRight : (request & 1) ? kWideLeft : kAllQuarters;
  uint8_t down = !(request & 2) ? kAllQuarters : IsUpperHalf(above) ? kTallLower : kTallUpper;
  uint8_t quarters = across & down;
  return quarters == kAllQuarters ? kNormal : quarters;
}

// Stretches the half or quarter of the cell the state names over the whole.
void ApplyDoubling(Cell& cell, uint8_t state) {
  if (state == kNormal) return;
  if ((state & kWideRight) == 0 || (state & kWideLeft) == 0) {
    int from = (state & kWideRight) == 0 ? 0 : 4;
    for (int l = 0; l < 10; ++l) {
      uint8_t* line = cell.Indices() + 8 * l;
      uint8_t half[4];
      std::memcpy(half, line + from, 4);
      for (int d = 0; d < 8; ++d) line[d] = half[d / 2];
    }
  }
  if (IsUpperHalf(state)) StretchLines(cell.lines, kTallLines[0]);
  else if ((state & kTallUpper) == 0) StretchLines(cell.lines, kTallLines[1]);
}

// The insert output and what the picture shows of it. PAT bits 5..4 pick
// how the output is raised and what the picture keeps: 0 (Inlay) the
// foreground of the characters whose insert bit is set, 1 (Boxing) their
// whole cells, black everywhere else; 2 (character marking) their whole
// cells too, but every character keeps its own colours; 3 the whole screen.
// Where the output is raised the colour is taken from the upper half of
// the palette.
void ApplyInsert(uint8_t& g, uint8_t& h, bool insert, int area) {
  bool foregroundInserted = area == 3 || insert;
  bool backgroundInserted = area == 3 || (insert && area != 0);
  bool keptOutside = area == 2;
  h = foregroundInserted ? h + 8 : keptOutside ? h : 0;
  g = backgroundInserted ? g + 8 : keptOutside ? g : 0;
}

// Negative goes first, so flash and conceal hide a negative character in its
// background colour, which is the foreground given.
void ApplyNegativeFlashConceal(const RowPlace& place, uint8_t& g, uint8_t& h, bool negative, bool flash,
                               bool conceal) {
  if (negative) std::swap(g, h);
  if (flash && place.flashHidden) h = g;
  if (conceal && place.concealOn) h = g;
}

void PaintCharacter(Machine& m, const uint8_t* glyph, const Look& look, int position, uint8_t doubling,
                    int column, const RowPlace& place) {
  uint8_t g = look.background;
  uint8_t h = look.foreground;
  ApplyNegativeFlashConceal(place, g, h, look.negative, look.flash, look.conceal);
  ApplyInsert(g, h, look.insert, place.insertArea);
  Cursor cursor = CursorOn(place, position);
  if (cursor == Cursor::kComplemented) {
    // The three colour bits flip, the insert 8 stays.
    g = (23 - g) & 15;
    h = (23 - h) & 15;
  }
  uint64_t fg = RepeatIndex(h);
  uint64_t bg = RepeatIndex(g);
  Cell cell;
  for (int l = 0; l < 10; ++l) cell.lines[l] = SelectDots(kDotMasks[glyph[4 * l]], fg, bg);
  ApplyDoubling(cell, doubling);
  // The underline is glyph line 9, out of sight in an upper half; the
  // underline cursor toggles the last line of the cell as drawn.
  bool underlined = look.underline && !IsUpperHalf(doubling);
  if (cursor == Cursor::kUnderline && !look.semigraphic) underlined = !underlined;
  if (underlined) cell.lines[9] = fg;
  PutPositionCell(m, cell.lines, column, place);
}

// Four colours named by the bits set in A; dot pairs take their colour from
// two-bit groups of a pattern stored in the video memory.
void PaintQuadrichrome(Machine& m, uint8_t c, uint8_t b, uint8_t a, int column, const RowPlace& place) {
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
  PutPositionCell(m, cell.lines, column, place);
}

// Columns of a 40-column row. Each column is drawn from its own position,
// except that the right half of a wide character takes its glyph from the
// left neighbour's position (unless TGS bit 7 turns the repeat off).
template <typename DrawPosition>
void DrawFortyColumns(Machine& m, const RowPlace& place, DrawPosition draw) {
  Ef9345State& s = m.ef9345;
  // Both layout rows of a doubled display row grow from the same row above.
  if (place.half != kLowerScreenHalf) s.doublingAbove = s.doubling;
  int rowStart = 64 * Ef9345DisplayMemoryRow(s, place.displayRow);
  bool repeat = !(s.registers[kTgs] & 0x80);
  for (int c = 0; c < kColumns; ++c) {
    int own = rowStart + c;
    bool rightHalf = repeat && c > 0 && IsLeftHalf(s.doubling[c - 1]);
    draw(c, rightHalf ? own - 1 : own, own);
  }
}

uint8_t NextDoublingAt(Ef9345State& s, int c, int request) {
  s.doubling[c] = NextDoubling(s.doublingAbove[c], c > 0 ? s.doubling[c - 1] : kNormal, request);
  return s.doubling[c];
}

void DrawMode0Row(Machine& m, const RowPlace& place) {
  Ef9345State& s = m.ef9345;
  DrawFortyColumns(m, place, [&](int c, int glyphAt, int own) {
    uint8_t code = Ef9345DisplayByte(s, glyphAt, 0);
    uint8_t glyphB = Ef9345DisplayByte(s, glyphAt, 1);
    uint8_t b = Ef9345DisplayByte(s, own, 1);
    uint8_t a = Ef9345DisplayByte(s, own, 2);
    if ((glyphB & 0xC0) == 0xC0) {
      s.doubling[c] = kNormal;
      PaintQuadrichrome(m, code, glyphB, a, c, place);
      return;
    }
    uint8_t doubling = NextDoublingAt(s, c, Bit(b, 3) + 2 * Bit(b, 1));
    int ownSlot = b >> 4;
    Look look;
    look.background = a & 7;
    look.foreground = (a >> 4) & 7;
    look.flash = a & 0x08;
    look.negative = a & 0x80;
    look.conceal = b & 0x04;
    look.insert = b & 0x01;
    look.underline = IsUnderlinedSlot(ownSlot);
    look.semigraphic = IsSemigraphicSlot(ownSlot);
    PaintCharacter(m, Glyph(m, glyphB >> 4, code), look, own, doubling, c, place);
  });
}

// Mode 4's glyph of a position: S from the slot that F bit 7 and S bit 7
// pick, or code 127 of slot 0 for a delimiter (S & 0xE0 = 0x80).
int Mode4Slot(uint8_t f, uint8_t code) { return 8 * Bit(code, 7) + 2 * Bit(f, 7); }
bool IsDelimiter(uint8_t code) { return (code & 0xE0) == 0x80; }

void DrawMode4Row(Machine& m, const RowPlace& place) {
  Ef9345State& s = m.ef9345;
  Look rowLook;  // background, conceal, insert and underline run along the row
  DrawFortyColumns(m, place, [&](int c, int glyphAt, int own) {
    uint8_t glyphF = Ef9345DisplayByte(s, glyphAt, 0);
    uint8_t glyphCode = Ef9345DisplayByte(s, glyphAt, 1);
    uint8_t f = Ef9345DisplayByte(s, own, 0);
    uint8_t code = Ef9345DisplayByte(s, own, 1);
    bool attributeByte = f & 0x80;
    uint8_t doubling = NextDoublingAt(s, c, attributeByte ? 0 : Bit(f, 5) + 2 * Bit(f, 4));
    const uint8_t* glyph = IsDelimiter(glyphCode) ? Glyph(m, 0, 127)
                                                  : Glyph(m, Mode4Slot(glyphF, glyphCode), glyphCode);
    if (IsDelimiter(code)) {
      rowLook.conceal = code & 0x01;
      rowLook.insert = code & 0x02;
      rowLook.underline = code & 0x04;
    }
    Look look = rowLook;
    look.foreground = f & 7;
    look.flash = f & 0x08;
    look.semigraphic = !IsDelimiter(code) && IsSemigraphicSlot(Mode4Slot(f, code));
    if (attributeByte) {
      rowLook.background = (f >> 4) & 7;
      look.background = rowLook.background;
    } else {
      look.negative = f & 0x40;
    }
    PaintCharacter(m, glyph, look, own, doubling, c, place);
  });
}

// One character of the 80-column mode: byte x and its attribute nibble n
// (bit 0 colour choice, 1 underline, 2 flash, 3 negative). The colour
// choice also picks the insert bit, DOR bit 3 beside colour 2..0 and bit 7
// beside colour 6..4. The underline cursor toggles n bit 1, which in a
// mosaic is a block.
void PaintEightyColumnCharacter(Machine& m, uint8_t x, uint8_t nibble, bool underlineCursor, int halfColumn,
                                const RowPlace& place) {
  const Ef9345State& s = m.ef9345;
  uint8_t dor = s.registers[kDor];
  if (underlineCursor) nibble ^= 2;
  uint8_t colours = (nibble & 1) ? dor >> 4 : dor;
  uint8_t h = colours & 7;
  uint8_t g = s.marginColour;
  if (!(x & 0x80)) ApplyNegativeFlashConceal(place, g, h, nibble & 8, nibble & 4, false);
  ApplyInsert(g, h, colours & 8, place.insertArea);
  uint64_t fg = RepeatIndex(h);
  uint64_t bg = RepeatIndex(g);
  // Each line is built as eight dots, of which the writer keeps six.
  uint64_t lines[10];
  if (x & 0x80) {
    // Mosaic of 2 x 5 blocks, 3 dots by 2 lines each; the attribute nibble
    // lends the last three blocks.
    int blocks = (x & 0x7F) | ((nibble & 0x0E) << 6);
    for (int l = 0; l < 10; ++l) {
      int pair = (blocks >> (2 * (l / 2))) & 3;
      uint8_t lit = (pair & 1 ? 0x07 : 0) | (pair & 2 ? 0x38 : 0);
      lines[l] = SelectDots(kDotMasks[lit], fg, bg);
    }
  } else {
    const uint8_t* glyph = Glyph(m, 0, x);
    for (int l = 0; l < 10; ++l) lines[l] = SelectDots(kDotMasks[glyph[4 * l]], fg, bg);
    if (nibble & 2) lines[9] = fg;
  }
  PutEightyColumnCell(m, lines, halfColumn, place);
}

void DrawMode3Row(Machine& m, const RowPlace& place) {
  Ef9345State& s = m.ef9345;
  int rowStart = 64 * Ef9345DisplayMemoryRow(s, place.displayRow);
  for (int c = 0; c < kColumns; ++c) {
    int p = rowStart + c;
    uint8_t attribute = Ef9345DisplayByte(s, p, 2);
    bool underlineCursor = CursorOn(place, p) == Cursor::kUnderline;
    PaintEightyColumnCharacter(m, Ef9345DisplayByte(s, p, 0), attribute >> 4, underlineCursor, 2 * c + 2, place);
    PaintEightyColumnCharacter(m, Ef9345DisplayByte(s, p, 1), attribute & 15, underlineCursor, 2 * c + 3,
                               place);
  }
}

void DrawPositions(Machine& m, const RowPlace& place) {
  switch (m.ef9345.mode) {
    case 4: DrawMode4Row(m, place); break;
    case 3: DrawMode3Row(m, place); break;
    default: DrawMode0Row(m, place); break;
  }
}

// The row as drawn: margins, the positions or the margin colour where PAT
// hides them, and the frame's top and bottom margins at its ends.
void PaintRow(Machine& m, int row, const RowPlace& place) {
  Ef9345State& s = m.ef9345;
  Cell margin = MarginCell(s);
  PutCellLines8x10(m, margin.lines, 0, row + 1);
  PutCellLines8x10(m, margin.lines, 41, row + 1);
  if (row == 0) PutMarginRow(m, 0);
  int shownBit = place.displayRow == 0 ? 0x01 : place.displayRow <= 12 ? 0x02 : 0x04;
  if (s.registers[kPat] & shownBit) DrawPositions(m, place);
  else PutMarginRow(m, place.layoutRow);
  if (row == kLastDrawnRow) PutMarginRow(m, 26);
}

// Everything row `row` is drawn from, but the glyphs, which change only
// with the memory epoch or the set-up (both in it): the registers, the
// display set-up, the blink, the doubling states it starts from and its 120
// bytes of video memory. Unused bytes stay 0.
std::array<uint8_t, 256> RowInputs(const Machine& m, const RowPlace& place) {
  const Ef9345State& s = m.ef9345;
  std::array<uint8_t, 256> in{};
  size_t n = 0;
  const auto put = [&](uint32_t value, int bytes) {
    for (int b = 0; b < bytes; ++b) in[n++] = static_cast<uint8_t>(value >> (8 * b));
  };
  put(m.frame.cache.ef9345Epoch, 4);
  put(static_cast<uint32_t>(s.displayBase), 4);
  put(static_cast<uint32_t>(s.mode), 1);
  put(s.marginColour, 1);
  for (int r : {kTgs, kMat, kPat, kDor, kRor, kR6, kR7}) put(s.registers[r], 1);
  put(static_cast<uint32_t>(m.scheduler.blinkPhase), 1);
  put(FlashingCursorShown(m.scheduler) ? 1 : 0, 1);
  for (uint8_t d : s.doubling) put(d, 1);
  for (uint8_t d : s.doublingAbove) put(d, 1);
  const int rowStart = 64 * Ef9345DisplayMemoryRow(s, place.displayRow);
  for (int district = 0; district < 3; ++district)
    for (int c = 0; c < kColumns; ++c) put(Ef9345DisplayByte(s, rowStart + c, district), 1);
  return in;
}

// The cells of layout row `layoutRow` still show what the renderer last
// put there: no other writer has drawn over them since.
bool CellsKept(const Machine& m, int layoutRow, bool eightyColumns) {
  const FrameCache& cache = m.frame.cache;
  const uint8_t* wide = cache.cells8x10.valid.data() + layoutRow * cache.cells8x10.columns;
  if (!eightyColumns) return std::all_of(wide, wide + 42, [](uint8_t v) { return v != 0; });
  const uint8_t* narrow = cache.cells6x10.valid.data() + layoutRow * cache.cells6x10.columns;
  return wide[0] && wide[41] && std::all_of(narrow + 2, narrow + 82, [](uint8_t v) { return v != 0; });
}

// A row is painted again only when something it is drawn from changed or
// its cells were drawn over; either way it leaves the same doubling states.
bool RowUnchanged(Machine& m, int row, const RowPlace& place, const std::array<uint8_t, 256>& inputs) {
  Ef9345State& s = m.ef9345;
  const FrameCache::Ef9345Row& drawn = m.frame.cache.ef9345Rows[row];
  if (!drawn.known || drawn.inputs != inputs) return false;
  const bool eighty = s.mode == 3;
  if (!CellsKept(m, place.layoutRow, eighty)) return false;
  if (row == 0 && !CellsKept(m, 0, false)) return false;
  if (row == kLastDrawnRow && !CellsKept(m, 26, false)) return false;
  s.doubling = drawn.doubling;
  s.doublingAbove = drawn.doublingAbove;
  return true;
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
  if (row < 0 || row > kLastDrawnRow) return;
  SyncFrameCachePalette(m);
  if (row == 0) s.doubling.fill(kNormal);  // a frame starts with no character doubled
  const RowPlace place = PlaceOf(m, row);
  const std::array<uint8_t, 256> inputs = RowInputs(m, place);
  if (RowUnchanged(m, row, place, inputs)) return;
  PaintRow(m, row, place);
  FrameCache::Ef9345Row& drawn = m.frame.cache.ef9345Rows[row];
  drawn.known = true;
  drawn.inputs = inputs;
  drawn.doubling = s.doubling;
  drawn.doublingAbove = s.doublingAbove;
}

void Ef9345DisplaySetup(Machine& m) {
  Ef9345State& s = m.ef9345;
  ++m.frame.cache.ef9345Epoch;  // a restore sets the memory, then the set-up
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

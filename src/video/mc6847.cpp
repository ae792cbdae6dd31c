#include "video/mc6847.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "core/machine.h"
#include "core/portable.h"

namespace korvane {
namespace {

constexpr int kVideoBase = 0x4000;
// The chip's address lines DA0..DA11 reach only the 4 KB of internal RAM:
// a picture longer than that (CG6, RG6) starts again at its top.
constexpr int kVideoAddressMask = 0x0FFF;
constexpr int kFirstDisplayRow = 3;
constexpr int kLastDisplayRow = 18;
constexpr int kLastLayoutRow = 21;
constexpr int kFirstDisplayCell = 5;
constexpr int kDisplayCells = 32;

// Mode latch pins (bits 2..6 of the byte written at 0xBFFF).
constexpr uint8_t kCss = 0x40;
constexpr uint8_t kAlphaGraphics = 0x20;
constexpr uint8_t kGm2IntExt = 0x04;

// Palette entries (see kMc6847Levels).
constexpr uint8_t kBlack = 0, kGreen = 1, kBuff = 5, kOrange = 8, kDarkGreen = 9, kDarkOrange = 10;

// A cell as twelve lines of eight dots (see RepeatIndex).
struct Cell {
  uint64_t lines[12];
};

constexpr std::array<uint64_t, 256> kDotMasks = DotMasks(7);

// The mask lighting dots 0..3 and/or dots 4..7: the two halves of a
// semigraphic element row.
uint64_t Halves(bool left, bool right) { return kDotMasks[(left ? 0xF0 : 0) | (right ? 0x0F : 0)]; }

// Element values (0..3) of the eight dots of one cell, for the two-bit
// graphics modes: four elements of two dots from a whole byte, or two
// elements of four dots from a nibble (CG1).
constexpr std::array<uint64_t, 256> MakeTwoBitValues(int elements) {
  std::array<uint64_t, 256> values{};
  int dotsPerElement = 8 / elements;
  for (int b = 0; b < (1 << (2 * elements)); ++b) {
    std::array<uint8_t, 8> dots{};
    for (int d = 0; d < 8; ++d) dots[d] = (b >> (2 * (elements - 1 - d / dotsPerElement))) & 3;
    values[b] = BitCast<uint64_t>(dots);
  }
  return values;
}
constexpr std::array<uint64_t, 256> kFourElementValues = MakeTwoBitValues(4);
constexpr std::array<uint64_t, 256> kTwoElementValues = MakeTwoBitValues(2);

// Lit-dot masks of four one-bit elements of two dots each, from a nibble.
constexpr std::array<uint64_t, 16> MakeWideBitMasks() {
  std::array<uint64_t, 16> masks{};
  for (int n = 0; n < 16; ++n) {
    std::array<uint8_t, 8> dots{};
    for (int d = 0; d < 8; ++d) dots[d] = (n & (8 >> (d / 2))) ? 0xFF : 0;
    masks[n] = BitCast<uint64_t>(dots);
  }
  return masks;
}
constexpr std::array<uint64_t, 16> kWideBitMasks = MakeWideBitMasks();

struct GraphicsMode {
  int bitsPerElement;  // 1 or 2
  int elementLines;    // lines of the 12-line row covered by one element line
  int bytesPerLine;    // 16 or 32
};

// Indexed by latch bits 4, 3, 2 read as GM0 GM1 GM2 (GM0 the high bit).
constexpr GraphicsMode kGraphicsModes[8] = {
    {2, 3, 16},  // CG1  64 x 64
    {2, 2, 32},  // CG3 128 x 96
    {2, 3, 32},  // CG2 128 x 64
    {2, 1, 32},  // CG6 128 x 192
    {1, 3, 16},  // RG1 128 x 64
    {1, 1, 16},  // RG3 128 x 192
    {1, 2, 16},  // RG2 128 x 96
    {1, 1, 32},  // RG6 256 x 192
};

int BorderIndex(uint8_t latch) {
  if (!(latch & kAlphaGraphics)) return kBlack;
  return (latch & kCss) ? kBuff : kGreen;
}

// Text ink and paper: green on dark green, or orange on dark orange.
uint64_t TextInk(bool css) { return RepeatIndex(css ? kOrange : kGreen); }
uint64_t TextPaper(bool css) { return RepeatIndex(css ? kDarkOrange : kDarkGreen); }

// Four quarters, colour from bits 6..4; bits 3..0 light them top-left first.
void SemigraphicFour(Cell& cell, uint8_t b) {
  uint64_t colour = RepeatIndex(((b >> 4) & 7) + 1);
  uint64_t upper = Halves(b & 8, b & 4) & colour;
  uint64_t lower = Halves(b & 2, b & 1) & colour;
  for (int l = 0; l < 12; ++l) cell.lines[l] = l < 6 ? upper : lower;
}

// Six elements in three bands; bit 6 picks between two colours of the set.
void SemigraphicSix(Cell& cell, uint8_t b, bool css) {
  uint64_t colour = RepeatIndex(3 + ((b >> 6) & 1) + (css ? 4 : 0));
  for (int band = 0; band < 3; ++band) {
    int bits = b >> (4 - 2 * band);
    uint64_t line = Halves(bits & 2, bits & 1) & colour;
    for (int l = 4 * band; l < 4 * band + 4; ++l) cell.lines[l] = line;
  }
}

// `glyph` is null when there is no font (a machine never hard-reset): the
// character then shows as background only.
void InternalCharacter(Cell& cell, const uint8_t* glyph, uint8_t b, bool css) {
  uint64_t fg = TextInk(css);
  uint64_t bg = TextPaper(css);
  if (b & 0x40) std::swap(fg, bg);
  for (uint64_t& line : cell.lines) line = bg;
  if (!glyph) return;
  // Glyph rows keep their five dots in bits 5..1, which land on dots 2..6.
  for (int j = 0; j < kMc6847GlyphRows; ++j) cell.lines[2 + j] = SelectDots(kDotMasks[glyph[j] & 0x3E], fg, bg);
}

// The byte itself as seven columns of dots, full height, no inverse.
void ExternalPattern(Cell& cell, uint8_t b, bool css) {
  uint64_t line = SelectDots(kDotMasks[b & 0x7F], TextInk(css), TextPaper(css));
  for (uint64_t& l : cell.lines) l = line;
}

void DrawTextCells(Machine& m, int displayRow, uint8_t latch) {
  bool css = latch & kCss;
  bool intExt = latch & kGm2IntExt;
  const uint8_t* bytes = m.memory.ram.data() + kVideoBase + 32 * displayRow;
  const std::vector<uint8_t>& font = m.roms.mc6847Font;
  bool haveFont = font.size() >= static_cast<size_t>(kMc6847GlyphRows * 64);
  Cell cell;
  for (int k = 0; k < kDisplayCells; ++k) {
    uint8_t b = bytes[k];
    if (b & 0x80) {
      if (intExt) SemigraphicSix(cell, b, css);
      else SemigraphicFour(cell, b);
    } else if (intExt) {
      ExternalPattern(cell, b, css);
    } else {
      InternalCharacter(cell, haveFont ? font.data() + (b & 0x3F) * kMc6847GlyphRows : nullptr, b,
                        css);
    }
    PutCellLines8x12(m, cell.lines, kFirstDisplayCell + k, kFirstDisplayRow + displayRow);
  }
}

// The eight dots of display cell k on one line of elements.
uint64_t ElementDots(const GraphicsMode& mode, const uint8_t* line, int k, bool css) {
  // Two-bit elements show value + 1 (or + 5 with CSS); one-bit elements
  // show that same first colour of the set where lit, black elsewhere.
  uint64_t first = RepeatIndex(css ? 5 : 1);
  if (mode.bytesPerLine == 32) {
    uint8_t b = line[k];
    return mode.bitsPerElement == 2 ? kFourElementValues[b] + first : kDotMasks[b] & first;
  }
  // 16 bytes a line: each byte spans two cells, high nibble first.
  uint8_t nibble = (k & 1) ? line[k / 2] & 15 : line[k / 2] >> 4;
  return mode.bitsPerElement == 2 ? kTwoElementValues[nibble] + first
                                  : kWideBitMasks[nibble] & first;
}

void DrawGraphicsCells(Machine& m, int displayRow, uint8_t latch) {
  const GraphicsMode& mode = kGraphicsModes[(latch >> 2) & 7];
  bool css = latch & kCss;
  int elementLines = 12 / mode.elementLines;
  const int rowOffset = mode.bytesPerLine * elementLines * displayRow;
  Cell cells[kDisplayCells];
  for (int el = 0; el < elementLines; ++el) {
    // Lines are 16 or 32 bytes, so none straddles the wrap.
    const int lineOffset = (rowOffset + el * mode.bytesPerLine) & kVideoAddressMask;
    const uint8_t* line = m.memory.ram.data() + kVideoBase + lineOffset;
    for (int k = 0; k < kDisplayCells; ++k) {
      uint64_t dots = ElementDots(mode, line, k, css);
      for (int l = el * mode.elementLines; l < (el + 1) * mode.elementLines; ++l) cells[k].lines[l] = dots;
    }
  }
  for (int k = 0; k < kDisplayCells; ++k)
    PutCellLines8x12(m, cells[k].lines, kFirstDisplayCell + k, kFirstDisplayRow + displayRow);
}

}  // namespace

void DrawMc6847Row(Machine& m, int row) {
  if (row < 0 || row > kLastLayoutRow) return;
  SyncFrameCachePalette(m);
  uint8_t latch = m.memory.videoModeLatch;
  m.mc6847.borderIndex = BorderIndex(latch);
  Cell border;
  for (uint64_t& line : border.lines) line = RepeatIndex(static_cast<uint8_t>(m.mc6847.borderIndex));
  bool displayRow = row >= kFirstDisplayRow && row <= kLastDisplayRow;
  for (int c = 0; c < 42; ++c) {
    bool displayCell = c >= kFirstDisplayCell && c < kFirstDisplayCell + kDisplayCells;
    if (!displayRow || !displayCell) PutCellLines8x12(m, border.lines, c, row);
  }
  if (!displayRow) return;
  if (latch & kAlphaGraphics) DrawGraphicsCells(m, row - kFirstDisplayRow, latch);
  else DrawTextCells(m, row - kFirstDisplayRow, latch);
}

}  // namespace korvane

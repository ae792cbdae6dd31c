#include "video/mc6847.h"

#include <cstring>
#include <utility>

#include "core/machine.h"

namespace korvane {
namespace {

constexpr int kVideoBase = 0x4000;
constexpr int kFirstDisplayRow = 3;
constexpr int kLastDisplayRow = 18;
constexpr int kLastLayoutRow = 21;
constexpr int kFirstDisplayCell = 5;
constexpr int kDisplayCells = 32;

// Mode latch pins (bits 2..6 of the byte written at 0xBFFF).
constexpr uint8_t kCss = 0x40;
constexpr uint8_t kAlphaGraphics = 0x20;
constexpr uint8_t kGm2IntExt = 0x04;

using Cell = uint8_t[96];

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
  if (!(latch & kAlphaGraphics)) return 0;
  return (latch & kCss) ? 5 : 1;
}

void FillRect(Cell cell, int line0, int lines, int dot0, int dots, uint8_t colour) {
  for (int l = line0; l < line0 + lines; ++l) std::memset(cell + 8 * l + dot0, colour, dots);
}

// Four quarters, colour from bits 6..4; bits 3..0 light them top-left first.
void SemigraphicFour(Cell cell, uint8_t b) {
  uint8_t colour = ((b >> 4) & 7) + 1;
  std::memset(cell, 0, 96);
  for (int q = 0; q < 4; ++q)
    if (b & (8 >> q)) FillRect(cell, (q / 2) * 6, 6, (q % 2) * 4, 4, colour);
}

// Six elements in three bands; bit 6 picks between two colours of the set.
void SemigraphicSix(Cell cell, uint8_t b, bool css) {
  uint8_t colour = 3 + ((b >> 6) & 1) + (css ? 4 : 0);
  std::memset(cell, 0, 96);
  for (int e = 0; e < 6; ++e)
    if (b & (0x20 >> e)) FillRect(cell, (e / 2) * 4, 4, (e % 2) * 4, 4, colour);
}

void InternalCharacter(Machine& m, Cell cell, uint8_t b, bool css) {
  uint8_t fg = css ? 8 : 1;
  uint8_t bg = css ? 4 : 0;
  if (b & 0x40) std::swap(fg, bg);
  std::memset(cell, bg, 96);
  // A machine that has never been hard-reset has no font yet: show blanks.
  const std::vector<uint8_t>& font = m.roms.mc6847Font;
  if (font.size() < static_cast<size_t>(kMc6847GlyphRows * 64)) return;
  const uint8_t* glyph = font.data() + (b & 0x3F) * kMc6847GlyphRows;
  for (int j = 0; j < kMc6847GlyphRows; ++j) {
    uint8_t* line = cell + 8 * (2 + j);
    for (int d = 0; d < 5; ++d)
      if (glyph[j] & (0x20 >> d)) line[2 + d] = fg;
  }
}

// The byte itself as seven columns of dots, full height, no inverse.
void ExternalPattern(Cell cell, uint8_t b, bool css) {
  uint8_t fg = css ? 8 : 1;
  uint8_t bg = css ? 4 : 0;
  uint8_t line[8] = {bg};
  for (int d = 1; d < 8; ++d) line[d] = (b & (0x80 >> d)) ? fg : bg;
  for (int l = 0; l < 12; ++l) std::memcpy(cell + 8 * l, line, 8);
}

void DrawTextCells(Machine& m, int displayRow, uint8_t latch) {
  bool css = latch & kCss;
  bool intExt = latch & kGm2IntExt;
  const uint8_t* bytes = m.memory.ram.data() + kVideoBase + 32 * displayRow;
  Cell cell;
  for (int k = 0; k < kDisplayCells; ++k) {
    uint8_t b = bytes[k];
    if (b & 0x80) {
      if (intExt) SemigraphicSix(cell, b, css);
      else SemigraphicFour(cell, b);
    } else {
      if (intExt) ExternalPattern(cell, b, css);
      else InternalCharacter(m, cell, b, css);
    }
    PutCell8x12(m, cell, kFirstDisplayCell + k, kFirstDisplayRow + displayRow);
  }
}

// Colour of element value v (the bits of one element, 0..3 or 0..1).
uint8_t ElementColour(int bitsPerElement, int v, bool css) {
  if (bitsPerElement == 2) return static_cast<uint8_t>(v + (css ? 5 : 1));
  return v ? (css ? 5 : 1) : 0;
}

// One line of elements spread over the 256 dots of the display area.
template <int kBits>
void ExpandElementLine(const uint8_t* bytes, int byteCount, int dotsPerElement,
                       const uint8_t colours[4], uint8_t* dots) {
  constexpr int kPerByte = 8 / kBits;
  constexpr int kMask = (1 << kBits) - 1;
  for (int k = 0; k < byteCount; ++k) {
    uint8_t b = bytes[k];
    for (int e = 0; e < kPerByte; ++e) {
      uint8_t colour = colours[(b >> (8 - kBits * (e + 1))) & kMask];
      for (int i = 0; i < dotsPerElement; ++i) *dots++ = colour;
    }
  }
}

void DrawGraphicsCells(Machine& m, int displayRow, uint8_t latch) {
  const GraphicsMode& mode = kGraphicsModes[(latch >> 2) & 7];
  bool css = latch & kCss;
  int bytesPerRow = mode.bytesPerLine * (12 / mode.elementLines);
  const uint8_t* rowBytes = m.memory.ram.data() + kVideoBase + bytesPerRow * displayRow;
  int dotsPerElement = 256 / (mode.bytesPerLine * 8 / mode.bitsPerElement);
  uint8_t colours[4];
  for (int v = 0; v < 4; ++v) colours[v] = ElementColour(mode.bitsPerElement, v, css);
  uint8_t dots[256];
  Cell cells[kDisplayCells];
  for (int el = 0; el < 12 / mode.elementLines; ++el) {
    const uint8_t* line = rowBytes + el * mode.bytesPerLine;
    if (mode.bitsPerElement == 2)
      ExpandElementLine<2>(line, mode.bytesPerLine, dotsPerElement, colours, dots);
    else
      ExpandElementLine<1>(line, mode.bytesPerLine, dotsPerElement, colours, dots);
    for (int l = el * mode.elementLines; l < (el + 1) * mode.elementLines; ++l)
      for (int k = 0; k < kDisplayCells; ++k) std::memcpy(cells[k] + 8 * l, dots + 8 * k, 8);
  }
  for (int k = 0; k < kDisplayCells; ++k)
    PutCell8x12(m, cells[k], kFirstDisplayCell + k, kFirstDisplayRow + displayRow);
}

}  // namespace

void DrawMc6847Row(Machine& m, int row) {
  if (row < 0 || row > kLastLayoutRow) return;
  uint8_t latch = m.memory.videoModeLatch;
  m.mc6847.borderIndex = BorderIndex(latch);
  Cell border;
  std::memset(border, m.mc6847.borderIndex, sizeof border);
  bool displayRow = row >= kFirstDisplayRow && row <= kLastDisplayRow;
  for (int c = 0; c < 42; ++c) {
    bool displayCell = c >= kFirstDisplayCell && c < kFirstDisplayCell + kDisplayCells;
    if (!displayRow || !displayCell) PutCell8x12(m, border, c, row);
  }
  if (!displayRow) return;
  if (latch & kAlphaGraphics) DrawGraphicsCells(m, row - kFirstDisplayRow, latch);
  else DrawTextCells(m, row - kFirstDisplayRow, latch);
}

}  // namespace korvane

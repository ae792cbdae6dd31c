// The 1008 x 270 picture every renderer draws into, its 16-colour palette
// and the three cell writers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/portable.h"

namespace korvane {

struct Machine;

constexpr int kFrameWidth = 1008;
constexpr int kFrameHeight = 270;

using Palette = std::array<uint32_t, 16>;

// One cell writer's memory of what it last put at each of its positions,
// kept as lines of eight dots (see RepeatIndex; the 6-dot cells keep bytes
// 6 and 7 zero). An entry is only trusted while `valid` is set: the block
// then shows exactly those lines looked up in the cache's palette.
struct CellLayer {
  int lines;  // per cell
  int columns, rows;
  int pixelWidth;  // of the block one cell covers
  std::vector<uint64_t> cells;
  std::vector<uint8_t> valid;

  CellLayer(int dots, int lineCount, int dotWidth, int columnCount, int rowCount)
      : lines(lineCount),
        columns(columnCount),
        rows(rowCount),
        pixelWidth(dots * dotWidth),
        cells(static_cast<std::size_t>(lineCount) * columnCount * rowCount),
        valid(static_cast<std::size_t>(columnCount) * rowCount, 0) {}
};

// Lets a writer handed the indices its block already shows leave the pixels
// alone; most of a picture is the same from one frame to the next. The three
// layers overlap on the picture, so an entry is valid only while no other
// writer has drawn over any part of its block since.
struct FrameCache {
  CellLayer cells8x12{8, 12, 3, 42, 22};
  CellLayer cells8x10{8, 10, 3, 42, 27};
  CellLayer cells6x10{6, 10, 2, 84, 27};
  Palette palette{};  // the colours every valid entry was drawn with

  // The EF9345 renderer's memory of its rows. The epoch counts the
  // commands run and the resets: the video memory changes only through
  // them, so a row drawn from the same bytes, registers and epoch is the
  // same picture.
  uint32_t ef9345Epoch = 0;
  // What each row was last drawn from, and the doubling states it left: a
  // row whose inputs and cells are unchanged is not painted again.
  struct Ef9345Row {
    bool known = false;
    std::array<uint8_t, 256> inputs{};
    std::array<uint8_t, 40> doubling{}, doublingAbove{};
  };
  std::array<Ef9345Row, 25> ef9345Rows{};
};

// Top line first, 0x00RRGGBB; the same layout as a 32-bit RGB image, so a
// front end can wrap `pixels.data()` without copying.
struct FrameBuffer {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kFrameWidth * kFrameHeight, 0);
  FrameCache cache;  // starts with every entry invalid
  // Set whenever a writer stores pixels, and by InvalidateFrameCache (which
  // every other store calls). A front end that keeps a copy of the picture
  // clears it when it takes one; while it stays clear, the picture is the
  // one it took, and a presented frame needs no copy and no repaint.
  bool changed = true;
  uint32_t* Line(int y) { return pixels.data() + y * kFrameWidth; }
  const uint32_t* Line(int y) const { return pixels.data() + y * kFrameWidth; }
};

// MC6847 colours on the MC-10 and Alice 4K, EF9345 colours on the others.
void BuildPalette(Machine& m);

// Cell writers: one index byte per dot, low 4 bits used. A writer compares
// `m.palette` with the colours its cache was drawn in, so a palette replaced
// behind its back (a snapshot restore) still shows at the next write.
void PutCell8x12(Machine& m, const uint8_t cell[96], int column, int row);
void PutCell8x10(Machine& m, const uint8_t cell[80], int column, int row);
void PutCell6x10(Machine& m, const uint8_t cell[60], int halfColumn, int row);

// Forgets every cell when `m.palette` is no longer the colours the cells
// were drawn in.
void SyncFrameCachePalette(Machine& m);

// The same writers for cells built as lines of eight dots (see RepeatIndex),
// which is how the renderers build them; the 6-dot writer ignores bytes 6
// and 7 of each line. They leave the palette comparison to the caller: a
// renderer calls SyncFrameCachePalette once per row, as nothing can change
// the palette in the middle of a row.
void PutCellLines8x12(Machine& m, const uint64_t lines[12], int column, int row);
void PutCellLines8x10(Machine& m, const uint64_t lines[10], int column, int row);
void PutCellLines6x10(Machine& m, const uint64_t lines[10], int halfColumn, int row);

// Forgets every cell the writers remember. Whatever stores pixels without
// going through a writer (blanking the picture, a test filling it) calls
// this, or the next writes may leave its pixels in place.
void InvalidateFrameCache(Machine& m);

// Renderers build cell arrays a line of eight dots at a time, as one 64-bit
// word whose byte d (in memory order) is the index of dot d. Words are only
// ever a colour repeated eight times or a mix of such words under a mask
// from DotMasks, so they mean the same on any host byte order.
constexpr uint64_t RepeatIndex(uint8_t index) { return index * 0x0101010101010101ull; }

// Dots where `mask` is set take `lit`, the others `unlit`.
constexpr uint64_t SelectDots(uint64_t mask, uint64_t lit, uint64_t unlit) {
  return (mask & lit) | (~mask & unlit);
}

// For each byte value, 0xFF at the dots its set bits light and 0 elsewhere:
// bit 7 lights dot 0 when `leftmostBit` is 7 (MC6847 patterns), bit 0 lights
// dot 0 when it is 0 (EF9345 glyph lines).
constexpr std::array<uint64_t, 256> DotMasks(int leftmostBit) {
  std::array<uint64_t, 256> masks{};
  for (int b = 0; b < 256; ++b) {
    std::array<uint8_t, 8> dots{};
    for (int d = 0; d < 8; ++d) dots[d] = (b >> (leftmostBit == 7 ? 7 - d : d)) & 1 ? 0xFF : 0;
    masks[b] = BitCast<uint64_t>(dots);
  }
  return masks;
}

}  // namespace korvane

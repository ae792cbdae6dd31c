#include "video/frame_buffer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "core/machine.h"
#include "video/fonts.h"

namespace korvane {
namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return (r << 16) | (g << 8) | b; }

// The EF9345 drives plain RGB lines; entries 8..15 are the insert colours,
// where the chip lowers green, so they differ only where green is lit.
constexpr uint32_t Ef9345Colour(int i) {
  uint32_t r = (i & 1) ? 215 : 0;
  uint32_t b = (i & 4) ? 215 : 0;
  uint32_t g = (i & 2) ? ((i & 8) ? 130 : 215) : 0;
  return Rgb(r, g, b);
}

// Two pixels as one 64-bit store, `first` on the left.
uint64_t PixelPair(uint32_t first, uint32_t second) {
  const uint32_t pixels[2] = {first, second};
  uint64_t pair;
  std::memcpy(&pair, pixels, sizeof pair);
  return pair;
}

// One line of dots, written two pixels at a time: half as many stores as
// pixels, which is what a frame of changing cells spends its time on.
template <int kDots, int kWidth>
void WriteDots(uint32_t* out, const uint32_t palette[16], const uint8_t* in) {
  static_assert(kDots % 2 == 0 && (kWidth == 2 || kWidth == 3));
  uint64_t pairs[kDots * kWidth / 2];
  for (int d = 0; d < kDots; d += 2) {
    uint32_t a = palette[in[d] & 15];
    uint32_t b = palette[in[d + 1] & 15];
    uint64_t* at = pairs + d * kWidth / 2;
    if constexpr (kWidth == 2) {
      at[0] = PixelPair(a, a);
      at[1] = PixelPair(b, b);
    } else {
      at[0] = PixelPair(a, a);
      at[1] = PixelPair(a, b);
      at[2] = PixelPair(b, b);
    }
  }
  std::memcpy(out, pairs, sizeof pairs);
}

// Writes one block of `kLines` lines of `kDots` dots, each dot `kWidth`
// pixels wide, with its top-left pixel at (x0, y0). Most lines of a picture
// are one colour (margins, borders, the lines between characters), so those
// are filled without the per-dot shuffle. The palette is copied first so
// the pixel stores cannot alias it.
template <int kDots, int kLines, int kWidth>
void WritePixels(Machine& m, const uint64_t* lines, int x0, int y0) {
  uint32_t palette[16];
  std::memcpy(palette, m.palette.data(), sizeof palette);
  uint32_t* out = m.frame.Line(y0) + x0;
  for (int l = 0; l < kLines; ++l, out += kFrameWidth) {
    const auto* in = reinterpret_cast<const uint8_t*>(lines + l);
    int first = in[0] & 15;
    bool uniform = true;
    for (int d = 1; d < kDots; ++d) uniform &= (in[d] & 15) == first;
    if (uniform) {
      std::fill_n(out, kDots * kWidth, palette[first]);
      continue;
    }
    WriteDots<kDots, kWidth>(out, palette, in);
  }
}

// Marks invalid every entry of `layer` whose block meets the given one.
void ForgetBlock(CellLayer& layer, int x0, int y0, int width, int height) {
  int lastRow = std::min(layer.rows - 1, (y0 + height - 1) / layer.lines);
  int lastColumn = std::min(layer.columns - 1, (x0 + width - 1) / layer.pixelWidth);
  for (int r = y0 / layer.lines; r <= lastRow; ++r)
    for (int c = x0 / layer.pixelWidth; c <= lastColumn; ++c) layer.valid[r * layer.columns + c] = 0;
}

// The dots of a line a writer of `kDots`-dot cells keeps: bytes 6 and 7 of
// a 6-dot line are cleared so they never decide a comparison.
template <int kDots>
uint64_t KeptDots(uint64_t line) {
  if constexpr (kDots == 8) {
    return line;
  } else {
    constexpr uint64_t kSixDots = BitCast<uint64_t>(std::array<uint8_t, 8>{255, 255, 255, 255, 255, 255, 0, 0});
    return line & kSixDots;
  }
}

// The cached path of every writer. Once an entry is valid, no other layer
// holds a valid entry over its block (the write that validated it forgot
// them, and any later write of theirs would have forgotten this one), so
// overlaps only need forgetting when an invalid entry is written.
// Lines are compared one by one, as the 8-byte words the renderer has just
// stored, so the loads read straight from those stores.
template <int kDots, int kLines, int kWidth>
void PutCachedCell(Machine& m, CellLayer FrameCache::*own, CellLayer FrameCache::*otherA,
                   CellLayer FrameCache::*otherB, const uint64_t* lines, int column, int row) {
  FrameCache& cache = m.frame.cache;
  CellLayer& layer = cache.*own;
  int entry = row * layer.columns + column;
  uint64_t* stored = layer.cells.data() + static_cast<std::size_t>(entry) * kLines;
  int x0 = column * kDots * kWidth;
  int y0 = row * kLines;
  if (layer.valid[entry]) {
    int l = 0;
    while (l < kLines && KeptDots<kDots>(lines[l]) == stored[l]) ++l;
    if (l == kLines) return;
  } else {
    ForgetBlock(cache.*otherA, x0, y0, kDots * kWidth, kLines);
    ForgetBlock(cache.*otherB, x0, y0, kDots * kWidth, kLines);
    layer.valid[entry] = 1;
  }
  for (int l = 0; l < kLines; ++l) stored[l] = KeptDots<kDots>(lines[l]);
  WritePixels<kDots, kLines, kWidth>(m, stored, x0, y0);
  m.frame.changed = true;
}

// A cell handed over as index bytes, as lines of eight dots.
template <int kDots, int kLines>
std::array<uint64_t, kLines> CellLines(const uint8_t* cell) {
  std::array<uint64_t, kLines> lines{};
  for (int l = 0; l < kLines; ++l) std::memcpy(&lines[l], cell + kDots * l, kDots);
  return lines;
}

}  // namespace

void BuildPalette(Machine& m) {
  bool ef9345 = m.memory.ef9345Video;
  constexpr int kMc6847Colours = static_cast<int>(std::size(kMc6847Levels));
  for (int i = 0; i < 16; ++i) {
    if (ef9345) {
      m.palette[i] = Ef9345Colour(i);
    } else {
      m.palette[i] = i < kMc6847Colours ? Mc6847Rgb(kMc6847Levels[i]) : 0;
    }
  }
}

void PutCellLines8x12(Machine& m, const uint64_t lines[12], int column, int row) {
  PutCachedCell<8, 12, 3>(m, &FrameCache::cells8x12, &FrameCache::cells8x10,
                          &FrameCache::cells6x10, lines, column, row);
}

void PutCellLines8x10(Machine& m, const uint64_t lines[10], int column, int row) {
  PutCachedCell<8, 10, 3>(m, &FrameCache::cells8x10, &FrameCache::cells8x12,
                          &FrameCache::cells6x10, lines, column, row);
}

void PutCellLines6x10(Machine& m, const uint64_t lines[10], int halfColumn, int row) {
  PutCachedCell<6, 10, 2>(m, &FrameCache::cells6x10, &FrameCache::cells8x12,
                          &FrameCache::cells8x10, lines, halfColumn, row);
}

void PutCell8x12(Machine& m, const uint8_t cell[96], int column, int row) {
  SyncFrameCachePalette(m);
  PutCellLines8x12(m, CellLines<8, 12>(cell).data(), column, row);
}

void PutCell8x10(Machine& m, const uint8_t cell[80], int column, int row) {
  SyncFrameCachePalette(m);
  PutCellLines8x10(m, CellLines<8, 10>(cell).data(), column, row);
}

void PutCell6x10(Machine& m, const uint8_t cell[60], int halfColumn, int row) {
  SyncFrameCachePalette(m);
  PutCellLines6x10(m, CellLines<6, 10>(cell).data(), halfColumn, row);
}

void SyncFrameCachePalette(Machine& m) {
  FrameCache& cache = m.frame.cache;
  if (cache.palette == m.palette) return;
  InvalidateFrameCache(m);
  cache.palette = m.palette;
}

void InvalidateFrameCache(Machine& m) {
  FrameCache& cache = m.frame.cache;
  for (CellLayer* layer : {&cache.cells8x12, &cache.cells8x10, &cache.cells6x10})
    std::fill(layer->valid.begin(), layer->valid.end(), 0);
  m.frame.changed = true;
}

}  // namespace korvane

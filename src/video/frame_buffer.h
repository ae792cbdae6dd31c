// The 1008 x 270 picture every renderer draws into, its 16-colour palette
// and the three cell writers.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace korvane {

struct Machine;

constexpr int kFrameWidth = 1008;
constexpr int kFrameHeight = 270;

// Top line first, 0x00RRGGBB; the same layout as a 32-bit RGB image, so a
// front end can wrap `pixels.data()` without copying.
struct FrameBuffer {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(kFrameWidth * kFrameHeight, 0);
  uint32_t* Line(int y) { return pixels.data() + y * kFrameWidth; }
  const uint32_t* Line(int y) const { return pixels.data() + y * kFrameWidth; }
};

using Palette = std::array<uint32_t, 16>;

// MC6847 colours on the MC-10 and Alice 4K, EF9345 colours on the others.
void BuildPalette(Machine& m);

// Cell writers: one index byte per dot, low 4 bits used.
void PutCell8x12(Machine& m, const uint8_t cell[96], int column, int row);
void PutCell8x10(Machine& m, const uint8_t cell[80], int column, int row);
void PutCell6x10(Machine& m, const uint8_t cell[60], int halfColumn, int row);

}  // namespace korvane

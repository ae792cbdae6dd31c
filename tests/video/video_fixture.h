// Shared scaffolding of the video tests: a palette that reads pixels as
// colour indices and a frame buffer marked "never drawn".
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "video/video_setup.h"

namespace korvane::test {

// Palette entry i is the value i, so a pixel reads as its colour index.
inline void UseIndexPalette(Machine& m) {
  for (int i = 0; i < 16; ++i) m.palette[i] = i;
}

class VideoTest : public ::testing::Test {
 protected:
  void Init(int machineType) {
    SetUpVideo(m, machineType);
    UseIndexPalette(m);
    std::fill(m.frame.pixels.begin(), m.frame.pixels.end(), 0xEE);  // "never drawn"
    InvalidateFrameCache(m);
  }
  uint32_t Pixel(int x, int y) const { return m.frame.pixels[y * kFrameWidth + x]; }
  // Dot d, line l of an 8-dot-wide cell at (column, top line), 3 pixels a dot.
  uint32_t Dot(int column, int top, int d, int l) const { return Pixel(24 * column + 3 * d, top + l); }

  Machine m;
};

}  // namespace korvane::test

// A machine with only its video side set up: fonts, palette and a reset
// EF9345, without the ROM loader or the processor.
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "core/machine.h"
#include "video/ef9345.h"
#include "video/fonts.h"
#include "video/frame_buffer.h"

namespace korvane::test {

// Base models 0..3: MC-10, Alice 4K, Alice 32, Alice 90.
inline void SetUpVideo(Machine& m, int machineType) {
  m.memory.machineType = machineType;
  m.memory.ef9345Video = UsesEf9345(machineType);
  m.roms.mc6847Font = BuiltInMc6847Font();
  m.roms.ef9345Charset = BuiltInEf9345Charset();
  BuildPalette(m);
  Ef9345Reset(m);
}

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
  }
  uint32_t Pixel(int x, int y) const { return m.frame.pixels[y * kFrameWidth + x]; }
  // Dot d, line l of an 8-dot-wide cell at (column, top line), 3 pixels a dot.
  uint32_t Dot(int column, int top, int d, int l) const { return Pixel(24 * column + 3 * d, top + l); }

  Machine m;
};

}  // namespace korvane::test

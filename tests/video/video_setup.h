// A machine with only its video side set up: fonts, palette and a reset
// EF9345, without the ROM loader or the processor. Shared by the video
// tests and the video benchmark.
#pragma once

#include "core/machine.h"
#include "video/ef9345.h"
#include "video/fonts.h"
#include "video/frame_buffer.h"

namespace korvane {

// Base models 0..3: MC-10, Alice 4K, Alice 32, Alice 90.
inline void SetUpVideo(Machine& m, int machineType) {
  m.memory.machineType = machineType;
  m.memory.ef9345Video = UsesEf9345(machineType);
  m.roms.mc6847Font = BuiltInMc6847Font();
  m.roms.ef9345Charset = BuiltInEf9345Charset();
  BuildPalette(m);
  Ef9345Reset(m);
}

}  // namespace korvane

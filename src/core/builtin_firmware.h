// Korvane's own firmware, standing in for any ROM image the user has not
// supplied: a monitor written in 6803 assembly (rom/firmware) that honours
// every ROM entry point the emulator traps.
#pragma once

#include <cstdint>
#include <vector>

#include "core/rom_images.h"

namespace korvane {

// The built-in image for one ROM slot, at the slot's exact size.
std::vector<uint8_t> BuiltInFirmware(RomId id);

}  // namespace korvane

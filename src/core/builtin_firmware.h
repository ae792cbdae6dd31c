// Korvane's own firmware, standing in for any ROM image the user has not
// supplied, written in 6803 assembly: Korvane BASIC with a monitor on the
// MC-10 and Alice 4K, with or without disks (rom/basic), the monitor alone
// elsewhere (rom/firmware). Each honours every ROM entry point the
// emulator traps.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/rom_images.h"

namespace korvane {

// What a built-in image boots into, by slot: Korvane BASIC (true) or the
// monitor (false). Only the slots that hold a prompt are ever asked.
constexpr std::array<bool, kRomCount> kBuiltInBootsBasic = [] {
  std::array<bool, kRomCount> basic{};
  basic[kRomMc10Basic] = true;
  basic[kRomAliceBasic] = true;
  basic[kRomMc10DiskBasic] = true;
  basic[kRomAlice4KDiskBasic] = true;
  return basic;
}();

// The built-in image for one ROM slot: the slot's size, or 16 KB for the
// MC-10 and Alice 4K BASIC and disk BASIC, which then show at
// 0xC000..0xFFFF.
std::vector<uint8_t> BuiltInFirmware(RomId id);

}  // namespace korvane

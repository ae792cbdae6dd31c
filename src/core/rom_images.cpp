#include "core/rom_images.h"

#include "core/builtin_firmware.h"

namespace korvane {

const RomFileInfo kRomFiles[kRomCount] = {
    {"mc10.rom", 8192, "MC-10 BASIC"},
    {"mc10-disk-ext.rom", 8192, "MC-10 disk extension"},
    {"mc10-disk-basic.rom", 8192, "MC-10 disk BASIC"},
    {"alice.rom", 8192, "Alice 4K BASIC"},
    {"alice4k-disk-ext.rom", 8192, "Alice 4K disk extension"},
    {"alice4k-disk-basic.rom", 8192, "Alice 4K disk BASIC"},
    {"alice32.rom", 16384, "Alice 32 ROM (also Alice 90)"},
    {"alice-disk.rom", 16384, "Alice disk ROM"},
};

void LoadRomImages(RomImages& roms, const std::string& romDirectory,
                   std::vector<std::string>& warnings) {
  (void)romDirectory;
  (void)warnings;
  for (int i = 0; i < kRomCount; ++i) roms.images[i] = BuiltInRom(static_cast<RomId>(i));
}

std::vector<uint8_t> BuiltInRom(RomId id) { return BuiltInFirmware(id); }

}  // namespace korvane

// Minimal stand-in until the monitor firmware is assembled: sets the stack,
// enables interrupts and idles; every interrupt vector points at an RTI.
#include "core/builtin_firmware.h"

namespace korvane {
namespace {

void PlaceIdleLoop(std::vector<uint8_t>& image, int base) {
  auto at = [&](int address) -> uint8_t& { return image[address - base]; };
  const uint8_t code[] = {0x8E, 0x4F, 0xF0,  // E000 LDS #$4FF0
                          0x0E,              // E003 CLI
                          0x20, 0xFE,        // E004 BRA *
                          0x3B};             // E006 RTI
  for (int i = 0; i < static_cast<int>(sizeof code); ++i) at(0xE000 + i) = code[i];
  for (int vector = 0xFFF0; vector < 0xFFFE; vector += 2) {
    at(vector) = 0xE0;
    at(vector + 1) = 0x06;
  }
  at(0xFFFE) = 0xE0;
  at(0xFFFF) = 0x00;
}

void PlaceBootJump(std::vector<uint8_t>& image) {
  // Disk extension at 0x0000: the boot entry 0x007C jumps to the main code.
  image[0x7C] = 0x7E;
  image[0x7D] = 0xE0;
  image[0x7E] = 0x00;
}

}  // namespace

std::vector<uint8_t> BuiltInFirmware(RomId id) {
  std::vector<uint8_t> image(kRomFiles[id].size, 0x01);
  switch (id) {
    case kRomMc10Basic:
    case kRomAliceBasic:
    case kRomMc10DiskBasic:
    case kRomAlice4KDiskBasic:
      PlaceIdleLoop(image, 0xE000);
      break;
    case kRomAlice32:
      PlaceIdleLoop(image, 0xC000);
      break;
    case kRomAliceDisk: {
      // Lower half: disk extension at 0x0000; upper half: disk BASIC at 0xE000.
      PlaceBootJump(image);
      std::vector<uint8_t> upper(8192, 0x01);
      PlaceIdleLoop(upper, 0xE000);
      std::copy(upper.begin(), upper.end(), image.begin() + 8192);
      break;
    }
    case kRomMc10DiskExtension:
    case kRomAlice4KDiskExtension:
      PlaceBootJump(image);
      break;
    case kRomCount:
      break;
  }
  return image;
}

}  // namespace korvane

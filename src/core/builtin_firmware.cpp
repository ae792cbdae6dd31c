// The images come from the assembly sources under rom/firmware and
// rom/basic, assembled at build time into tables in RomId order.
#include "core/builtin_firmware.h"

namespace korvane {

extern const uint8_t* const kAssembledFirmware[];
extern const int kAssembledFirmwareSize[];
extern const int kAssembledFirmwareCount;

std::vector<uint8_t> BuiltInFirmware(RomId id) {
  // Korvane BASIC with its monitor takes 16 KB where the machine's own BASIC
  // ROM takes 8: the built-in image is the larger of the two.
  int size = kRomFiles[id].size;
  if (id < kAssembledFirmwareCount && kAssembledFirmwareSize[id] > size) size = kAssembledFirmwareSize[id];
  std::vector<uint8_t> image(size, 0xFF);
  if (id < kAssembledFirmwareCount) {
    const int assembled = kAssembledFirmwareSize[id] < size ? kAssembledFirmwareSize[id] : size;
    image.assign(kAssembledFirmware[id], kAssembledFirmware[id] + assembled);
    image.resize(size, 0xFF);
  }
  return image;
}

}  // namespace korvane

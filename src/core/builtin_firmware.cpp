// The images come from the monitor's assembly sources under rom/firmware,
// assembled at build time into tables in RomId order.
#include "core/builtin_firmware.h"

namespace korvane {

extern const uint8_t* const kAssembledFirmware[];
extern const int kAssembledFirmwareSize[];
extern const int kAssembledFirmwareCount;

std::vector<uint8_t> BuiltInFirmware(RomId id) {
  const int size = kRomFiles[id].size;
  std::vector<uint8_t> image(size, 0xFF);
  if (id < kAssembledFirmwareCount) {
    const int assembled = kAssembledFirmwareSize[id] < size ? kAssembledFirmwareSize[id] : size;
    image.assign(kAssembledFirmware[id], kAssembledFirmware[id] + assembled);
    image.resize(size, 0xFF);
  }
  return image;
}

}  // namespace korvane

// A ROM image or character generator from anywhere in the ROM folder, then
// a hard reset and a few thousand cycles of whatever it holds.
#include <filesystem>

#include "core/rom_images.h"
#include "fuzz_support.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputReader input(data, size);
  const uint8_t choice = input.Byte();
  const int machineType = fuzz::MachineTypeFrom(input.Byte());
  std::string name;
  int expected = 0;
  if (choice % 10 < kRomCount) {
    name = kRomFiles[choice % 10].fileName;
    expected = kRomFiles[choice % 10].size;
  } else {
    name = choice % 10 == 8 ? "mc6847-font.bin" : "ef9345-charset.rom";
    expected = choice % 10 == 8 ? 448 : 8192;
  }
  // Half the inputs are cut or padded to the size that is used, so that
  // the image's contents are run, not just refused.
  std::vector<uint8_t> image(input.Rest(), input.Rest() + input.RestSize());
  if (choice & 0x80) image.resize(static_cast<size_t>(expected), 0);
  const std::string folder = fuzz::ScratchDirectory() + "rom/";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directory(folder);
  fuzz::WriteScratchFile("rom/" + name, image.data(), image.size());
  Machine* m = &fuzz::ScratchMachine();
  m->settings.machineType = machineType;
  HardReset(*m);
  for (int i = 0; i < 20; ++i) RunCycles(*m, 200);
  std::filesystem::remove_all(folder);
  return 0;
}

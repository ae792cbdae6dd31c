// The eight firmware images and two character generators a machine runs
// with: the user's own files from the ROM folder where present and of the
// right size, Korvane's built-in stand-ins otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

struct Machine;

enum RomId : int {
  kRomMc10Basic = 0,
  kRomMc10DiskExtension,
  kRomMc10DiskBasic,
  kRomAliceBasic,
  kRomAlice4KDiskExtension,
  kRomAlice4KDiskBasic,
  kRomAlice32,
  kRomAliceDisk,
  kRomCount
};

struct RomFileInfo {
  const char* fileName;  // inside the ROM folder
  int size;
  const char* description;
};

extern const RomFileInfo kRomFiles[kRomCount];

struct RomImages {
  std::array<std::vector<uint8_t>, kRomCount> images;
  std::array<bool, kRomCount> fromUser{};  // false: the built-in stand-in
  std::vector<uint8_t> mc6847Font;         // 448 bytes
  std::vector<uint8_t> ef9345Charset;      // 8192 bytes
  bool mc6847FontFromUser = false;
  bool ef9345CharsetFromUser = false;

  // What the last HardReset's loading had to say about the user's files.
  std::vector<std::string> warnings;
};

constexpr const char* kMc6847FontFile = "mc6847-font.bin";
constexpr const char* kEf9345CharsetFile = "ef9345-charset.rom";

// Loads every image from `romDirectory`, then from `sharedRomDirectory` (the
// installed package's folder; none when empty), falling back to the built-in
// ones. A file of the wrong size is not used: `warnings` receives one line
// naming it and the size expected, in `language`.
void LoadRomImages(RomImages& roms, const std::string& romDirectory,
                   std::vector<std::string>& warnings, int language = 0,
                   const std::string& sharedRomDirectory = "");

}  // namespace korvane

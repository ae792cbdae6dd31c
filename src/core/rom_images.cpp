#include "core/rom_images.h"

#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "core/builtin_firmware.h"
#include "core/host_file.h"
#include "core/messages.h"
#include "core/warning_text.h"
#include "core/warnings.h"
#include "video/fonts.h"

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

namespace {

enum class FileRead { kMissing, kWrongSize, kNotRegular, kOk };

// Reads at most one byte more than expected, which is enough to tell a
// wrong size without swallowing whatever large file sits under that name.
// Anything but a regular file (a folder, a pipe, a device) is not read, and
// said to be none: it has no size to be wrong.
FileRead ReadExactly(const std::string& path, size_t size, std::vector<uint8_t>& bytes) {
  ReadProblem problem = ReadProblem::kNone;
  std::optional<std::vector<uint8_t>> file = ReadHostFile(path, size + 1, &problem);
  if (problem == ReadProblem::kCannotOpen) return FileRead::kMissing;
  if (problem == ReadProblem::kNotRegularFile) return FileRead::kNotRegular;
  if (!file || file->size() != size) return FileRead::kWrongSize;
  bytes = std::move(*file);
  return FileRead::kOk;
}

// Where LoadImage's warnings go, and in which language.
struct WarningSink {
  std::vector<std::string>& lines;
  int language;
};

// The first file of the right size in `directories`, else `builtIn`; the result has at least `size` bytes so no
// reader can run off its end (a built-in BASIC image is larger than the machine's own). A warning names a file of the
// user's folder (the first) by its name alone, one of the shared folder with its folder, so the two are told apart.
bool LoadImage(const std::vector<std::string>& directories, const char* fileName, size_t size,
               std::vector<uint8_t> builtIn, std::vector<uint8_t>& image, WarningSink warnings) {
  for (size_t i = 0; i < directories.size(); ++i) {
    const std::string& directory = directories[i];
    const std::string named = i == 0 ? std::string(fileName) : directory + fileName;
    std::vector<uint8_t> user;
    switch (ReadExactly(directory + fileName, size, user)) {
      case FileRead::kOk:
        image = std::move(user);
        return true;
      case FileRead::kWrongSize:
        warnings.lines.push_back(FillWarningText(MessageText(kMessageRomWrongSize, warnings.language),
                                                 static_cast<int64_t>(size), named));
        break;
      case FileRead::kNotRegular:
        warnings.lines.push_back(
            FillWarningText(MessageText(kMessageNotARegularFile, warnings.language), std::nullopt, named));
        break;
      case FileRead::kMissing:
        break;
    }
  }
  if (builtIn.size() < size) builtIn.resize(size, 0xFF);
  image = std::move(builtIn);
  return false;
}

}  // namespace

void LoadRomImages(RomImages& roms, const std::string& romDirectory,
                   std::vector<std::string>& lines, int language, const std::string& sharedRomDirectory) {
  const WarningSink warnings{lines, language};
  auto withSlash = [](const std::string& folder) {
    return folder.empty() || folder.back() == '/' ? folder : folder + '/';
  };
  std::vector<std::string> directory{withSlash(romDirectory)};
  if (!sharedRomDirectory.empty()) directory.push_back(withSlash(sharedRomDirectory));
  for (int i = 0; i < kRomCount; ++i) {
    const RomId id = static_cast<RomId>(i);
    roms.fromUser[i] = LoadImage(directory, kRomFiles[i].fileName, kRomFiles[i].size,
                                 BuiltInFirmware(id), roms.images[i], warnings);
  }
  roms.mc6847FontFromUser = LoadImage(directory, kMc6847FontFile, kMc6847FontSize,
                                      BuiltInMc6847Font(), roms.mc6847Font, warnings);
  roms.ef9345CharsetFromUser = LoadImage(directory, kEf9345CharsetFile, kEf9345CharsetSize,
                                         BuiltInEf9345Charset(), roms.ef9345Charset, warnings);
}

}  // namespace korvane

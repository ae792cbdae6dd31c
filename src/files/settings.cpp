#include "files/settings.h"

#include "core/host_file.h"
#include "core/machine.h"
#include "core/warnings.h"
#include "devices/media_file.h"
#include "files/paths.h"

namespace korvane {
namespace {

constexpr uint8_t kFormatTag = 4;
constexpr size_t kFixedBytes = 16;
// The path buffers of the original file dialogs held 260 bytes.
constexpr size_t kMaxStoredPath = 259;
// Far more than three paths of any length Linux allows; a larger file (a
// device that never ends) is read no further, its end counting as the end
// of the last path.
constexpr size_t kLargestSettingsFile = size_t{64} << 10;

enum SettingsFlag : uint8_t {
  kTapeWriteProtect = 0x01,
  kDisk0WriteProtect = 0x02,
  kDisk1WriteProtect = 0x04,
  kStopOnInvalidOpcode = 0x08,
  kOptionalRam = 0x10,
  kIntegerScaling = 0x20,  // older files have it clear: any scale
  kTypeByCharacter = 0x40,  // older files have it clear: keys by position
};

void PutBigEndian16(std::vector<uint8_t>& out, int value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

int BigEndian16(const std::vector<uint8_t>& bytes, size_t at) { return bytes[at] << 8 | bytes[at + 1]; }

void TakeIfWithin(int& setting, int value, int low, int high) {
  if (value >= low && value <= high) setting = value;
}

void PutPath(std::vector<uint8_t>& out, const std::string& directory, const std::string& fileName) {
  out.insert(out.end(), directory.begin(), directory.end());
  out.insert(out.end(), fileName.begin(), fileName.end());
  out.push_back(0);
}

// Keeps at most kMaxStoredPath characters but always moves on to the next
// 0 byte, so an over-long path cannot spill into the path after it.
std::string NextStoredPath(const std::vector<uint8_t>& bytes, size_t& at) {
  std::string path;
  while (at < bytes.size()) {
    uint8_t c = bytes[at++];
    if (c == 0) break;
    if (path.size() < kMaxStoredPath) path.push_back(static_cast<char>(c));
  }
  return path;
}

// korvane.ini holds only names the user chose (or, from a snapshot, image
// files of their kind), so its media are the user's.
void ApplyStoredPath(Machine& m, const std::string& stored, MediumFile& medium) {
  SplitPath split = SplitChosenPath(stored, m.programDirectory);
  medium.directory = split.directory;
  medium.fileName = split.fileName;
  medium.nameOrigin = NameOrigin::kUser;
  medium.loadedFile = {};
  RememberUserFile(m, medium);
}

// A snapshot's medium the user did not allow to be written back is
// remembered by its folder alone: stored whole, it would come back at the next start as the
// user's own choice.
void PutMediumPath(std::vector<uint8_t>& out, const MediumFile& medium) {
  PutPath(out, medium.directory, medium.nameOrigin != NameOrigin::kSnapshot ? medium.fileName : std::string());
}

}  // namespace

void SetDefaultSettings(Machine& m) {
  m.settings = Settings{};
  m.tape.writeProtect = true;
  m.tape.present = true;
  for (DiskDrive& disk : m.disks) disk.writeProtect = true;
  m.memory.ef9345Video = UsesEf9345(m.settings.machineType);
}

bool LoadSettings(Machine& m, ViewSettings& view) {
  SetDefaultSettings(m);
  const ViewSettings defaults;
  view.zoomWidth = defaults.zoomWidth;
  view.zoomHeight = defaults.zoomHeight;
  view.integerScaling = defaults.integerScaling;
  m.tape.fileName.clear();
  m.tape.listingName.clear();
  for (DiskDrive& disk : m.disks) disk.fileName.clear();

  const std::string path = m.programDirectory + "korvane.ini";
  // A save killed half-way left its temporary file: the old file is whole.
  RemoveStaleTemporaries(path);
  std::optional<std::vector<uint8_t>> file = ReadHostFile(path, kLargestSettingsFile);
  if (!file || file->size() < kFixedBytes || (*file)[0] != kFormatTag) return false;
  const std::vector<uint8_t>& bytes = *file;
  Settings& s = m.settings;

  TakeIfWithin(s.language, bytes[1], 0, 1);
  // 7 is no configuration at all; keeping the default beats installing it.
  if (IsValidMachineType(bytes[2])) s.machineType = bytes[2];
  uint8_t flags = bytes[3];
  m.tape.writeProtect = flags & kTapeWriteProtect;
  m.disks[0].writeProtect = flags & kDisk0WriteProtect;
  m.disks[1].writeProtect = flags & kDisk1WriteProtect;
  s.stopOnInvalidOpcode = flags & kStopOnInvalidOpcode;
  s.optionalRam = flags & kOptionalRam;
  view.integerScaling = flags & kIntegerScaling;
  s.typeByCharacter = flags & kTypeByCharacter;
  TakeIfWithin(s.frequencyKhz, BigEndian16(bytes, 4), 100, 9999);
  TakeIfWithin(s.joystickAssignment, bytes[6], 0, 1);
  TakeIfWithin(view.zoomWidth, BigEndian16(bytes, 7), kLowestZoom, kHighestZoom);
  TakeIfWithin(view.zoomHeight, BigEndian16(bytes, 9), kLowestZoom, kHighestZoom);
  s.breakpointAddress = static_cast<uint16_t>(BigEndian16(bytes, 11));
  s.patchAddress = static_cast<uint16_t>(BigEndian16(bytes, 13));
  TakeIfWithin(s.volume, bytes[15], kLowestVolume, kHighestVolume);

  m.memory.ef9345Video = UsesEf9345(s.machineType);

  size_t at = kFixedBytes;
  ApplyStoredPath(m, NextStoredPath(bytes, at), m.tape);
  for (DiskDrive& disk : m.disks) ApplyStoredPath(m, NextStoredPath(bytes, at), disk);
  return true;
}

std::vector<uint8_t> EncodeSettings(const Machine& m, const ViewSettings& view) {
  const Settings& s = m.settings;
  std::vector<uint8_t> out;
  out.push_back(kFormatTag);
  out.push_back(static_cast<uint8_t>(s.language));
  out.push_back(static_cast<uint8_t>(s.machineType));
  uint8_t flags = 0;
  if (m.tape.writeProtect) flags |= kTapeWriteProtect;
  if (m.disks[0].writeProtect) flags |= kDisk0WriteProtect;
  if (m.disks[1].writeProtect) flags |= kDisk1WriteProtect;
  if (s.stopOnInvalidOpcode) flags |= kStopOnInvalidOpcode;
  if (s.optionalRam) flags |= kOptionalRam;
  if (view.integerScaling) flags |= kIntegerScaling;
  if (s.typeByCharacter) flags |= kTypeByCharacter;
  out.push_back(flags);
  PutBigEndian16(out, s.frequencyKhz);
  out.push_back(static_cast<uint8_t>(s.joystickAssignment));
  PutBigEndian16(out, view.zoomWidth);
  PutBigEndian16(out, view.zoomHeight);
  PutBigEndian16(out, s.breakpointAddress);
  PutBigEndian16(out, s.patchAddress);
  out.push_back(static_cast<uint8_t>(s.volume));

  PutMediumPath(out, m.tape);
  for (const DiskDrive& disk : m.disks) PutMediumPath(out, disk);
  return out;
}

bool SaveSettings(Machine& m, const ViewSettings& view) {
  if (m.settingsReadOnly) return true;
  const std::string path = m.programDirectory + "korvane.ini";
  if (WriteHostFile(path, EncodeSettings(m, view)) == WriteOutcome::kWritten) return true;
  PostWarningAbout(m, kMessageWriteFailed, path);
  return false;
}

bool HoldSettings(Machine& m) {
  // The lock is on the folder: the two files are replaced whole at every
  // write, and a first run has neither yet.
  m.settingsReadOnly = m.settingsLock.Take(m.programDirectory) == LockOutcome::kHeldElsewhere;
  if (m.settingsReadOnly) PostWarningAbout(m, kMessageSettingsInUse, m.programDirectory);
  return !m.settingsReadOnly;
}

}  // namespace korvane

#include "devices/disk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/host_file.h"
#include "core/machine.h"
#include "core/warnings.h"
#include "devices/media_file.h"

namespace korvane {

namespace {

// The disk extension ROM's parameter block.
constexpr uint16_t kCommand = 0xBDC0;
constexpr uint16_t kDrive = 0xBDC1;
constexpr uint16_t kCylinderSide = 0xBDC2;
constexpr uint16_t kSector = 0xBDC3;
constexpr uint16_t kBufferHigh = 0xBDC4;
constexpr uint16_t kBufferLow = 0xBDC5;
constexpr uint16_t kStatus = 0xBDC6;

// The ROM's own work area: current cylinder, side selector (0 = side 1), and
// the drives of a disk copy.
constexpr uint16_t kCurrentCylinder = 0x00C3;
constexpr uint16_t kSideSelector = 0x00C4;
constexpr uint16_t kCopySource = 0x00FD;
constexpr uint16_t kCopyDestination = 0x00FE;

constexpr uint8_t kStatusNotReady = 0x80;
constexpr uint8_t kStatusProtected = 0x40;
constexpr uint8_t kStatusDone = 0x00;

constexpr int kSectorSize = 512;
constexpr int kSectorsPerTrack = 9;
constexpr int kTrackCount = 160;
constexpr uint8_t kFormatFiller = 0xE5;

// Disk BASIC's own error numbers for a copy.
constexpr uint8_t kCopyIoError = 34;
constexpr uint8_t kCopyWriteProtectError = 42;

enum Command { kRestore = 0, kCheck = 1, kReadSector = 2, kWriteSector = 3, kNothing = 4, kFormatTrack = 5 };

bool RefusedWhenProtected(int command) {
  return command == kCheck || command == kWriteSector || command == kFormatTrack;
}

void ShowTrack(Machine& m, int drive, int track) {
  if (track != m.disks[drive].shownTrack) {
    m.disks[drive].shownTrack = track;
    m.host->MachineChanged(DiskActivityChange(drive));
  }
}

// May lie outside the image (cylinder 80 and up, sector 0 or above 9): only
// the bytes that fall inside are transferred.
int SectorOffset(Machine& m, int drive) {
  uint8_t cylinderSide = ReadMemory(m, kCylinderSide);
  int cylinder = cylinderSide & 0x7F;
  ShowTrack(m, drive, cylinder);
  int side = (cylinderSide & 0x80) ? 1 : 0;
  int sector = ReadMemory(m, kSector);
  return (cylinder * 2 * kSectorsPerTrack + side * kSectorsPerTrack + sector - 1) * kSectorSize;
}

bool InImage(int offset) { return offset >= 0 && offset < kDiskImageSize; }

// The memory address moves only with a byte actually transferred.
void ReadSector(Machine& m, DiskDrive& disk, int offset, uint16_t buffer) {
  for (int k = 0; k < kSectorSize; ++k)
    if (InImage(offset + k)) WriteMemory(m, buffer++, disk.image[offset + k]);
}

void WriteSector(Machine& m, DiskDrive& disk, int offset, uint16_t buffer) {
  for (int k = 0; k < kSectorSize; ++k)
    if (InImage(offset + k)) disk.image[offset + k] = ReadMemory(m, buffer++);
  disk.modified = true;
}

void FormatTrack(Machine& m, int drive) {
  DiskDrive& disk = m.disks[drive];
  int track = ReadMemory(m, kCurrentCylinder) * 2 + (ReadMemory(m, kSideSelector) == 0 ? 1 : 0);
  ShowTrack(m, drive, track);
  int start = std::min(track * kTrackSize, kDiskImageSize);
  int end = std::min(start + kTrackSize, kDiskImageSize);
  std::fill(disk.image.begin() + start, disk.image.begin() + end, kFormatFiller);
  disk.modified = true;
}

bool HasDisk(const Machine& m, int drive) {
  return (drive == 0 || drive == 1) && !m.disks[drive].fileName.empty();
}

// Size of the disk's file, or nothing when it cannot be told.
std::optional<uintmax_t> DiskFileSize(const DiskDrive& disk) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(MediumPath(disk), error);
  if (error) return std::nullopt;
  return size;
}

// Writing the image back over a larger file would cut it, and the data past
// the image's end would be lost: such a disk is never written to. Asked of
// the file itself, so the answer holds whatever a snapshot or the settings
// did to the flags since it was loaded.
bool FileLargerThanImage(const DiskDrive& disk) {
  const std::optional<uintmax_t> size = DiskFileSize(disk);
  return size && *size > static_cast<uintmax_t>(kDiskImageSize);
}

// A file made read-only after it was loaded is refused too.
bool WritesRefused(const DiskDrive& disk) {
  return disk.writeProtect || FileLargerThanImage(disk) || IsReadOnlyHostFile(MediumPath(disk));
}

// An empty file is a new blank disk (choosing a new name makes one) and
// needs no word; any other size is named.
void WarnAboutOtherSize(Machine& m, DiskDrive& disk) {
  const std::optional<uintmax_t> size = DiskFileSize(disk);
  if (!size || *size == 0 || *size == static_cast<uintmax_t>(kDiskImageSize)) return;
  const bool larger = *size > static_cast<uintmax_t>(kDiskImageSize);
  if (larger) disk.writeProtect = true;
  PostWarningAbout(m, larger ? kMessageDiskTooLarge : kMessageDiskTooSmall, MediumPath(disk),
                   static_cast<int64_t>(*size));
}

// Reads the named file into the drive. `chosen`: the user named it just
// now, so a file that cannot be read says so.
bool ReadDisk(Machine& m, int drive, bool chosen) {
  DiskDrive& disk = m.disks[drive];
  std::optional<std::vector<uint8_t>> bytes;
  int reason = 0;
  const std::string path = MediumPath(disk);
  if (!disk.fileName.empty()) {
    if (IsAcceptableMediumFile(m, path)) {
      bytes = ReadHostFile(path, kDiskImageSize);
      reason = errno;
    } else {
      chosen = false;  // already said
    }
  }
  if (!bytes) {
    disk.directory = m.programDirectory;
    disk.fileName.clear();
    disk.loadedFile = {};
    disk.lock.Release();
    if (chosen) PostWarningAbout(m, kMessageDiskFile, path, std::nullopt, std::strerror(reason));
    return false;
  }
  m.host->MachineChanged(kChangeMedia);
  // A short file leaves the rest of the disk blank; it is written back
  // whole, and only if the machine writes to it.
  disk.image.assign(kDiskImageSize, 0x00);
  std::copy(bytes->begin(), bytes->end(), disk.image.begin());
  disk.modified = false;
  PrepareMediumFile(m, disk);
  WarnAboutOtherSize(m, disk);
  return true;
}

}  // namespace

void DiskSectorTrap(Machine& m, uint16_t resume) {
  // The ROM's routine never runs: the answer is the carry and the status.
  m.cpu.pc = resume;
  m.cpu.cc |= kFlagC;
  int drive = ReadMemory(m, kDrive) & 1;
  WriteMemory(m, kStatus, kStatusNotReady);
  if (!HasDisk(m, drive)) return;

  DiskDrive& disk = m.disks[drive];
  int command = ReadMemory(m, kCommand);
  uint16_t buffer = static_cast<uint16_t>(ReadMemory(m, kBufferHigh) << 8 | ReadMemory(m, kBufferLow));
  if (command > kFormatTrack) return;
  if (RefusedWhenProtected(command)) {
    WriteMemory(m, kStatus, kStatusProtected);
    if (WritesRefused(disk)) return;
  }

  switch (command) {
    case kRestore:
      WriteMemory(m, kCurrentCylinder, 0);
      WriteMemory(m, kSideSelector, 1);
      break;
    case kReadSector:
      ReadSector(m, disk, SectorOffset(m, drive), buffer);
      break;
    case kWriteSector:
      WriteSector(m, disk, SectorOffset(m, drive), buffer);
      break;
    case kFormatTrack:
      FormatTrack(m, drive);
      break;
    case kCheck:
    case kNothing:
      break;
  }
  WriteMemory(m, kStatus, kStatusDone);
  m.cpu.cc &= static_cast<uint8_t>(~kFlagC);
}

void DiskCopyTrap(Machine& m, uint16_t successResume, uint16_t errorResume) {
  // The copy takes seconds of real time; the processor must not run meanwhile.
  PauseHold hold(m);
  int source = ReadMemory(m, kCopySource);
  int destination = ReadMemory(m, kCopyDestination);

  uint8_t error = 0;
  if (!HasDisk(m, source) || !HasDisk(m, destination))
    error = kCopyIoError;
  else if (WritesRefused(m.disks[destination]))
    error = kCopyWriteProtectError;
  if (error != 0) {
    m.cpu.b = error;
    m.cpu.pc = errorResume;
    return;
  }

  DiskDrive& from = m.disks[source];
  DiskDrive& to = m.disks[destination];
  from.shownTrack = 0;
  to.shownTrack = 0;
  for (int track = 0; track < kTrackCount; ++track) {
    ++from.shownTrack;
    m.host->MachineChanged(DiskActivityChange(source));
    ++to.shownTrack;
    m.host->MachineChanged(DiskActivityChange(destination));
    // memmove: a copy of a drive onto itself is legal for the ROM.
    std::memmove(to.image.data() + track * kTrackSize, from.image.data() + track * kTrackSize, kTrackSize);
    m.host->Sleep(50);
  }
  to.modified = true;
  m.cpu.pc = successResume;
}

bool LoadDiskFile(Machine& m, int drive, const std::string& path) {
  DiskDrive& disk = m.disks[drive];
  FlushDisk(m, drive);
  // The flush has warned. Reading a file over the image would lose changes
  // that exist nowhere else, so the disk stays as it is and the next flush
  // tries again.
  if (HasUnsavedChanges(disk)) return false;
  if (!disk.fileName.empty()) UnloadDisk(m, drive);
  // A disk the user names into being is blank and meant to be formatted:
  // it is not write-protected.
  std::error_code error;
  const bool existed = std::filesystem::exists(path, error) || error;
  NameMediumFile(m, disk, path);
  if (!existed && std::filesystem::exists(MediumPath(disk), error)) disk.writeProtect = false;
  return ReadDisk(m, drive, true);
}

bool LoadDisk(Machine& m, int drive) {
  DiskDrive& disk = m.disks[drive];
  FlushDisk(m, drive);
  if (HasUnsavedChanges(disk)) return true;  // kept in memory, as above
  if (disk.fileName.empty()) return false;
  return ReadDisk(m, drive, false);
}

void UnloadDisk(Machine& m, int drive) {
  DiskDrive& disk = m.disks[drive];
  FlushDisk(m, drive);
  // An image that could not be written back stays in the drive rather than
  // being forgotten with the user's changes.
  if (HasUnsavedChanges(disk)) return;
  disk.fileName.clear();
  disk.loadedFile = {};
  disk.lock.Release();
  m.host->MachineChanged(kChangeMedia);
}

void FlushDisk(Machine& m, int drive, bool warn) {
  DiskDrive& disk = m.disks[drive];
  if (disk.fileName.empty() || !disk.modified) return;
  if (FileLargerThanImage(disk)) {
    // Only a restored snapshot can have changed it: the machine cannot.
    disk.modified = false;
    return;
  }
  WriteBackMedium(m, MediumKind::kDisk, disk, disk.image.data(), disk.image.size(), warn);
}

}  // namespace korvane

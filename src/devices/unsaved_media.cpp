#include "devices/unsaved_media.h"

#include <cerrno>
#include <cstring>

#include "core/host.h"
#include "core/machine.h"
#include "core/messages.h"
#include "devices/disk.h"
#include "devices/media_file.h"
#include "devices/tape.h"
#include "files/paths.h"

namespace korvane {

namespace {

int DriveOf(MediumUnit unit) { return unit == MediumUnit::kDisk0 ? 0 : 1; }

// Writes the unit's image to the file its medium names now, quietly. A
// disk goes straight to the writer: FlushDisk's care for an oversized file
// is about the file the disk was read from, not one chosen to replace it.
void WriteQuietly(Machine& m, MediumUnit unit, bool ownFile) {
  if (unit == MediumUnit::kTape) {
    FlushTape(m, false);
  } else if (ownFile) {
    FlushDisk(m, DriveOf(unit), false);
  } else {
    DiskDrive& disk = m.disks[DriveOf(unit)];
    WriteBackMedium(m, MediumKind::kDisk, disk, disk.image.data(), disk.image.size(), false);
  }
}

}  // namespace

MediumFile& UnitMedium(Machine& m, MediumUnit unit) {
  if (unit == MediumUnit::kTape) return m.tape;
  return m.disks[DriveOf(unit)];
}

const MediumFile& UnitMedium(const Machine& m, MediumUnit unit) {
  if (unit == MediumUnit::kTape) return m.tape;
  return m.disks[DriveOf(unit)];
}

std::string WriteFailureReason(const WriteFailure& failure, int language) {
  // Either file is free or back once the other program is done with it.
  if (failure.error == EWOULDBLOCK) return MessageText(kMessageInUseReason, language);
  if (failure.error == ESTALE) return MessageText(kMessageReplacedReason, language);
  return std::strerror(failure.error);
}

bool HasUnsavedChanges(const Machine& m, MediumUnit unit) {
  if (unit == MediumUnit::kTape) return m.tape.loaded && HasUnsavedChanges(m.tape);
  return HasUnsavedChanges(m.disks[DriveOf(unit)]);
}

std::optional<WriteFailure> WriteBackUnit(Machine& m, MediumUnit unit) {
  WriteQuietly(m, unit, true);
  if (!HasUnsavedChanges(m, unit)) return std::nullopt;
  const MediumFile& medium = UnitMedium(m, unit);
  return WriteFailure{MediumPath(medium), medium.writeError};
}

std::optional<WriteFailure> SaveUnitAs(Machine& m, MediumUnit unit, const std::string& path) {
  if (!HasUnsavedChanges(m, unit)) return std::nullopt;
  MediumFile& medium = UnitMedium(m, unit);
  const SplitPath split = SplitChosenPath(path, m.programDirectory);
  if (split.fileName.empty()) return WriteFailure{path, EISDIR};
  // What Korvane writes it must be able to load: a long tape fits a .k7
  // and not a recording, whose sound would pass the largest WAV read.
  if (unit == MediumUnit::kTape && static_cast<size_t>(m.tape.length) > LargestTapeImage(split.fileName))
    return WriteFailure{path, EFBIG};
  const std::string ownDirectory = medium.directory, ownFileName = medium.fileName;
  const NameOrigin ownOrigin = medium.nameOrigin;
  const bool ownHeld = medium.heldFromSnapshot;
  const HostFileIdentity ownLoaded = medium.loadedFile;
  medium.directory = split.directory;
  medium.fileName = split.fileName;
  medium.nameOrigin = NameOrigin::kUser;
  medium.heldFromSnapshot = false;
  // The user chose to replace whatever the name holds.
  medium.loadedFile = {};
  WriteQuietly(m, unit, false);
  if (!medium.modified) {
    RememberUserFile(m, medium);
    m.host->MachineChanged(kChangeMedia);
    return std::nullopt;
  }
  WriteFailure failure{MediumPath(medium), medium.writeError};
  medium.directory = ownDirectory;
  medium.fileName = ownFileName;
  medium.nameOrigin = ownOrigin;
  medium.heldFromSnapshot = ownHeld;
  medium.loadedFile = ownLoaded;
  // The attempt let go of the medium's own file: it is held again.
  HoldMediumFile(m, medium);
  return failure;
}

void DiscardUnitChanges(Machine& m, MediumUnit unit) {
  MediumFile& medium = UnitMedium(m, unit);
  medium.modified = false;
  medium.writeError = 0;
}

}  // namespace korvane

#include "devices/media_file.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/host_file.h"
#include "core/machine.h"
#include "core/warnings.h"
#include "files/paths.h"
#include "files/tape_file.h"

namespace korvane {

namespace {

// The images a snapshot may name, by kind, in any case.
bool HasImageExtension(MediumKind kind, const std::string& fileName) {
  if (kind == MediumKind::kDisk) return EndsWithIgnoringCase(fileName, ".fd");
  const TapeFileKind tape = TapeFileKindOf(fileName);
  return tape == TapeFileKind::kImage || tape == TapeFileKind::kRecording;
}

// A listing's .k7 must never replace a tape of that name; every other
// name may be replaced (a snapshot's only once SnapshotMayWrite agreed).
Overwrite OverwriteFor(NameOrigin origin) {
  return origin == NameOrigin::kListing ? Overwrite::kRefused : Overwrite::kAllowed;
}

int WarningFor(WriteOutcome outcome) {
  return outcome == WriteOutcome::kAlreadyExists ? kMessageListingTapeExists : kMessageWriteFailed;
}

// Where the medium's image goes: the file it was loaded from, through the
// links as they were then.
std::string WriteBackPath(const MediumFile& medium) {
  return medium.loadedFile.path.empty() ? MediumPath(medium) : medium.loadedFile.path;
}

void RefuseReplacedFile(Machine& m, MediumFile& medium, bool warn) {
  medium.lock.Release();
  medium.writeError = ESTALE;
  if (warn) PostWarningAbout(m, kMessageMediumReplacedNotWritten, MediumPath(medium));
}

}  // namespace

bool SnapshotMayWrite(MediumKind kind, const std::string& path) {
  const std::filesystem::path file(path);
  if (!HasImageExtension(kind, file.filename().string())) return false;
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::symlink_status(file, error);
  if (std::filesystem::is_regular_file(status)) return true;
  if (std::filesystem::exists(status) || (error && error != std::errc::no_such_file_or_directory)) return false;
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  return std::filesystem::is_directory(folder, error);
}

void WriteBackMedium(Machine& m, [[maybe_unused]] MediumKind kind, MediumFile& medium, const uint8_t* bytes,
                     size_t size, bool warn) {
  if (!medium.modified || medium.fileName.empty()) return;
  const std::string path = MediumPath(medium);
  // A snapshot's name the user did not allow is never written, whatever
  // changed the image.
  if (medium.nameOrigin == NameOrigin::kSnapshot) {
    medium.writeError = EPERM;
    if (warn) PostWarningAbout(m, kMessageSnapshotMediumRefused, path);
    return;
  }
  // What took the loaded file's place (a rename over it, a new file, a
  // link pointed elsewhere) may be another program's or another Korvane's
  // work: the changes stay in memory, for a Save as. A file that is gone
  // is written again, but only while its name stays free.
  const std::string target = WriteBackPath(medium);
  Overwrite overwrite = OverwriteFor(medium.nameOrigin);
  if (!medium.loadedFile.path.empty()) {
    const FileSince since = CompareWithHostFile(medium.loadedFile);
    if (since == FileSince::kReplaced) {
      RefuseReplacedFile(m, medium, warn);
      return;
    }
    if (since == FileSince::kGone) overwrite = Overwrite::kRefused;
  }
  // Written over, another Korvane's changes to the file would be lost.
  if (medium.lock.Take(target) == LockOutcome::kHeldElsewhere) {
    medium.writeError = EWOULDBLOCK;
    if (warn) PostWarningAbout(m, kMessageMediumInUseNotWritten, path);
    return;
  }
  errno = 0;
  const WriteOutcome outcome = WriteHostFile(target, bytes, size, overwrite, &medium.lock);
  if (outcome == WriteOutcome::kAlreadyExists && medium.nameOrigin != NameOrigin::kListing) {
    RefuseReplacedFile(m, medium, warn);
    return;
  }
  if (outcome != WriteOutcome::kWritten) {
    // A name already taken is refused before any system call could say so.
    medium.writeError = outcome == WriteOutcome::kAlreadyExists ? EEXIST : errno != 0 ? errno : EIO;
    if (warn) PostWarningAbout(m, WarningFor(outcome), path);
    return;
  }
  medium.writeError = 0;
  medium.modified = false;
  // The file written replaced the one loaded: it is the one to follow now.
  medium.loadedFile = IdentifyHostFile(target);
  if (medium.nameOrigin == NameOrigin::kListing) medium.nameOrigin = NameOrigin::kUser;
}

namespace {

std::string UserFileKey(const MediumFile& medium) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(MediumPath(medium), error);
  return (error ? std::filesystem::path(MediumPath(medium)) : absolute).lexically_normal().string();
}

// What the snapshot said of a medium counts for nothing: it is unchanged,
// its file is the snapshot's and it takes no writes until the user is
// asked (the status bar shows it protected meanwhile). Returns the
// protection the snapshot gave it.
bool HoldSnapshotMedium(MediumFile& medium) {
  const bool saved = medium.writeProtect;
  medium.modified = false;
  medium.heldFromSnapshot = false;
  medium.nameOrigin = NameOrigin::kSnapshot;
  medium.writeProtect = true;
  return saved;
}

// Its own medium's file, unless the user allows it: the question names the
// full path, and a yes counts for the rest of the run. A medium the user's
// own, or allowed, gets back the protection the snapshot gave it.
void TrustSnapshotMedium(Machine& m, MediumKind kind, MediumFile& medium, bool writeProtect) {
  if (medium.fileName.empty()) {
    medium.writeProtect = writeProtect;
    return;
  }
  if (!IsUserFile(m, medium)) {
    const std::string shown = UserFileKey(medium);
    if (!SnapshotMayWrite(kind, MediumPath(medium)) || !AskAbout(m, kMessageConfirmSnapshotMedium, shown)) {
      medium.writeProtect = true;
      medium.heldFromSnapshot = true;
      return;
    }
    RememberUserFile(m, medium);
  }
  medium.writeProtect = writeProtect;
  medium.nameOrigin = NameOrigin::kUser;
}

}  // namespace

void RememberUserFile(Machine& m, const MediumFile& medium) {
  if (!medium.fileName.empty()) m.userMediaFiles.insert(UserFileKey(medium));
}

bool IsUserFile(const Machine& m, const MediumFile& medium) {
  return !medium.fileName.empty() && m.userMediaFiles.count(UserFileKey(medium)) > 0;
}

void TrustSnapshotMedia(Machine& m) {
  // Every medium is held before the first question: a box runs its own loop,
  // and an orderly exit inside it (a termination signal) writes back media.
  const bool tapeProtected = HoldSnapshotMedium(m.tape);
  const bool diskProtected[2] = {HoldSnapshotMedium(m.disks[0]), HoldSnapshotMedium(m.disks[1])};
  TrustSnapshotMedium(m, MediumKind::kTape, m.tape, tapeProtected);
  for (int drive = 0; drive < 2; ++drive)
    TrustSnapshotMedium(m, MediumKind::kDisk, m.disks[drive], diskProtected[drive]);
  // The snapshot's images were not read from these files: the files as they
  // are now are the ones their changes may go back to.
  m.tape.loadedFile = IdentifyHostFile(MediumPath(m.tape));
  for (DiskDrive& disk : m.disks) disk.loadedFile = IdentifyHostFile(MediumPath(disk));
  HoldMediumFile(m, m.tape);
  for (DiskDrive& disk : m.disks) HoldMediumFile(m, disk);
}

void NameMediumFile(Machine& m, MediumFile& medium, const std::string& path) {
  SplitPath split = SplitChosenPath(path, m.programDirectory);
  medium.directory = split.directory;
  medium.fileName = split.fileName;
  medium.nameOrigin = NameOrigin::kUser;
  medium.heldFromSnapshot = false;
  medium.loadedFile = {};
  RememberUserFile(m, medium);
  if (!medium.fileName.empty()) CreateHostFileIfMissing(MediumPath(medium));
}

void PrepareMediumFile(Machine& m, MediumFile& medium) {
  const std::string path = MediumPath(medium);
  medium.loadedFile = IdentifyHostFile(path);
  RemoveStaleTemporaries(path);
  if (IsReadOnlyHostFile(path)) {
    if (!medium.writeProtect) PostWarningAbout(m, kMessageReadOnlyMedium, path);
    medium.writeProtect = true;
  }
  HoldMediumFile(m, medium);
}

void HoldMediumFile(Machine& m, MediumFile& medium) {
  const std::string path = WriteBackPath(medium);
  if (medium.fileName.empty()) {
    medium.lock.Release();
    return;
  }
  if (medium.lock.Holds(path)) return;
  medium.lock.Release();
  // A protected medium leaves the file free for a Korvane that writes it;
  // a snapshot's file that may not be written is never locked; nor is a
  // file put in the place of the one loaded, which write-back leaves alone.
  if (medium.writeProtect || medium.heldFromSnapshot) return;
  if (!medium.loadedFile.path.empty() && CompareWithHostFile(medium.loadedFile) == FileSince::kReplaced) return;
  if (medium.lock.Take(path) != LockOutcome::kHeldElsewhere) return;
  medium.writeProtect = true;
  PostWarningAbout(m, kMessageMediumInUse, MediumPath(medium));
}

bool IsAcceptableMediumFile(Machine& m, const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (error || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status)) return true;
  PostWarningAbout(m, kMessageNotARegularFile, path);
  return false;
}

}  // namespace korvane

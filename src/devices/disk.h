// The two floppy drives of the disk configurations, served at the disk
// extension ROM's sector and copy routines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/media_file.h"

namespace korvane {

struct Machine;

constexpr int kDiskImageSize = 737280;  // 80 cylinders x 2 sides x 9 sectors x 512
constexpr int kTrackSize = 4608;

// The file's folder, name (empty: no disk in the drive), write protection
// and modified flag are the MediumFile part, shared with the tape unit.
struct DiskDrive : MediumFile {
  std::vector<uint8_t> image = std::vector<uint8_t>(kDiskImageSize, 0);
  int shownTrack = 0;
};

void DiskSectorTrap(Machine& m, uint16_t resume);
void DiskCopyTrap(Machine& m, uint16_t successResume, uint16_t errorResume);

// A file of another size than an image is loaded with a warning naming it
// and its size (an empty file, a new blank disk, without): a shorter one
// is padded with zeros in memory, a longer one is loaded write-protected
// and never written back, since that would cut it.
// LoadDiskFile puts the file the user gave (see NameMediumFile) in the
// drive, after writing back and unloading its disk; LoadDisk reads the
// disk named in the drive again (a hard reset), quietly.
bool LoadDiskFile(Machine& m, int drive, const std::string& path);
bool LoadDisk(Machine& m, int drive);
void UnloadDisk(Machine& m, int drive);
// Writes a modified image back (see WriteBackMedium): a failure or a
// refusal keeps it in memory, modified, with a warning naming the file
// unless not `warn`.
void FlushDisk(Machine& m, int drive, bool warn = true);

}  // namespace korvane

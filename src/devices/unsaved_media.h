// Changes to a tape or a disk that could not be written back, and what
// whoever ends the program may do with each before it ends: write to the
// file again, write to another file instead, or let the changes go. The
// library only reports and writes; asking the user is the front end's.
#pragma once

#include <optional>
#include <string>

#include "devices/media_file.h"

namespace korvane {

struct Machine;

enum class MediumUnit { kTape, kDisk0, kDisk1 };
inline constexpr MediumUnit kMediumUnits[] = {MediumUnit::kTape, MediumUnit::kDisk0, MediumUnit::kDisk1};

// The tape deck or the drive, as the file they share.
MediumFile& UnitMedium(Machine& m, MediumUnit unit);
const MediumFile& UnitMedium(const Machine& m, MediumUnit unit);

// A write that did not happen: the file it was meant for, and errno.
struct WriteFailure {
  std::string path;
  int error = 0;
};

// Why the write did not happen, as the exit box says it: another Korvane
// holds the file, another file took its place, or errno's own text.
std::string WriteFailureReason(const WriteFailure& failure, int language);

// True while the unit's medium holds changes that exist only in memory.
bool HasUnsavedChanges(const Machine& m, MediumUnit unit);

// Writes the unit's changed medium back to its own file, without a warning.
// Nothing when written or when there was nothing to write; otherwise what
// failed, the changes kept.
std::optional<WriteFailure> WriteBackUnit(Machine& m, MediumUnit unit);

// Writes the unit's changed medium to `path`, the user's choice, replacing
// whatever is there (a tape named .wav as a recording, refused with EFBIG
// when its sound would be too large to load again); on success that file
// is the medium's from then on. On failure the medium keeps its own file
// and its changes.
std::optional<WriteFailure> SaveUnitAs(Machine& m, MediumUnit unit, const std::string& path);

// Lets the unit's changes go: nothing more is written to its file.
void DiscardUnitChanges(Machine& m, MediumUnit unit);

}  // namespace korvane

// The whole machine in one .mrx file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace korvane {

struct Machine;
struct ViewSettings;

constexpr int kSnapshotFieldCount = 41;
constexpr int kSnapshotFixedSize = 1542103;  // fields 0..40; the tape follows

struct SnapshotField {
  int offset;
  int length;
  const char* content;
};

extern const SnapshotField kSnapshotFieldTable[kSnapshotFieldCount];

// kCancelled: the user kept changes that could not be written rather than
// have the snapshot replace them.
enum class SnapshotResult { kOk, kCannotOpen, kRefused, kWriteFailed, kNoFreeNumber, kCancelled };

// The machine, with the zoom and full screen of the view that shows it,
// and after the tape its running state (files/snapshot_state.h).
// kCannotOpen when the file cannot be created; kWriteFailed when it was
// created but not completely written; kRefused, with a warning naming it,
// when a path is too long for its field: nothing is written.
SnapshotResult SaveSnapshot(Machine& m, const std::string& path, const ViewSettings& view);
// A file too short for its fields, with an impossible MachineType, a
// frequency outside 100..9999 kHz, an impossible tape length or tape
// position, or a running state that is damaged or from a newer Korvane,
// changes nothing and is refused with a warning. Any other number out of
// its range (volume, zoom, full screen) takes its default. The language
// stays the user's: the file's is not read.
// The media it names are trusted only as TrustSnapshotMedia says. The zoom
// and full screen go to `view`, and only when the restore goes through.
SnapshotResult RestoreSnapshot(Machine& m, const std::string& path, ViewSettings& view);

// F11: saves under the next free number. Returns the path, "" when all 99
// numbers are taken or the file could not be written; `outcome`, when
// given, tells the two apart.
std::string QuickSnapshot(Machine& m, const ViewSettings& view, SnapshotResult* outcome = nullptr);
// F8: restores what the last QuickSnapshot of this run wrote, if any;
// nothing when this run saved none.
std::optional<SnapshotResult> QuickRestore(Machine& m, ViewSettings& view);

}  // namespace korvane

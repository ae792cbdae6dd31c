// The machine's running state in a snapshot: everything besides memory,
// registers and media that decides what the machine does next (the timer,
// the scheduler's place in the frame, the keyboard, the sound level, the
// EF9345's busy time and flags). It follows the tape image as a section of
// its own: a tag, a version and a length, then the fields of that version.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane {

struct Machine;

struct SnapshotStateField {
  int offset;   // from the start of the section
  int length;
  int version;  // the first section version that holds it
  const char* content;
};

constexpr uint8_t kSnapshotStateTag[4] = {'K', 'V', 'S', 'T'};
constexpr int kSnapshotStateHeaderSize = 12;  // tag, version, length of the fields

// The fields in file order; a newer version only ever adds fields at the end.
const std::vector<SnapshotStateField>& SnapshotStateFields();

// The version this Korvane writes, the newest it reads.
int SnapshotStateVersion();

// The bytes of the fields a section of `version` holds (0 for no such version).
int SnapshotStateLength(int version);

// The bytes of the section this Korvane writes, header included.
int SnapshotStateSize();

// The section of `m` as it stands, header included.
std::vector<uint8_t> SaveSnapshotState(const Machine& m);

enum class StateSection {
  kAbsent,    // no section follows the tape: a file from before it
  kReadable,
  kNewer,     // written by a newer Korvane; `version` says which
  kDamaged,   // not a section, a length that does not match, or a value no machine holds
};

// Looks at what follows the tape without touching any machine.
StateSection CheckSnapshotState(const uint8_t* bytes, size_t size, int* version = nullptr);

// Loads a section CheckSnapshotState found readable. Fields a section of an
// older version lacks keep what they hold.
void LoadSnapshotState(Machine& m, const uint8_t* bytes, size_t size);

}  // namespace korvane

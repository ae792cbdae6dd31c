// The cassette, kept whole in memory and served to the ROM byte by byte at
// its trapped entry points. Its image comes from a tape file and goes back
// to one through files/tape_file.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/media_file.h"
#include "files/tape_file.h"

namespace korvane {

struct Machine;

// The file's folder, name, write protection and modified flag are the
// MediumFile part, shared with the disk drives.
struct TapeDeck : MediumFile {
  std::vector<uint8_t> image;  // bytes 0..length-1 valid; size() is the capacity
  int capacity = 0;
  int length = 0;
  int position = 0;  // 0..length, length + 1 after a read past the end
  bool present = true;
  bool loaded = false;
  bool fullReported = false;  // the one warning of a tape that reached its limit
  // The listing the user chose, while the image is the one converted from
  // it: the user knows the tape by this name; fileName is the .k7 the image
  // is written back to.
  std::string listingName;
  // Further files read after the named one, in this order, into one tape
  // (a program and the data it loads): the tape is their bytes end to end.
  std::vector<std::string> joinedFiles;
};

// The tape's name as the user knows it: the listing chosen, or the file.
inline const std::string& ShownTapeName(const TapeDeck& tape) {
  return tape.listingName.empty() ? tape.fileName : tape.listingName;
}

// Trap handlers: PC = 0xFF14 (read) and 0xFD03 (write), resume 0xFF6A.
void TapeReadByte(Machine& m, uint16_t resume);
void TapeWriteByte(Machine& m, uint16_t resume);

// Records one byte at the position. False, with nothing written, when the
// tape is full (at LargestTapeImage).
bool PutTapeByte(Machine& m, uint8_t value);
// Loads the file the user gave (see NameMediumFile) in place of the tape,
// which is written back and unloaded first; a file that cannot be read says
// so. Returns true when loaded. A folder, a device or a file larger than
// kLargestTapeFile (a recording: kLargestRecordingFile) is refused with a
// warning naming it; so is a recording that holds no WAV Korvane reads.
bool LoadTapeFile(Machine& m, const std::string& path);
// LoadTapeFile for the first path, the others' tapes added at its end in
// the order given, each file read as its own extension says. A file that
// cannot be read names itself in a warning and is left out; false when
// the first cannot be.
bool LoadTapeFiles(Machine& m, const std::vector<std::string>& paths);
// Reads the tape named in the deck again (a hard reset): a changed image is
// written back first, and a file that has gone empties the unit quietly.
bool LoadTape(Machine& m);
void UnloadTape(Machine& m);
// Writes a modified image back (see WriteBackMedium) as the file its name
// calls for (see TapeFileBytes): a failure or a refusal keeps it in memory,
// modified, with a warning naming the file unless not `warn`. A recording
// too long to read back is refused so (writeError EFBIG).
void FlushTape(Machine& m, bool warn = true);
void SetTapePosition(Machine& m, int position);

}  // namespace korvane

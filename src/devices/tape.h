// The cassette, kept whole in memory and served to the ROM byte by byte at
// its trapped entry points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devices/media_file.h"

namespace korvane {

struct Machine;

// The block structure every ROM writes on a cassette: leader bytes, the
// sync byte, the block type, a length, the data, a checksum, one trailer.
constexpr uint8_t kTapeLeaderByte = 0x55;
constexpr uint8_t kTapeSyncByte = 0x3C;
constexpr uint8_t kTapeNameBlock = 0x00;
constexpr uint8_t kTapeDataBlock = 0x01;
constexpr uint8_t kTapeEndOfFileBlock = 0xFF;

// Far beyond any cassette (an hour of recording is under 1 MB): a larger
// file is refused, and lengths and capacities stay well within int.
constexpr size_t kLargestTapeFile = size_t{16} << 20;

// The file's folder, name, write protection and modified flag are the
// MediumFile part, shared with the disk drives.
struct TapeDeck : MediumFile {
  std::vector<uint8_t> image;  // bytes 0..length-1 valid; size() is the capacity
  int capacity = 0;
  int length = 0;
  int position = 0;  // 0..length, length + 1 after a read past the end
  bool present = true;
  bool loaded = false;
};

// Trap handlers: PC = 0xFF14 (read) and 0xFD03 (write), resume 0xFF6A.
void TapeReadByte(Machine& m, uint16_t resume);
void TapeWriteByte(Machine& m, uint16_t resume);

void PutTapeByte(Machine& m, uint8_t value);
// interactive: asks the Host for a file first. Returns true when loaded.
// A folder, a device or a file larger than kLargestTapeFile is refused with
// a warning naming it.
bool LoadTape(Machine& m, bool interactive);
void UnloadTape(Machine& m);
// Writes a modified image back (see WriteBackMedium): a failure or a
// refusal keeps it in memory, modified, with a warning naming the file.
void FlushTape(Machine& m);
void SetTapePosition(Machine& m, int position);

// The tape unit dialog's file list: one line per name block found.
std::vector<std::string> TapeFileList(const TapeDeck& tape);

}  // namespace korvane

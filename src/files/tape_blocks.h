// The block structure every ROM of these machines writes on a cassette, and
// the walk that finds the blocks in a tape's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

// Leader bytes, the sync byte, the block type, a length, the data, a
// checksum, one trailer.
constexpr uint8_t kTapeLeaderByte = 0x55;
constexpr uint8_t kTapeSyncByte = 0x3C;
constexpr uint8_t kTapeNameBlock = 0x00;
constexpr uint8_t kTapeDataBlock = 0x01;
constexpr uint8_t kTapeEndOfFileBlock = 0xFF;

// The tape counter shown to the user counts units of this many bytes.
constexpr int kTapeCounterUnit = 512;

// What the counter reads at a byte of the tape: the deck, the file list and
// the block lists all count so, and so agree.
constexpr int TapeCounterAt(int offset) { return offset / kTapeCounterUnit; }

// One block of a byte image, found from its leader byte and sync byte.
struct TapeBlock {
  int offset = 0;  // of the sync byte
  uint8_t type = 0;
  int length = 0;
  bool checksumGood = false;  // false also for a block the image cuts short
};

// A block's checksum: its type, length and data bytes added up, modulo 256.
inline uint8_t BlockChecksum(uint8_t type, const uint8_t* data, size_t length) {
  auto sum = static_cast<uint8_t>(type + length);
  for (size_t i = 0; i < length; ++i) sum = static_cast<uint8_t>(sum + data[i]);
  return sum;
}

// The blocks of an image in order; the scan goes on after each block's
// checksum, so a 0x55 0x3C inside a block's data is not taken for another.
std::vector<TapeBlock> FindTapeBlocks(const uint8_t* image, int length);

// "3 (0002, 12.36)": a failed block's number from 1, its counter and, for a
// recording, where it starts in seconds; entries joined by ", ".
std::string FailedBlockList(const std::vector<TapeBlock>& blocks, const std::vector<double>& seconds);

// A name block: the last leader byte, the sync byte, block type 0, its
// length, then 8 name bytes and 7 bytes of type, flags and addresses; the
// file list reads this many bytes from the leader byte on.
constexpr int kNameBlockSpan = 33;

// A name block's last leader byte, sync byte and type start at `at`.
inline bool NameBlockAt(const uint8_t* image, int at) {
  return image[at] == kTapeLeaderByte && image[at + 1] == kTapeSyncByte && image[at + 2] == kTapeNameBlock;
}

// The tape unit's file list: one line per name block found in the first
// `length` bytes, and where each of those name blocks' sync byte lies.
std::vector<std::string> TapeFileList(const uint8_t* image, int length);
std::vector<int> TapeFileOffsets(const uint8_t* image, int length);

}  // namespace korvane

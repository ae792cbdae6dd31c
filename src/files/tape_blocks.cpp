/*
 * Scans a raw tape image for blocks and turns what it finds into text. One path walks block by
 * block, checks each checksum and lists the failures; the other looks for name blocks at every
 * position and formats a line for each. Nothing is kept between calls.
 */
#include "files/tape_blocks.h"

#include <algorithm>
#include <cstdio>

namespace korvane {

std::vector<TapeBlock> FindTapeBlocks(const uint8_t* image, int length) {
  std::vector<TapeBlock> blocks;
  // The sync byte, then type, length, data and checksum.
  for (int i = 1; i + 1 < length; ++i) {
    if (image[i - 1] != kTapeLeaderByte || image[i] != kTapeSyncByte) continue;
    // The block starts out as failed with length 0, so one cut off by the end of the image is
    // still listed, as bad.
    TapeBlock block{i, image[i + 1], 0, false};
    if (i + 2 < length) {
      block.length = image[i + 2];
      const int checksumAt = i + 3 + block.length;
      if (checksumAt < length) {
        block.checksumGood =
            BlockChecksum(block.type, image + i + 3, static_cast<size_t>(block.length)) == image[checksumAt];
      }
      // Resuming at the checksum keeps data bytes from passing for a new block: with the sync at
      // 100 and length 5, the checksum is at 108 and the next sync tried is at 109.
      i = std::min(checksumAt, length);
    }
    blocks.push_back(block);
  }
  return blocks;
}

std::string FailedBlockList(const std::vector<TapeBlock>& blocks, const std::vector<double>& seconds) {
  std::string list;
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].checksumGood) continue;
    char entry[64];
    // `seconds` runs parallel to `blocks` but may be shorter; entries beyond it show only the
    // counter. Numbers count good blocks too, from 1.
    if (i < seconds.size()) {
      std::snprintf(entry, sizeof entry, "%zu (%04d, %.2f)", i + 1, TapeCounterAt(blocks[i].offset), seconds[i]);
    } else {
      std::snprintf(entry, sizeof entry, "%zu (%04d)", i + 1, TapeCounterAt(blocks[i].offset));
    }
    if (!list.empty()) list += ", ";
    list += entry;
  }
  return list;
}

std::vector<int> TapeFileOffsets(const uint8_t* image, int length) {
  std::vector<int> offsets;
  for (int i = 0; i + kNameBlockSpan <= length; ++i) {
    if (NameBlockAt(image, i)) offsets.push_back(i + 1);
  }
  return offsets;
}

std::vector<std::string> TapeFileList(const uint8_t* image, int length) {
  std::vector<std::string> lines;
  const uint8_t* b = image;
  for (const int sync : TapeFileOffsets(image, length)) {
    // Back from the sync to the leader byte, so the name's 8 characters start 4 bytes on, after
    // sync, type and length.
    const int i = sync - 1;
    // The ninth byte stays zero and ends the string.
    char name[9] = {};
    std::copy(b + i + 4, b + i + 12, name);
    char line[64];
    std::snprintf(line, sizeof line, "%04d : %s\t%02x %02x %02x %02x%02x %02x%02x", TapeCounterAt(i), name,
                  b[i + 12], b[i + 13], b[i + 14], b[i + 15], b[i + 16], b[i + 17], b[i + 18]);
    lines.emplace_back(line);
  }
  return lines;
}

}  // namespace korvane

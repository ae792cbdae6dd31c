#include "files/tape_program.h"

#include <vector>

#include "files/tape_blocks.h"

namespace korvane {
namespace {

uint16_t BigEndian(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]); }

// Back from the sync byte over the leader, so that a load started there
// sees the whole block.
int LeaderStart(const uint8_t* image, int syncOffset) {
  int start = syncOffset;
  while (start > 0 && image[start - 1] == kTapeLeaderByte) --start;
  return start;
}

}  // namespace

TapeProgram FindTapeProgram(const uint8_t* image, int length, int from) {
  TapeProgram program;
  for (const TapeBlock& block : FindTapeBlocks(image, length)) {
    if (block.offset < from || block.type != kTapeNameBlock) continue;
    program.windTo = LeaderStart(image, block.offset);
    // The sync byte, the type and the length come before the data.
    const int data = block.offset + 3;
    if (!block.checksumGood || block.length < kNameBlockLength || data + kNameBlockLength > length) {
      program.why = NoProgramReason::kDamagedNameBlock;
      return program;
    }
    const uint8_t* bytes = image + data;
    program.name.assign(bytes, bytes + kTapeNameLength);
    program.name.erase(program.name.find_last_not_of(' ') + 1);
    program.fileType = bytes[8];
    program.ascii = bytes[9] != 0;
    program.execAddress = BigEndian(bytes + 11);
    program.loadAddress = BigEndian(bytes + 13);
    switch (program.fileType) {
      case kTapeFileBasic: program.kind = TapeProgramKind::kBasic; break;
      case kTapeFileMachineCode: program.kind = TapeProgramKind::kMachineCode; break;
      default: program.kind = TapeProgramKind::kNone; break;
    }
    program.why = program.kind == TapeProgramKind::kNone ? NoProgramReason::kNotAProgram : NoProgramReason::kNone;
    return program;
  }
  return program;
}

}  // namespace korvane

// What program a tape holds and how the machine starts it, read from the
// first name block: the file type, the ASCII flag, the name and, for
// machine code, where it loads and where it runs.
#pragma once

#include <cstdint>
#include <string>

namespace korvane {

// The name block's file type byte, as every ROM of these machines writes it.
constexpr uint8_t kTapeFileBasic = 0;
constexpr uint8_t kTapeFileMachineCode = 2;
constexpr uint8_t kTapeFileData = 4;

// The 15 data bytes of a name block: the name padded with blanks, then the
// type, the ASCII flag, the gap flag, the execution and load addresses
// (big-endian).
constexpr int kNameBlockLength = 15;
constexpr int kTapeNameLength = 8;

enum class TapeProgramKind {
  kNone,         // nothing to start: see `why`
  kBasic,        // CLOAD, then RUN (tokenised or saved as text)
  kMachineCode,  // CLOADM, then EXEC at its execution address
};

enum class NoProgramReason {
  kNone,              // there is a program
  kNoNameBlock,       // no name block past the starting point
  kDamagedNameBlock,  // cut short, shorter than 15 bytes, or its checksum fails
  kNotAProgram,       // a data file, or a file type no ROM starts
};

struct TapeProgram {
  TapeProgramKind kind = TapeProgramKind::kNone;
  NoProgramReason why = NoProgramReason::kNoNameBlock;
  int fileType = -1;  // the name block's type byte; -1 without a readable one
  bool ascii = false;
  std::string name;   // the 8 name bytes, trailing blanks removed
  uint16_t execAddress = 0;
  uint16_t loadAddress = 0;
  // Where to wind the tape so that the next load reads this file: the first
  // leader byte before its name block. -1 without a name block.
  int windTo = -1;
};

// The first file whose name block starts at or after byte `from` of the
// tape image (the tape position the next load reads from).
TapeProgram FindTapeProgram(const uint8_t* image, int length, int from = 0);

}  // namespace korvane

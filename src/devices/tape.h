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

// The tape counter shown to the user counts units of this many bytes.
constexpr int kTapeCounterUnit = 512;

// Far beyond any cassette (an hour of recording is under 1 MB): a larger
// file is refused, and lengths and capacities stay well within int.
constexpr size_t kLargestTapeFile = size_t{16} << 20;
// A WAV recording is much larger than its bytes: an hour of 44.1 kHz 16-bit
// stereo is 635 MB. Its decoded image must still fit kLargestTapeFile.
constexpr size_t kLargestRecordingFile = size_t{1} << 30;
// A tape byte becomes at most this many samples of a recording: a 0x00 takes
// 147; the densest pauses, one before every 15 leader bytes and one other
// byte, make 802 a byte.
constexpr size_t kMostSamplesPerTapeByte = 820;
// The largest image a tape written back as a recording may hold, so that
// its WAV file (8-bit samples, the end pause and the header included) still
// loads: about 1.3 MB, over an hour of cassette.
constexpr size_t kLargestRecordingImage = (kLargestRecordingFile - (size_t{64} << 10)) / kMostSamplesPerTapeByte;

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
};

// Trap handlers: PC = 0xFF14 (read) and 0xFD03 (write), resume 0xFF6A.
void TapeReadByte(Machine& m, uint16_t resume);
void TapeWriteByte(Machine& m, uint16_t resume);

// The largest image a tape of this file name may hold: what Korvane writes
// back to it, it can load again.
size_t LargestTapeImage(const std::string& fileName);

// Records one byte at the position. False, with nothing written, when the
// tape is full (at LargestTapeImage).
bool PutTapeByte(Machine& m, uint8_t value);
// Loads the file the user gave (see NameMediumFile) in place of the tape,
// which is written back and unloaded first; a file that cannot be read says
// so. Returns true when loaded. A folder, a device or a file larger than
// kLargestTapeFile (a recording: kLargestRecordingFile) is refused with a
// warning naming it; so is a recording that holds no WAV Korvane reads.
bool LoadTapeFile(Machine& m, const std::string& path);
// Reads the tape named in the deck again (a hard reset): a changed image is
// written back first, and a file that has gone empties the unit quietly.
bool LoadTape(Machine& m);
void UnloadTape(Machine& m);
// Writes a modified image back (see WriteBackMedium), a recording (.wav)
// as its cassette signal: a failure or a refusal keeps it in memory,
// modified, with a warning naming the file unless not `warn`.
void FlushTape(Machine& m, bool warn = true);
void SetTapePosition(Machine& m, int position);

// The tape unit dialog's file list: one line per name block found, and
// where each of those name blocks' sync byte lies.
std::vector<std::string> TapeFileList(const TapeDeck& tape);
std::vector<int> TapeFileOffsets(const TapeDeck& tape);

// A tape file's kind by the end of its name: .k7, .c10 and .cas (any case)
// are byte images; .wav (any case) a recording of a cassette, decoded on
// loading and encoded again when written back; .txt (lower case only, so
// "PROG.TXT" stays raw bytes) a listing to convert.
enum class TapeFileKind { kImage, kRecording, kListing, kOther };
TapeFileKind TapeFileKindOf(const std::string& fileName);

inline bool IsRecordingName(const std::string& fileName) {
  return TapeFileKindOf(fileName) == TapeFileKind::kRecording;
}

// One block of a byte image, found from its leader byte and sync byte.
struct TapeBlock {
  int offset = 0;  // of the sync byte
  uint8_t type = 0;
  int length = 0;
  bool checksumGood = false;  // false also for a block the image cuts short
};

// The blocks of an image in order; the scan goes on after each block's
// checksum, so a 0x55 0x3C inside a block's data is not taken for another.
std::vector<TapeBlock> FindTapeBlocks(const uint8_t* image, int length);

// "3 (0002, 12.36)": a failed block's number from 1, its counter and, for a
// recording, where it starts in seconds; entries joined by ", ".
std::string FailedBlockList(const std::vector<TapeBlock>& blocks, const std::vector<double>& seconds);

// A tape file read: a recording decoded, or a byte image's blocks found.
struct TapeReading {
  int problem = 0;  // the warning row naming why nothing was read, or 0
  std::vector<uint8_t> image;
  std::vector<TapeBlock> blocks;
  std::vector<double> seconds;  // a recording's: where each block's sync byte starts
};

// A WAV file's recording. An empty file is a new recording: an empty tape.
TapeReading ReadRecording(const std::vector<uint8_t>& file);

// What a reading tells the user: the row (a recording without signal, one
// with failed blocks, or a clean one), the number of blocks and the list of
// failed ones, for a warning naming the file.
struct TapeReport {
  int row = 0;
  int64_t blocks = 0;
  std::string failedBlocks;
};
TapeReport ReportOn(const TapeReading& reading);

}  // namespace korvane

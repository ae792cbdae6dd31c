// Tape files and the bytes the tape unit holds. A byte image (.k7, .c10,
// .cas) is those bytes; a recording (.wav) is decoded from its cassette
// signal, and encoded again when written back; a BASIC listing (.txt) is
// converted into a tape of its own. The tape unit takes its image from
// here and hands a changed image back here to be made into its file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/listing.h"
#include "files/tape_blocks.h"

namespace korvane {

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

// A tape file's kind by the end of its name, in any case (see
// files/file_extensions.h): .k7, .c10 and .cas are byte images; .wav a
// recording of a cassette, decoded on loading and encoded again when
// written back; .txt a listing to convert.
enum class TapeFileKind { kImage, kRecording, kListing, kOther };
TapeFileKind TapeFileKindOf(const std::string& fileName);

inline bool IsRecordingName(const std::string& fileName) {
  return TapeFileKindOf(fileName) == TapeFileKind::kRecording;
}

// A name with one of the tape extensions: what a front end loads as the
// tape when it is dropped or opened by its name.
bool HasTapeExtension(const std::string& fileName);

// The largest file of this name read as a tape.
size_t LargestTapeFile(const std::string& fileName);
// The largest image a tape of this file name may hold: what Korvane writes
// back to it, it can load again.
size_t LargestTapeImage(const std::string& fileName);

// A tape file at `path`, read whole: `bytes` is empty when it cannot be
// read, and so is it, with `tooLarge` naming the warning row, for a file
// past its kind's limit (the size tells before a gigabyte is read for
// nothing).
struct TapeFileRead {
  std::optional<std::vector<uint8_t>> bytes;
  int tooLarge = 0;
};
TapeFileRead ReadTapeFile(const std::string& path);

// What a reading tells the user: the row (a recording without signal, one
// with failed blocks, or a clean one), the number of blocks and the list of
// failed ones, for a warning naming the file.
struct TapeReport {
  int row = 0;
  int64_t blocks = 0;
  std::string failedBlocks;
};

// A tape file made into the bytes of a tape.
struct TapeReading {
  int problem = 0;  // the warning row naming why nothing was read, or 0
  std::vector<uint8_t> image;
  std::vector<TapeBlock> blocks;
  std::vector<double> seconds;  // a recording's: where each block's sync byte starts
  std::string fileName;         // what the image is written back to: a listing's .k7
  ListingReport listing;        // the lines a listing's conversion left out
  // A recording's failed blocks or missing signal, which loading it reports;
  // a clean one loads as quietly as a .k7.
  std::optional<TapeReport> notice;
};

// The tape that the bytes of `fileName` (no folder) hold, read as `kind`: a
// byte image as it is, a recording decoded (an empty file is a new
// recording: an empty tape), a listing converted. A recording that holds no
// WAV Korvane reads, or decodes past the largest tape, and a listing whose
// tape would pass it, give only a problem.
TapeReading ReadTapeImage(std::vector<uint8_t> file, const std::string& fileName, TapeFileKind kind);

// A WAV file's recording, read as ReadTapeImage reads it.
TapeReading ReadRecording(const std::vector<uint8_t>& file);

TapeReport ReportOn(const TapeReading& reading);

// The file that holds the first `length` bytes of a tape under `fileName`:
// the bytes themselves, or for a recording their cassette signal as WAV.
// Nothing for a recording larger than kLargestRecordingFile, which would not
// load again; the tape unit never holds one (see LargestTapeImage).
std::optional<std::vector<uint8_t>> TapeFileBytes(const uint8_t* image, size_t length, const std::string& fileName);

}  // namespace korvane

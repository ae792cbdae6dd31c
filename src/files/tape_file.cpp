/*
 * Reads a host file into a tape and makes a tape back into a file. The end of the file name picks
 * the size limits; ReadTapeFile fetches the bytes, ReadTapeImage turns them into image, blocks and
 * name by kind, and TapeFileBytes goes the other way. A failure travels as a message row in the
 * result: `tooLarge` from the fetch, `problem` from the reading, whose image then stays empty.
 */
#include "files/tape_file.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "core/host_file.h"
#include "core/messages.h"
#include "files/cassette_signal.h"
#include "files/file_extensions.h"
#include "files/paths.h"
#include "files/wav_file.h"

namespace korvane {

namespace {

int WarningFor(WavProblem problem) {
  switch (problem) {
    case WavProblem::kNotWav: return kMessageRecordingNotWav;
    case WavProblem::kNoData: return kMessageRecordingNoData;
    case WavProblem::kNotPcm: return kMessageRecordingNotPcm;
    default: return kMessageRecordingUnsupported;
  }
}

TapeReading ReadListing(const std::vector<uint8_t>& file, const std::string& fileName) {
  ListingTape converted = ConvertListing(std::string(file.begin(), file.end()), fileName);
  TapeReading reading;
  reading.listing = std::move(converted.report);
  reading.fileName = std::move(converted.fileName);
  // A tape that ran full gives up its image, but the report and the name still reach the caller.
  if (reading.listing.tapeFull) {
    reading.problem = kMessageListingTooLarge;
    return reading;
  }
  reading.image = std::move(converted.image);
  reading.blocks = FindTapeBlocks(reading.image.data(), static_cast<int>(reading.image.size()));
  return reading;
}

}  // namespace

TapeFileKind TapeFileKindOf(const std::string& fileName) {
  switch (FileExtensionKindOf(fileName)) {
    case FileExtensionKind::kTapeImage: return TapeFileKind::kImage;
    case FileExtensionKind::kTapeRecording: return TapeFileKind::kRecording;
    case FileExtensionKind::kListing: return TapeFileKind::kListing;
    default: return TapeFileKind::kOther;
  }
}

bool HasTapeExtension(const std::string& fileName) { return IsTapeKind(FileExtensionKindOf(fileName)); }

size_t LargestTapeFile(const std::string& fileName) {
  return IsRecordingName(fileName) ? kLargestRecordingFile : kLargestTapeFile;
}

// For a .wav this is (1,073,741,824 - 65,536) / 820 = 1,309,361 bytes, against 16,777,216 for
// other names, because each byte may grow to hundreds of samples.
size_t LargestTapeImage(const std::string& fileName) {
  return IsRecordingName(fileName) ? kLargestRecordingImage : kLargestTapeFile;
}

TapeFileRead ReadTapeFile(const std::string& path) {
  TapeFileRead read;
  const size_t limit = LargestTapeFile(path);
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  // A failed size query does not end the attempt: the read then decides, and its cap also catches
  // a file that grew after the query.
  if (error || size <= limit) read.bytes = ReadHostFile(path, limit + 1);
  // One byte more than the limit tells a file past it.
  if ((!error && size > limit) || (read.bytes && read.bytes->size() > limit)) {
    // Bytes cut off at the cap must not pass for a whole tape.
    read.bytes.reset();
    read.tooLarge = IsRecordingName(path) ? kMessageRecordingTooLarge : kMessageTapeTooLarge;
  }
  return read;
}

TapeReading ReadTapeImage(std::vector<uint8_t> file, const std::string& fileName, TapeFileKind kind) {
  if (kind == TapeFileKind::kListing) return ReadListing(file, fileName);
  TapeReading reading;
  if (kind == TapeFileKind::kRecording) {
    reading = ReadRecording(file);
    // An empty file is a new tape; without this test its lack of blocks would be reported as a
    // silent recording.
    if (!reading.problem && !file.empty()) {
      const TapeReport report = ReportOn(reading);
      if (report.row != kMessageRecordingRead) reading.notice = report;
    }
  } else {
    // kOther comes here too and is taken as a byte image.
    reading.image = std::move(file);
    reading.blocks = FindTapeBlocks(reading.image.data(), static_cast<int>(reading.image.size()));
  }
  // Set last, because ReadRecording's result replaces the whole reading and carries no name.
  reading.fileName = fileName;
  return reading;
}

TapeReading ReadRecording(const std::vector<uint8_t>& file) {
  TapeReading reading;
  if (file.empty()) return reading;
  const WavReading wav = ReadWav(file);
  if (wav.problem != WavProblem::kNone) {
    reading.problem = WarningFor(wav.problem);
    return reading;
  }
  // wav.sound points into `file`, so those bytes must stay in place until the decoding ends.
  DecodedTape decoded = DecodeCassetteSignal(wav.sound);
  if (decoded.image.size() > kLargestTapeFile) {
    reading.problem = kMessageTapeTooLarge;
    return reading;
  }
  reading.image = std::move(decoded.image);
  // Both lists grow together, so seconds[i] belongs to blocks[i]; a byte image leaves `seconds`
  // empty.
  for (const DecodedBlock& b : decoded.blocks) {
    reading.blocks.push_back({b.offset, b.type, b.length, b.checksumGood});
    reading.seconds.push_back(b.seconds);
  }
  return reading;
}

TapeReport ReportOn(const TapeReading& reading) {
  TapeReport report;
  report.blocks = static_cast<int64_t>(reading.blocks.size());
  report.failedBlocks = FailedBlockList(reading.blocks, reading.seconds);
  // Tested first: with no blocks the failed list would be empty too, and the recording would count
  // as clean.
  if (reading.blocks.empty()) {
    report.row = kMessageRecordingSilent;
  } else {
    report.row = report.failedBlocks.empty() ? kMessageRecordingRead : kMessageRecordingFailedBlocks;
  }
  return report;
}

std::optional<std::vector<uint8_t>> TapeFileBytes(const uint8_t* image, size_t length, const std::string& fileName) {
  if (!IsRecordingName(fileName)) return std::vector<uint8_t>(image, image + length);
  // Refused before a sample is made.
  if (kWavHeaderSize + CassetteSignalBound(image, length) > kLargestRecordingFile) return std::nullopt;
  return WavFile(EncodeCassetteSignal(image, length), kCassetteSampleRate);
}

}  // namespace korvane

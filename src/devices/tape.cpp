#include "devices/tape.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/host_file.h"
#include "core/machine.h"
#include "core/warnings.h"
#include "devices/media_file.h"
#include "files/cassette_signal.h"
#include "files/listing.h"
#include "files/paths.h"
#include "files/wav_file.h"

namespace korvane {

namespace {

// Room for a CSAVE after the loaded bytes before the buffer has to grow.
constexpr int kLoadHeadroom = 4096;
constexpr int kFirstCapacity = 1024;

void RefreshCounterAtBoundary(Machine& m) {
  if (m.tape.position % kTapeCounterUnit == 0) m.host->MachineChanged(kChangeTapePosition);
}

struct TapeExtension {
  const char* extension;  // matched in any case
  TapeFileKind kind;
};

constexpr TapeExtension kTapeExtensions[] = {
    {".k7", TapeFileKind::kImage},
    {".c10", TapeFileKind::kImage},
    {".cas", TapeFileKind::kImage},
    {".wav", TapeFileKind::kRecording},
};

int WarningFor(WavProblem problem) {
  switch (problem) {
    case WavProblem::kNotWav: return kMessageRecordingNotWav;
    case WavProblem::kNoData: return kMessageRecordingNoData;
    case WavProblem::kNotPcm: return kMessageRecordingNotPcm;
    default: return kMessageRecordingUnsupported;
  }
}

// The bytes of a recording's cassette signal, or nothing (with a warning
// naming the file) when it holds no recording Korvane reads. Failed blocks
// are reported, as is a recording without signal; a clean one loads as
// quietly as a .k7 (a warning box would end with the advice to reset).
std::optional<std::vector<uint8_t>> DecodeRecording(Machine& m, const std::vector<uint8_t>& file) {
  const std::string path = MediumPath(m.tape);
  TapeReading reading = ReadRecording(file);
  if (reading.problem) {
    PostWarningAbout(m, reading.problem, path);
    return std::nullopt;
  }
  if (file.empty()) return std::vector<uint8_t>{};
  const TapeReport report = ReportOn(reading);
  if (report.row != kMessageRecordingRead) PostWarningAbout(m, report.row, path, report.blocks, report.failedBlocks);
  return std::move(reading.image);
}

// Right after a flush: the recording is still only in memory.
bool WriteBackFailed(const TapeDeck& tape) { return tape.loaded && HasUnsavedChanges(tape); }

void ForgetTapeFile(Machine& m) {
  m.tape.loaded = false;
  m.tape.directory = m.programDirectory;
  m.tape.fileName.clear();
  m.tape.lock.Release();
}

// The tape's file, unless it cannot be read or is refused: a folder, a
// device, or a file past the limit (one byte more than it tells). A refusal
// has said why, so `warnOnFailure` is cleared then.
std::optional<std::vector<uint8_t>> ReadTapeFile(Machine& m, bool& warnOnFailure) {
  const std::string path = MediumPath(m.tape);
  if (m.tape.fileName.empty()) return std::nullopt;
  if (!IsAcceptableMediumFile(m, path)) {
    warnOnFailure = false;
    return std::nullopt;
  }
  const bool recording = IsRecordingName(m.tape.fileName);
  const size_t limit = recording ? kLargestRecordingFile : kLargestTapeFile;
  // The size tells before a gigabyte is read for nothing.
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(path, error);
  std::optional<std::vector<uint8_t>> file;
  if (error || size <= limit) file = ReadHostFile(path, limit + 1);
  if ((!error && size > limit) || (file && file->size() > limit)) {
    PostWarningAbout(m, recording ? kMessageRecordingTooLarge : kMessageTapeTooLarge, path);
    warnOnFailure = false;
    return std::nullopt;
  }
  return file;
}

// Reads the named file into the deck. `chosen`: the user named it just now,
// so a file that cannot be read says so; a stored name fails quietly.
bool ReadTape(Machine& m, bool chosen) {
  TapeDeck& tape = m.tape;
  std::optional<std::vector<uint8_t>> file = ReadTapeFile(m, chosen);
  if (!file) {
    ForgetTapeFile(m);
    if (chosen) m.host->PostWarning(kMessageTapeOpenError);
    return false;
  }
  std::vector<uint8_t>& bytes = *file;
  if (TapeFileKindOf(tape.fileName) != TapeFileKind::kListing) PrepareMediumFile(m, tape);

  if (IsRecordingName(tape.fileName)) {
    std::optional<std::vector<uint8_t>> image = DecodeRecording(m, bytes);
    if (!image) {
      ForgetTapeFile(m);
      return false;
    }
    bytes = std::move(*image);
  }

  tape.length = static_cast<int>(bytes.size());
  // Only the end of the file's own name decides: a folder called "x.txt"
  // must not turn the cassette images inside it into listings, nor must
  // "my.txt.k7" become one.
  if (TapeFileKindOf(tape.fileName) == TapeFileKind::kListing) {
    // Starts a fresh image; one past the largest tape would not load again.
    const std::string path = MediumPath(tape);
    if (!ConvertListing(m, std::string(bytes.begin(), bytes.end()))) {
      PostWarningAbout(m, kMessageListingTooLarge, path);
      tape.image.clear();
      tape.length = tape.capacity = 0;
      ForgetTapeFile(m);
      return false;
    }
  } else {
    tape.capacity = tape.length + kLoadHeadroom;
    bytes.resize(tape.capacity, 0);
    tape.image = std::move(bytes);
  }
  tape.modified = false;
  tape.fullReported = false;
  tape.loaded = true;
  tape.position = 0;
  m.host->MachineChanged(kChangeMedia | kChangeTapePosition);
  return true;
}

}  // namespace

void TapeReadByte(Machine& m, uint16_t resume) {
  TapeDeck& tape = m.tape;
  if (!tape.present || !tape.loaded) return;
  if (tape.position >= tape.length) {
    // Warn on the first read past the end only; the ROM then waits in its
    // bit loop until the user rewinds or resets.
    if (tape.position == tape.length) {
      tape.position = tape.length + 1;
      m.host->PostWarning(kMessageEndOfTape);
    }
    return;
  }
  m.cpu.a = tape.image[tape.position++];
  m.cpu.pc = resume;
  RefreshCounterAtBoundary(m);
}

void TapeWriteByte(Machine& m, uint16_t resume) {
  TapeDeck& tape = m.tape;
  if (!tape.present || !tape.loaded) return;
  if (tape.writeProtect) {
    // Declining lets the ROM's bit-level writer run, which comes back here
    // for the next byte, so every refused byte is reported.
    m.host->PostWarning(kMessageTapeWriteProtected);
    return;
  }
  if (!PutTapeByte(m, m.cpu.a)) {
    // Declined as a full cassette: the ROM's writer goes on bit by bit and
    // asks again for each byte, but the user hears of it once.
    if (!tape.fullReported) PostWarningAbout(m, kMessageTapeFull, MediumPath(tape));
    tape.fullReported = true;
    return;
  }
  m.cpu.pc = resume;
  RefreshCounterAtBoundary(m);
}

size_t LargestTapeImage(const std::string& fileName) {
  return IsRecordingName(fileName) ? kLargestRecordingImage : kLargestTapeFile;
}

bool PutTapeByte(Machine& m, uint8_t value) {
  TapeDeck& tape = m.tape;
  const size_t limit = LargestTapeImage(tape.fileName);
  if (tape.position < 0 || static_cast<size_t>(tape.position) >= limit) return false;
  const size_t position = static_cast<size_t>(tape.position);
  if (position >= tape.image.size()) {
    // Counted in size_t and held to the limit, so the doubling can neither
    // overflow nor run on; a position one past the end (after a read past
    // it) may need more than one doubling on a tiny buffer.
    size_t capacity = std::max(tape.image.size(), static_cast<size_t>(kFirstCapacity));
    while (capacity <= position) capacity *= 2;
    tape.image.resize(std::min(capacity, limit));
  }
  tape.capacity = static_cast<int>(tape.image.size());
  tape.image[position] = value;
  tape.position = static_cast<int>(position + 1);
  tape.length = std::max(tape.length, tape.position);
  tape.modified = true;
  return true;
}

bool LoadTapeFile(Machine& m, const std::string& path) {
  TapeDeck& tape = m.tape;
  FlushTape(m);
  if (WriteBackFailed(tape)) {
    // Reading a file over the image would lose a recording that exists
    // nowhere else: keep it for the next flush.
    m.host->PostWarning(kMessageTapeOpenError);
    return false;
  }
  if (!tape.fileName.empty()) UnloadTape(m);
  NameMediumFile(m, tape, path);
  return ReadTape(m, true);
}

bool LoadTape(Machine& m) {
  TapeDeck& tape = m.tape;
  FlushTape(m);
  if (WriteBackFailed(tape)) {
    // The recording exists only in memory: keep it for the next flush, and
    // rewind it as a reset should.
    tape.position = 0;
    m.host->MachineChanged(kChangeTapePosition);
    return true;
  }
  if (!tape.present || tape.fileName.empty()) return false;
  return ReadTape(m, false);
}

void UnloadTape(Machine& m) {
  TapeDeck& tape = m.tape;
  FlushTape(m);
  if (WriteBackFailed(tape)) {
    // The recording exists only in memory; it stays loaded so the next
    // flush can try again.
    m.host->PostWarning(kMessageTapeOpenError);
    return;
  }
  // The directory stays: the next file dialog starts where this tape was.
  tape.fileName.clear();
  tape.lock.Release();
  tape.writeProtect = true;
  tape.loaded = false;
  tape.modified = false;
  tape.image.clear();
  tape.image.shrink_to_fit();
  tape.position = tape.length = tape.capacity = 0;
  m.host->MachineChanged(kChangeMedia | kChangeTapePosition);
}

void FlushTape(Machine& m, bool warn) {
  TapeDeck& tape = m.tape;
  if (!tape.loaded || !tape.modified) return;
  // A failed or refused write-back is tried again by the next flush.
  if (IsRecordingName(tape.fileName)) {
    const std::vector<uint8_t> wav =
        WavFile(EncodeCassetteSignal(tape.image.data(), static_cast<size_t>(tape.length)), kCassetteSampleRate);
    WriteBackMedium(m, MediumKind::kTape, tape, wav.data(), wav.size(), warn);
  } else {
    WriteBackMedium(m, MediumKind::kTape, tape, tape.image.data(), static_cast<size_t>(tape.length), warn);
  }
}

void SetTapePosition(Machine& m, int position) {
  TapeDeck& tape = m.tape;
  if (!tape.present) {
    m.host->PostWarning(kMessageNoTapeUnit);
    return;
  }
  tape.position = std::clamp(position, 0, tape.length);
  m.host->MachineChanged(kChangeTapePosition);
}

std::vector<int> TapeFileOffsets(const TapeDeck& tape) {
  std::vector<int> offsets;
  // A name block: the last leader byte, the sync byte, block type 0, its
  // length, then 8 name bytes and 7 bytes of type, flags and addresses.
  constexpr int kNameBlockSpan = 33;
  const uint8_t* b = tape.image.data();
  for (int i = 0; i + kNameBlockSpan <= tape.length; ++i) {
    if (b[i] == kTapeLeaderByte && b[i + 1] == kTapeSyncByte && b[i + 2] == kTapeNameBlock) offsets.push_back(i + 1);
  }
  return offsets;
}

std::vector<std::string> TapeFileList(const TapeDeck& tape) {
  std::vector<std::string> lines;
  const uint8_t* b = tape.image.data();
  for (const int sync : TapeFileOffsets(tape)) {
    const int i = sync - 1;
    char name[9] = {};
    std::copy(b + i + 4, b + i + 12, name);
    char line[64];
    std::snprintf(line, sizeof line, "%04d : %s\t%02x %02x %02x %02x%02x %02x%02x", i / 500, name,
                  b[i + 12], b[i + 13], b[i + 14], b[i + 15], b[i + 16], b[i + 17], b[i + 18]);
    lines.emplace_back(line);
  }
  return lines;
}

TapeFileKind TapeFileKindOf(const std::string& fileName) {
  for (const TapeExtension& entry : kTapeExtensions)
    if (EndsWithIgnoringCase(fileName, entry.extension)) return entry.kind;
  return fileName.ends_with(".txt") ? TapeFileKind::kListing : TapeFileKind::kOther;
}

std::vector<TapeBlock> FindTapeBlocks(const uint8_t* image, int length) {
  std::vector<TapeBlock> blocks;
  // The sync byte, then type, length, data and checksum.
  for (int i = 1; i + 1 < length; ++i) {
    if (image[i - 1] != kTapeLeaderByte || image[i] != kTapeSyncByte) continue;
    TapeBlock block{i, image[i + 1], 0, false};
    if (i + 2 < length) {
      block.length = image[i + 2];
      const int checksumAt = i + 3 + block.length;
      if (checksumAt < length) {
        uint8_t sum = static_cast<uint8_t>(block.type + block.length);
        for (int k = i + 3; k < checksumAt; ++k) sum = static_cast<uint8_t>(sum + image[k]);
        block.checksumGood = sum == image[checksumAt];
      }
      i = std::min(checksumAt, length);
    }
    blocks.push_back(block);
  }
  return blocks;
}

TapeReading ReadRecording(const std::vector<uint8_t>& file) {
  TapeReading reading;
  if (file.empty()) return reading;
  const WavReading wav = ReadWav(file);
  if (wav.problem != WavProblem::kNone) {
    reading.problem = WarningFor(wav.problem);
    return reading;
  }
  DecodedTape decoded = DecodeCassetteSignal(wav.sound);
  if (decoded.image.size() > kLargestTapeFile) {
    reading.problem = kMessageTapeTooLarge;
    return reading;
  }
  reading.image = std::move(decoded.image);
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
  if (reading.blocks.empty()) {
    report.row = kMessageRecordingSilent;
  } else {
    report.row = report.failedBlocks.empty() ? kMessageRecordingRead : kMessageRecordingFailedBlocks;
  }
  return report;
}

std::string FailedBlockList(const std::vector<TapeBlock>& blocks, const std::vector<double>& seconds) {
  std::string list;
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].checksumGood) continue;
    char entry[64];
    if (i < seconds.size()) {
      std::snprintf(entry, sizeof entry, "%zu (%04d, %.2f)", i + 1, blocks[i].offset / kTapeCounterUnit, seconds[i]);
    } else {
      std::snprintf(entry, sizeof entry, "%zu (%04d)", i + 1, blocks[i].offset / kTapeCounterUnit);
    }
    if (!list.empty()) list += ", ";
    list += entry;
  }
  return list;
}

}  // namespace korvane

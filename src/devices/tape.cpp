#include "devices/tape.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "core/machine.h"
#include "core/warnings.h"
#include "devices/media_file.h"
#include "files/paths.h"

namespace korvane {

namespace {

// Room for a CSAVE after the loaded bytes before the buffer has to grow.
constexpr int kLoadHeadroom = 4096;
constexpr int kFirstCapacity = 1024;

void RefreshCounterAtBoundary(Machine& m) {
  if (m.tape.position % kTapeCounterUnit == 0) m.host->MachineChanged(kChangeTapePosition);
}

// The file list follows what the machine writes: a name block whose last
// listed byte this was, or a whole counter unit (which may have written
// over one).
void RefreshAfterWrite(Machine& m) {
  const TapeDeck& tape = m.tape;
  const int start = tape.position - kNameBlockSpan;
  const bool nameBlock = start >= 0 && NameBlockAt(tape.image.data(), start);
  const bool boundary = tape.position % kTapeCounterUnit == 0;
  if (nameBlock || boundary)
    m.host->MachineChanged((boundary ? kChangeTapePosition : 0u) | kChangeTapeContents);
}

// Right after a flush: the recording is still only in memory.
bool WriteBackFailed(const TapeDeck& tape) { return tape.loaded && HasUnsavedChanges(tape); }

void ForgetTapeFile(Machine& m) {
  m.tape.loaded = false;
  m.tape.directory = m.programDirectory;
  m.tape.fileName.clear();
  m.tape.loadedFile = {};
  m.tape.lock.Release();
  m.tape.listingName.clear();
  m.tape.joinedFiles.clear();
}

// The tape's file, unless it cannot be read or is refused: a folder, a
// device, or a file past its limit. A refusal has said why, so
// `warnOnFailure` is cleared then.
std::optional<std::vector<uint8_t>> ReadTapeFileOf(Machine& m, bool& warnOnFailure) {
  const std::string path = MediumPath(m.tape);
  if (m.tape.fileName.empty()) return std::nullopt;
  if (!IsAcceptableMediumFile(m, path)) {
    warnOnFailure = false;
    return std::nullopt;
  }
  TapeFileRead read = ReadTapeFile(path);
  if (read.tooLarge) {
    PostWarningAbout(m, read.tooLarge, path);
    warnOnFailure = false;
  }
  return std::move(read.bytes);
}

// The warnings a reading gives, each naming its file: the lines a listing
// left out (named by its .k7), then why nothing loads or what a recording
// lost.
void ReportReading(Machine& m, const TapeReading& reading, const std::string& path) {
  for (const int line : reading.listing.skippedLines)
    PostWarningAbout(m, kMessageListingLineTooLong, m.tape.directory + reading.fileName, line);
  if (reading.problem) PostWarningAbout(m, reading.problem, path);
  if (reading.notice) PostWarningAbout(m, reading.notice->row, path, reading.notice->blocks, reading.notice->failedBlocks);
}

// The tapes of the joined files, added after the first file's bytes. One
// that cannot be read, or would take the tape past its limit, is left out
// with a warning naming it.
void AppendJoinedFiles(Machine& m, std::vector<uint8_t>& image) {
  const size_t limit = LargestTapeImage(m.tape.fileName);
  for (const std::string& path : m.tape.joinedFiles) {
    if (!IsAcceptableMediumFile(m, path)) continue;
    TapeFileRead read = ReadTapeFile(path);
    if (read.tooLarge) {
      PostWarningAbout(m, read.tooLarge, path);
      continue;
    }
    if (!read.bytes) {
      PostWarningAbout(m, kMessageJoinedTapeUnreadable, path);
      continue;
    }
    const std::string name = path.substr(path.find_last_of('/') + 1);
    TapeReading reading = ReadTapeImage(std::move(*read.bytes), name, TapeFileKindOf(name));
    ReportReading(m, reading, path);
    if (reading.problem) continue;
    if (image.size() + reading.image.size() > limit) {
      PostWarningAbout(m, kMessageTapeTooLarge, path);
      continue;
    }
    image.insert(image.end(), reading.image.begin(), reading.image.end());
  }
}

// Reads the named file into the deck. `chosen`: the user named it just now,
// so a file that cannot be read says so; a stored name fails quietly.
bool ReadTape(Machine& m, bool chosen) {
  TapeDeck& tape = m.tape;
  std::optional<std::vector<uint8_t>> file = ReadTapeFileOf(m, chosen);
  if (!file) {
    ForgetTapeFile(m);
    if (chosen) m.host->PostWarning(kMessageTapeOpenError);
    return false;
  }
  // Only the end of the file's own name decides: a folder called "x.txt"
  // must not turn the cassette images inside it into listings, nor must
  // "my.txt.k7" become one.
  const TapeFileKind kind = TapeFileKindOf(tape.fileName);
  const bool listing = kind == TapeFileKind::kListing;
  // A listing's own file is never written: its tape goes to a new .k7.
  if (!listing) PrepareMediumFile(m, tape);
  TapeReading reading = ReadTapeImage(std::move(*file), tape.fileName, kind);
  if (listing) m.listingReport = reading.listing;
  ReportReading(m, reading, MediumPath(tape));
  if (reading.problem) {
    if (listing) {
      tape.image.clear();
      tape.length = tape.capacity = 0;
    }
    ForgetTapeFile(m);
    return false;
  }
  if (listing) {
    tape.listingName = tape.fileName;
    tape.fileName = reading.fileName;
    tape.loadedFile = {};
    // The .k7 is a name Korvane made up: a tape already there under it is
    // someone's work and is never overwritten by the conversion's write-back.
    // A snapshot's listing stays the snapshot's: the user has not chosen it.
    if (tape.nameOrigin != NameOrigin::kSnapshot) tape.nameOrigin = NameOrigin::kListing;
  }
  AppendJoinedFiles(m, reading.image);
  tape.length = static_cast<int>(reading.image.size());
  tape.capacity = tape.length + kLoadHeadroom;
  reading.image.resize(static_cast<size_t>(tape.capacity), 0);
  tape.image = std::move(reading.image);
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
  RefreshAfterWrite(m);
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

namespace {

// Makes room for another file: the tape's changes written back, the tape
// unloaded. False, with a warning, when the changes could not be written:
// reading a file over the image would lose a recording that exists nowhere
// else, so it stays for the next flush.
bool EmptyTapeForNewFile(Machine& m) {
  TapeDeck& tape = m.tape;
  FlushTape(m);
  if (WriteBackFailed(tape)) {
    m.host->PostWarning(kMessageTapeOpenError);
    return false;
  }
  if (!tape.fileName.empty()) UnloadTape(m);
  tape.listingName.clear();
  tape.joinedFiles.clear();
  return true;
}

}  // namespace

bool LoadTapeFile(Machine& m, const std::string& path) {
  TapeDeck& tape = m.tape;
  if (!EmptyTapeForNewFile(m)) return false;
  // A tape the user names into being is blank and meant for CSAVE: it is
  // not write-protected.
  std::error_code error;
  const bool existed = std::filesystem::exists(path, error) || error;
  NameMediumFile(m, tape, path);
  if (!existed && std::filesystem::exists(MediumPath(tape), error)) tape.writeProtect = false;
  return ReadTape(m, true);
}

bool LoadTapeFiles(Machine& m, const std::vector<std::string>& paths) {
  if (paths.empty()) return false;
  if (paths.size() == 1) return LoadTapeFile(m, paths[0]);
  TapeDeck& tape = m.tape;
  if (!EmptyTapeForNewFile(m)) return false;
  NameMediumFile(m, tape, paths[0]);
  for (size_t i = 1; i < paths.size(); ++i) {
    const SplitPath split = SplitChosenPath(paths[i], m.programDirectory);
    tape.joinedFiles.push_back(split.directory + split.fileName);
  }
  // Written back, the first file would take the others' bytes too: the
  // joined tape stays protected unless the user lifts the protection.
  tape.writeProtect = true;
  HoldMediumFile(m, tape);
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
  // A listing's .k7 not written yet is no file of the listing's: the tape
  // is the listing, read again (a snapshot's .k7 is never written).
  const bool unwritten = tape.nameOrigin == NameOrigin::kListing || tape.nameOrigin == NameOrigin::kSnapshot;
  if (unwritten && !tape.listingName.empty()) tape.fileName = tape.listingName;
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
  tape.loadedFile = {};
  tape.lock.Release();
  tape.listingName.clear();
  tape.joinedFiles.clear();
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
  const size_t length = static_cast<size_t>(std::clamp(tape.length, 0, static_cast<int>(tape.image.size())));
  const std::optional<std::vector<uint8_t>> file = TapeFileBytes(tape.image.data(), length, tape.fileName);
  if (!file) {
    tape.writeError = EFBIG;
    if (warn) PostWarningAbout(m, kMessageRecordingTooLargeToWrite, MediumPath(tape));
    return;
  }
  WriteBackMedium(m, MediumKind::kTape, tape, file->data(), file->size(), warn);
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

}  // namespace korvane

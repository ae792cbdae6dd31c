#include "devices/tape.h"

#include <algorithm>
#include <cstdio>

#include "core/host_file.h"
#include "core/machine.h"
#include "core/warnings.h"
#include "devices/media_file.h"
#include "files/listing.h"

namespace korvane {

namespace {

constexpr int kWarningOpenError = 28;
constexpr int kWarningEndOfTape = 40;
constexpr int kWarningNoTapeUnit = 41;
constexpr int kWarningWriteProtected = 42;

// Room for a CSAVE after the loaded bytes before the buffer has to grow.
constexpr int kLoadHeadroom = 4096;
constexpr int kFirstCapacity = 1024;
constexpr int kCounterUnit = 512;

void RefreshCounterAtBoundary(Machine& m) {
  if (m.tape.position % kCounterUnit == 0) {
    m.host->ShowTapeCounter();
    m.host->RefreshStatusBar();
  }
}

// Lower case only: "PROG.TXT" stays a raw image.
bool IsListingName(const std::string& fileName) { return fileName.ends_with(".txt"); }

// Right after a flush: the recording is still only in memory.
bool WriteBackFailed(const TapeDeck& tape) { return tape.loaded && HasUnsavedChanges(tape); }

void ForgetTapeFile(Machine& m) {
  m.tape.loaded = false;
  m.tape.directory = m.programDirectory;
  m.tape.fileName.clear();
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
  std::optional<std::vector<uint8_t>> file = ReadHostFile(path, kLargestTapeFile + 1);
  if (file && file->size() > kLargestTapeFile) {
    PostWarningAbout(m, kMessageTapeTooLarge, path);
    warnOnFailure = false;
    return std::nullopt;
  }
  return file;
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
      m.host->PostWarning(kWarningEndOfTape);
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
    m.host->PostWarning(kWarningWriteProtected);
    return;
  }
  PutTapeByte(m, m.cpu.a);
  m.cpu.pc = resume;
  RefreshCounterAtBoundary(m);
}

void PutTapeByte(Machine& m, uint8_t value) {
  TapeDeck& tape = m.tape;
  if (tape.position >= tape.capacity) {
    int capacity = tape.capacity > 0 ? tape.capacity : kFirstCapacity;
    // A position one past the end (after a read past it) may need more than
    // one doubling on a tiny buffer.
    while (capacity <= tape.position) capacity *= 2;
    tape.capacity = capacity;
  }
  if (tape.image.size() < static_cast<size_t>(tape.capacity)) tape.image.resize(tape.capacity);
  tape.image[tape.position++] = value;
  tape.length = std::max(tape.length, tape.position);
  tape.modified = true;
}

bool LoadTape(Machine& m, bool interactive) {
  TapeDeck& tape = m.tape;
  FlushTape(m);
  if (WriteBackFailed(tape)) {
    // Reading a file over the image would lose a recording that exists
    // nowhere else: keep it for the next flush. A reset still rewinds it.
    if (interactive) {
      m.host->PostWarning(kWarningOpenError);
      return false;
    }
    tape.position = 0;
    m.host->ShowTapeCounter();
    m.host->RefreshStatusBar();
    return true;
  }
  if (interactive) {
    if (!tape.fileName.empty()) UnloadTape(m);
    if (!ChooseMediumFile(m, FileKind::kTape, tape)) return false;
  } else if (!tape.present || tape.fileName.empty()) {
    return false;
  }

  std::optional<std::vector<uint8_t>> file = ReadTapeFile(m, interactive);
  if (!file) {
    ForgetTapeFile(m);
    if (interactive) m.host->PostWarning(kWarningOpenError);
    return false;
  }
  std::vector<uint8_t>& bytes = *file;

  tape.length = static_cast<int>(bytes.size());
  // Only the end of the file's own name decides: a folder called "x.txt"
  // must not turn the cassette images inside it into listings, nor must
  // "my.txt.k7" become one.
  if (IsListingName(tape.fileName)) {
    ConvertListing(m, std::string(bytes.begin(), bytes.end()));  // starts a fresh image
  } else {
    tape.capacity = tape.length + kLoadHeadroom;
    bytes.resize(tape.capacity, 0);
    tape.image = std::move(bytes);
  }
  tape.modified = false;
  tape.loaded = true;
  tape.position = 0;

  m.host->RefreshStatusBar();
  m.host->ShowTapeCounter();
  m.host->ShowTapeContents();
  m.host->ShowRecordKey();
  m.host->RefreshMenuState();
  m.host->RefreshStatusBar();
  return true;
}

void UnloadTape(Machine& m) {
  TapeDeck& tape = m.tape;
  FlushTape(m);
  if (WriteBackFailed(tape)) {
    // The recording exists only in memory; it stays loaded so the next
    // flush can try again.
    m.host->PostWarning(kWarningOpenError);
    return;
  }
  // The directory stays: the next file dialog starts where this tape was.
  tape.fileName.clear();
  tape.writeProtect = true;
  tape.loaded = false;
  tape.modified = false;
  tape.image.clear();
  tape.image.shrink_to_fit();
  tape.position = tape.length = tape.capacity = 0;
  m.host->ShowTapeCounter();
  m.host->RefreshStatusBar();
  m.host->RefreshMenuState();
}

void FlushTape(Machine& m) {
  TapeDeck& tape = m.tape;
  // A failed or refused write-back is tried again by the next flush.
  if (tape.loaded) WriteBackMedium(m, MediumKind::kTape, tape, tape.image.data(), static_cast<size_t>(tape.length));
}

void SetTapePosition(Machine& m, int position) {
  TapeDeck& tape = m.tape;
  if (!tape.present) {
    m.host->PostWarning(kWarningNoTapeUnit);
    return;
  }
  tape.position = std::clamp(position, 0, tape.length);
  m.host->ShowTapeCounter();
  m.host->RefreshStatusBar();
}

std::vector<std::string> TapeFileList(const TapeDeck& tape) {
  std::vector<std::string> lines;
  // A name block: the last leader byte, the sync byte, block type 0, its
  // length, then 8 name bytes and 7 bytes of type, flags and addresses.
  constexpr int kNameBlockSpan = 33;
  const uint8_t* b = tape.image.data();
  for (int i = 0; i + kNameBlockSpan <= tape.length; ++i) {
    if (b[i] != kTapeLeaderByte || b[i + 1] != kTapeSyncByte || b[i + 2] != kTapeNameBlock) continue;
    char name[9] = {};
    std::copy(b + i + 4, b + i + 12, name);
    char line[64];
    std::snprintf(line, sizeof line, "%04d : %s\t%02x %02x %02x %02x%02x %02x%02x", i / 500, name,
                  b[i + 12], b[i + 13], b[i + 14], b[i + 15], b[i + 16], b[i + 17], b[i + 18]);
    lines.emplace_back(line);
  }
  return lines;
}

}  // namespace korvane

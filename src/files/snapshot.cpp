#include "files/snapshot.h"

#include <optional>

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

#include "core/host_file.h"
#include "core/machine.h"
#include "core/messages.h"
#include "core/warnings.h"
#include "files/snapshot_state.h"
#include "video/screenshot.h"

namespace korvane {

// clang-format off
constexpr SnapshotField kSnapshotFieldTable[kSnapshotFieldCount] = {
    //  offset   length   content
    {        0,       5, "format stamp"},
    {        5,       4, "language"},
    {        9,       4, "MachineType"},
    {       13,       4, "optional RAM flag"},
    {       17,       4, "processor frequency in kHz"},
    {       21,       4, "tape unit present flag"},
    {       25,       4, "audio volume"},
    {       29,       4, "zoom width (percent)"},
    {       33,       4, "zoom height (percent)"},
    {       37,       4, "RamTop"},
    {       41,   49152, "RAM 0x0000..0xBFFF"},
    {    49193,   16384, "EF9345 memory"},
    {    65577,       4, "CC"},
    {    65581,       4, "PC"},
    {    65585,       4, "A"},
    {    65589,       4, "B"},
    {    65593,       4, "X"},
    {    65597,       4, "SP"},
    {    65601,      13, "EF9345 registers"},
    {    65614,       1, "EF9345 status"},
    {    65615,      64, "palette, 16 x 32 bits"},
    {    65679,       4, "FullScreen"},
    {    65683,       4, "MC6847 border index"},
    {    65687,       4, "tape write protect"},
    {    65691,       4, "tape position"},
    {    65695,       4, "tape length"},
    {    65699,       4, "tape loaded flag"},
    {    65703,       4, "tape modified flag"},
    {    65707,  737280, "disk 0 image"},
    {   802987,       4, "disk 0 write protect"},
    {   802991,       4, "disk 0 modified flag"},
    {   802995,  737280, "disk 1 image"},
    {  1540275,       4, "disk 1 write protect"},
    {  1540279,       4, "disk 1 modified flag"},
    {  1540283,     260, "tape directory"},
    {  1540543,     260, "tape file name"},
    {  1540803,     260, "disk 0 directory"},
    {  1541063,     260, "disk 0 file name"},
    {  1541323,     260, "disk 1 directory"},
    {  1541583,     260, "disk 1 file name"},
    {  1541843,     260, "keyboard simulation text file"},
};
// clang-format on

namespace {

constexpr bool FieldsFollowOneAnother() {
  int next = 0;
  for (const SnapshotField& f : kSnapshotFieldTable) {
    if (f.offset != next) return false;
    next += f.length;
  }
  return next == kSnapshotFixedSize;
}
static_assert(FieldsFollowOneAnother(), "snapshot fields must be contiguous and end at the tape");

// Fields read before the hard reset of a restore; the rest come after it.
constexpr int kLastConfigurationField = 9;
constexpr int kMachineTypeField = 2;
constexpr int kFrequencyField = 4;
constexpr int kLowestFrequencyKhz = 100;
constexpr int kHighestFrequencyKhz = 9999;
constexpr int kTapePositionField = 24;
constexpr int kTapeLengthField = 25;
constexpr uint8_t kFormatStamp[5] = {0x78, 0x06, 0x33, 0x01, 0x00};  // 20121208, then 0
constexpr size_t kTextFieldLength = 260;

// What a snapshot holds: the machine, and how its front end shows it.
struct Subject {
  Machine& m;
  ViewSettings& view;
};

// How one field reaches the machine or the view. Exactly one accessor is set.
struct FieldAccess {
  int32_t (*get)(const Subject&) = nullptr;  // 32-bit little-endian number
  void (*set)(Subject&, int32_t) = nullptr;
  uint8_t* (*bytes)(Subject&) = nullptr;        // raw stretch of the field's length
  uint32_t* (*words)(Subject&) = nullptr;       // 32-bit little-endian words
  std::string* (*text)(Subject&) = nullptr;     // text, 0, filler
};

constexpr FieldAccess Stamp() { return {}; }
constexpr FieldAccess Number(int32_t (*get)(const Subject&), void (*set)(Subject&, int32_t)) {
  FieldAccess a;
  a.get = get;
  a.set = set;
  return a;
}
constexpr FieldAccess Bytes(uint8_t* (*bytes)(Subject&)) {
  FieldAccess a;
  a.bytes = bytes;
  return a;
}
constexpr FieldAccess Words(uint32_t* (*words)(Subject&)) {
  FieldAccess a;
  a.words = words;
  return a;
}
constexpr FieldAccess Text(std::string* (*text)(Subject&)) {
  FieldAccess a;
  a.text = text;
  return a;
}

// Each field names its place once, in the machine `m` or the view `view`;
// the two lambdas read and write the same member.
#define KORVANE_PLACES(subject)                \
  [[maybe_unused]] Machine& m = (subject).m; \
  [[maybe_unused]] ViewSettings& view = (subject).view
#define KORVANE_NUMBER(place)                                                 \
  Number(                                                                     \
      [](const Subject& s) -> int32_t {                                       \
        KORVANE_PLACES(s);                                                    \
        return (place);                                                       \
      },                                                                      \
      [](Subject& s, int32_t v) {                                             \
        KORVANE_PLACES(s);                                                    \
        (place) = static_cast<std::remove_reference_t<decltype(place)>>(v);   \
      })
#define KORVANE_BYTES(place) Bytes([](Subject& s) -> uint8_t* { KORVANE_PLACES(s); return (place); })
#define KORVANE_TEXT(place) Text([](Subject& s) -> std::string* { KORVANE_PLACES(s); return &(place); })

// clang-format off
const FieldAccess kFieldAccess[kSnapshotFieldCount] = {
    Stamp(),
    KORVANE_NUMBER(m.settings.language),
    KORVANE_NUMBER(m.settings.machineType),
    KORVANE_NUMBER(m.settings.optionalRam),
    KORVANE_NUMBER(m.settings.frequencyKhz),
    KORVANE_NUMBER(m.tape.present),
    KORVANE_NUMBER(m.settings.volume),
    KORVANE_NUMBER(view.zoomWidth),
    KORVANE_NUMBER(view.zoomHeight),
    KORVANE_NUMBER(m.memory.ramTop),
    KORVANE_BYTES(m.memory.ram.data()),
    KORVANE_BYTES(m.ef9345.memory.data()),
    KORVANE_NUMBER(m.cpu.cc),
    KORVANE_NUMBER(m.cpu.pc),
    KORVANE_NUMBER(m.cpu.a),
    KORVANE_NUMBER(m.cpu.b),
    KORVANE_NUMBER(m.cpu.x),
    KORVANE_NUMBER(m.cpu.sp),
    KORVANE_BYTES(m.ef9345.registers.data()),
    KORVANE_BYTES(&m.ef9345.status),
    Words([](Subject& s) -> uint32_t* { return s.m.palette.data(); }),
    // Only 1 means full screen; any other number, a window.
    Number([](const Subject& s) -> int32_t { return s.view.fullScreen ? 1 : 0; },
           [](Subject& s, int32_t v) { s.view.fullScreen = v == 1; }),
    KORVANE_NUMBER(m.mc6847.borderIndex),
    KORVANE_NUMBER(m.tape.writeProtect),
    KORVANE_NUMBER(m.tape.position),
    KORVANE_NUMBER(m.tape.length),
    KORVANE_NUMBER(m.tape.loaded),
    KORVANE_NUMBER(m.tape.modified),
    KORVANE_BYTES(m.disks[0].image.data()),
    KORVANE_NUMBER(m.disks[0].writeProtect),
    KORVANE_NUMBER(m.disks[0].modified),
    KORVANE_BYTES(m.disks[1].image.data()),
    KORVANE_NUMBER(m.disks[1].writeProtect),
    KORVANE_NUMBER(m.disks[1].modified),
    KORVANE_TEXT(m.tape.directory),
    KORVANE_TEXT(m.tape.fileName),
    KORVANE_TEXT(m.disks[0].directory),
    KORVANE_TEXT(m.disks[0].fileName),
    KORVANE_TEXT(m.disks[1].directory),
    KORVANE_TEXT(m.disks[1].fileName),
    KORVANE_TEXT(m.keyboardSimulation.textFilePath),
};
// clang-format on

#undef KORVANE_PLACES
#undef KORVANE_NUMBER
#undef KORVANE_BYTES
#undef KORVANE_TEXT

void PutLittleEndian32(uint8_t* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t LittleEndian32(const uint8_t* in) {
  return uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 | uint32_t{in[3]} << 24;
}

int32_t NumberField(const std::vector<uint8_t>& file, int field) {
  return static_cast<int32_t>(LittleEndian32(file.data() + kSnapshotFieldTable[field].offset));
}

void StoreField(Subject& subject, int field, uint8_t* out) {
  const SnapshotField& f = kSnapshotFieldTable[field];
  const FieldAccess& a = kFieldAccess[field];
  if (a.get) {
    PutLittleEndian32(out, static_cast<uint32_t>(a.get(subject)));
  } else if (a.bytes) {
    std::memcpy(out, a.bytes(subject), static_cast<size_t>(f.length));
  } else if (a.words) {
    const uint32_t* words = a.words(subject);
    for (int i = 0; i < f.length / 4; ++i) PutLittleEndian32(out + 4 * i, words[i]);
  } else if (a.text) {
    // Only texts that fit get this far (LongestPathOver), with room for the 0.
    const std::string& text = *a.text(subject);
    std::memcpy(out, text.data(), std::min(text.size(), kTextFieldLength - 1));
  } else {
    std::memcpy(out, kFormatStamp, sizeof kFormatStamp);
  }
}

void LoadField(Subject& subject, int field, const uint8_t* in) {
  const SnapshotField& f = kSnapshotFieldTable[field];
  const FieldAccess& a = kFieldAccess[field];
  if (a.set) {
    a.set(subject, static_cast<int32_t>(LittleEndian32(in)));
  } else if (a.bytes) {
    std::memcpy(a.bytes(subject), in, static_cast<size_t>(f.length));
  } else if (a.words) {
    uint32_t* words = a.words(subject);
    for (int i = 0; i < f.length / 4; ++i) words[i] = LittleEndian32(in + 4 * i);
  } else if (a.text) {
    const uint8_t* end = std::find(in, in + kTextFieldLength, 0);
    a.text(subject)->assign(in, end);
  }
  // The stamp is not read: older or foreign stamps restore alike.
}

void LoadFields(Subject& subject, const std::vector<uint8_t>& file, int first, int last) {
  for (int field = first; field <= last; ++field) LoadField(subject, field, file.data() + kSnapshotFieldTable[field].offset);
}

// Everything is checked before the machine is touched, so a refused file
// leaves the running machine exactly as it was.
bool Acceptable(const std::vector<uint8_t>& file) {
  if (file.size() < static_cast<size_t>(kSnapshotFixedSize)) return false;
  if (!IsValidMachineType(NumberField(file, kMachineTypeField))) return false;
  // Outside the settings' range the scheduler's periods make no sense (0 kHz
  // would never present a frame).
  const int32_t frequency = NumberField(file, kFrequencyField);
  if (frequency < kLowestFrequencyKhz || frequency > kHighestFrequencyKhz) return false;
  int64_t length = NumberField(file, kTapeLengthField);
  if (length < 0 || length > static_cast<int64_t>(file.size()) - kSnapshotFixedSize) return false;
  // The tape handlers index the image with the position; only 0..length + 1
  // (one past the end after a read beyond it) can come from a running tape.
  int64_t position = NumberField(file, kTapePositionField);
  return position >= 0 && position <= length + 1;
}

// A number outside its range takes the default: the desktop sizes its
// window from the zoom and scales the sound by the volume.
void KeepWithin(int& value, int low, int high, int fallback) {
  if (value < low || value > high) value = fallback;
}

void KeepConfigurationInRange(Settings& s, ViewSettings& view) {
  const Settings defaults;
  KeepWithin(s.volume, kLowestVolume, kHighestVolume, defaults.volume);
  const ViewSettings defaultView;
  KeepWithin(view.zoomWidth, kLowestZoom, kHighestZoom, defaultView.zoomWidth);
  KeepWithin(view.zoomHeight, kLowestZoom, kHighestZoom, defaultView.zoomHeight);
}

// Every medium's changes are written first; where that fails, the user is
// asked, naming the file, before the restore replaces them.
bool MayReplaceMedia(Machine& m) {
  FlushTape(m);
  if (HasUnsavedChanges(m.tape) && !AskAbout(m, kMessageConfirmLoseChanges, MediumPath(m.tape))) return false;
  for (int drive = 0; drive < 2; ++drive) {
    FlushDisk(m, drive);
    const DiskDrive& disk = m.disks[drive];
    if (HasUnsavedChanges(disk) && !AskAbout(m, kMessageConfirmLoseChanges, MediumPath(disk))) return false;
  }
  // Agreed: nothing of them is written any more.
  m.tape.modified = false;
  for (DiskDrive& disk : m.disks) disk.modified = false;
  return true;
}

// The first text (a path) too long for its field with its 0 byte, if any:
// cut, it would name another file.
const std::string* LongestPathOver(Subject& subject) {
  for (const FieldAccess& a : kFieldAccess) {
    if (!a.text) continue;
    const std::string* text = a.text(subject);
    if (text->size() >= kTextFieldLength) return text;
  }
  return nullptr;
}

// A file from before the running state's section: the EF9345's flags come
// back from the status byte it saved, so that a program reads the status
// it would have read (the busy bit aside: its command is over).
void Ef9345FlagsFromStatus(Ef9345State& s) {
  s.alarm = (s.status & 0x40) != 0;
  s.mainColumn39 = (s.status & 0x20) != 0;
  s.auxiliaryColumn39 = (s.status & 0x10) != 0;
  s.displayFlag = (s.status & 0x04) != 0;
}

void EnsureDiskImagesWhole(Machine& m) {
  for (DiskDrive& disk : m.disks) disk.image.resize(kDiskImageSize, 0);
}

}  // namespace

SnapshotResult SaveSnapshot(Machine& m, const std::string& path, const ViewSettings& view) {
  EnsureDiskImagesWhole(m);
  ViewSettings shown = view;
  Subject subject{m, shown};
  if (const std::string* path = LongestPathOver(subject)) {
    PostWarningAbout(m, kMessageSnapshotPathTooLong, *path);
    return SnapshotResult::kRefused;
  }
  const TapeDeck& tape = m.tape;
  size_t tapeBytes = tape.length > 0 ? static_cast<size_t>(tape.length) : 0;
  const std::vector<uint8_t> state = SaveSnapshotState(m);
  std::vector<uint8_t> file(kSnapshotFixedSize + tapeBytes, 0);
  for (int field = 0; field < kSnapshotFieldCount; ++field)
    StoreField(subject, field, file.data() + kSnapshotFieldTable[field].offset);
  std::copy_n(tape.image.begin(), std::min(tapeBytes, tape.image.size()), file.begin() + kSnapshotFixedSize);
  // The running state follows the tape, which older readers stop at.
  file.insert(file.end(), state.begin(), state.end());

  switch (WriteHostFile(path, file)) {
    case WriteOutcome::kWritten: return SnapshotResult::kOk;
    case WriteOutcome::kCannotCreate:
    case WriteOutcome::kReadOnly:
      return SnapshotResult::kCannotOpen;
    case WriteOutcome::kWriteFailed:
    case WriteOutcome::kAlreadyExists:  // only when refused, which a snapshot never asks
      break;
  }
  return SnapshotResult::kWriteFailed;
}

SnapshotResult RestoreSnapshot(Machine& m, const std::string& path, ViewSettings& view) {
  // No snapshot carries more than its fields and the largest tape: a longer
  // file (a device that never ends) is read no further, and its tape
  // length then fails the checks.
  // A pipe or a device is not read at all (the caller names the file).
  const size_t longest = kSnapshotFixedSize + kLargestTapeFile + static_cast<size_t>(SnapshotStateSize());
  std::optional<std::vector<uint8_t>> read = ReadHostFile(path, longest);
  if (!read) return SnapshotResult::kCannotOpen;
  const std::vector<uint8_t>& file = *read;
  if (!Acceptable(file)) {
    PostWarningAbout(m, kMessageSnapshotRefused, path);
    return SnapshotResult::kRefused;
  }
  const size_t stateStart = kSnapshotFixedSize + static_cast<size_t>(NumberField(file, kTapeLengthField));
  const uint8_t* state = file.data() + stateStart;
  const size_t stateSize = file.size() - stateStart;
  int stateVersion = 0;
  switch (CheckSnapshotState(state, stateSize, &stateVersion)) {
    case StateSection::kAbsent:
    case StateSection::kReadable:
      break;
    case StateSection::kNewer:
      PostWarningAbout(m, kMessageSnapshotNewer, path, stateVersion);
      return SnapshotResult::kRefused;
    case StateSection::kDamaged:
      PostWarningAbout(m, kMessageSnapshotRefused, path);
      return SnapshotResult::kRefused;
  }

  // Changes that could not be written would be replaced by the snapshot's
  // media: the user says whether to go on.
  if (!MayReplaceMedia(m)) return SnapshotResult::kCancelled;

  // The configuration first: the hard reset rebuilds ROMs, palette, RAM and
  // media from it, and everything read afterwards must not be reset again.
  // The language is the user's, not the machine's: it stays as it is.
  Subject subject{m, view};
  const int language = m.settings.language;
  LoadFields(subject, file, 0, kLastConfigurationField);
  m.settings.language = language;
  KeepConfigurationInRange(m.settings, view);
  HardReset(m);
  m.host->MachineChanged(kChangeWindowSize);
  EnsureDiskImagesWhole(m);
  LoadFields(subject, file, kLastConfigurationField + 1, kSnapshotFieldCount - 1);
  if (CheckSnapshotState(state, stateSize) == StateSection::kReadable)
    LoadSnapshotState(m, state, stateSize);
  else
    Ef9345FlagsFromStatus(m.ef9345);
  Ef9345DisplaySetup(m);
  // The MC6847's mode has no field of its own: the last byte written to
  // 0xBFFF travels in the RAM field (0, text mode, in older files).
  if (!m.memory.ef9345Video) m.memory.videoModeLatch = m.memory.ram[kKeyboardPort] & 0x7C;

  // The media names came with the file, from whoever made it.
  TrustSnapshotMedia(m);

  TapeDeck& tape = m.tape;
  tape.listingName.clear();  // the snapshot's tape is its file, whatever it came from
  tape.capacity = tape.length + 256;
  tape.image.assign(static_cast<size_t>(tape.capacity), 0);
  std::copy_n(file.begin() + kSnapshotFixedSize, tape.length, tape.image.begin());
  return SnapshotResult::kOk;
}

std::string QuickSnapshot(Machine& m, const ViewSettings& view, SnapshotResult* outcome) {
  PauseHold hold(m);
  std::string path = NextNumberedFile(m.programDirectory, ".mrx");
  SnapshotResult result = SnapshotResult::kNoFreeNumber;
  if (!path.empty()) {
    result = SaveSnapshot(m, path, view);
    if (result == SnapshotResult::kOk)
      m.quickRestorePath = path;
    else
      path.clear();
  }
  if (outcome) *outcome = result;
  return path;
}

std::optional<SnapshotResult> QuickRestore(Machine& m, ViewSettings& view) {
  if (m.quickRestorePath.empty()) return std::nullopt;
  PauseHold hold(m);
  return RestoreSnapshot(m, m.quickRestorePath, view);
}

}  // namespace korvane

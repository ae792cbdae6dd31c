#include "files/snapshot_state.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <type_traits>

#include "core/machine.h"

namespace korvane {
namespace {

// --- How a piece of state becomes bytes ------------------------------------
// Every number is little-endian in its own width (a bool is one byte, an
// enum its underlying type); an array is its elements one after the other.

// The unsigned number of a field's width.
template <typename T>
constexpr auto UnsignedOf() {
  if constexpr (std::is_same_v<T, bool>) {
    return uint8_t{};
  } else if constexpr (std::is_enum_v<T>) {
    return std::make_unsigned_t<std::underlying_type_t<T>>{};
  } else {
    return std::make_unsigned_t<T>{};
  }
}

template <typename T>
struct Stored {
  static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "a state field is a number, a flag or an array of them");
  using Bits = decltype(UnsignedOf<T>());
  static constexpr int kSize = static_cast<int>(sizeof(Bits));
  static void Put(uint8_t* out, const T& value) {
    const auto bits = static_cast<uint64_t>(static_cast<Bits>(value));
    for (int i = 0; i < kSize; ++i) out[i] = static_cast<uint8_t>(bits >> (8 * i));
  }
  static void Get(const uint8_t* in, T& value) {
    uint64_t bits = 0;
    for (int i = 0; i < kSize; ++i) bits |= uint64_t{in[i]} << (8 * i);
    if constexpr (std::is_same_v<T, bool>) {
      value = bits != 0;
    } else {
      value = static_cast<T>(static_cast<Bits>(bits));
    }
  }
  // The value as a signed number, for the range checks.
  static int64_t Number(const uint8_t* in) {
    T value;
    Get(in, value);
    if constexpr (std::is_enum_v<T>) {
      return static_cast<int64_t>(static_cast<std::underlying_type_t<T>>(value));
    } else {
      return static_cast<int64_t>(value);
    }
  }
};

template <>
struct Stored<KeyChange> {
  static constexpr int kSize = 2;  // code, then 1 for a press
  static void Put(uint8_t* out, const KeyChange& c) {
    out[0] = c.code;
    out[1] = c.pressed ? 1 : 0;
  }
  static void Get(const uint8_t* in, KeyChange& c) { c = {in[0], in[1] != 0}; }
  static int64_t Number(const uint8_t* in) { return in[0]; }  // the code is what is checked
};

template <typename T, size_t N>
struct Stored<std::array<T, N>> {
  static constexpr int kSize = static_cast<int>(N) * Stored<T>::kSize;
  static void Put(uint8_t* out, const std::array<T, N>& values) {
    for (size_t i = 0; i < N; ++i) Stored<T>::Put(out + i * Stored<T>::kSize, values[i]);
  }
  static void Get(const uint8_t* in, std::array<T, N>& values) {
    for (size_t i = 0; i < N; ++i) Stored<T>::Get(in + i * Stored<T>::kSize, values[i]);
  }
  static bool Within(const uint8_t* in, int64_t low, int64_t high) {
    for (size_t i = 0; i < N; ++i) {
      const int64_t v = Stored<T>::Number(in + i * Stored<T>::kSize);
      if (v < low || v > high) return false;
    }
    return true;
  }
};

template <typename T>
bool Within(const uint8_t* in, int64_t low, int64_t high) {
  if constexpr (requires { Stored<T>::Within(in, low, high); }) {
    return Stored<T>::Within(in, low, high);
  } else {
    const int64_t v = Stored<T>::Number(in);
    return v >= low && v <= high;
  }
}

// The type a field's place has, from the lambda that points at it.
template <typename Place>
using PlaceType = std::remove_cvref_t<std::remove_pointer_t<std::invoke_result_t<Place, Machine&>>>;

template <typename Place>
constexpr int PlaceSize(Place) {
  return Stored<PlaceType<Place>>::kSize;
}

// --- The fields ------------------------------------------------------------

// Any value the place can hold: its range is not checked.
constexpr int64_t kAnyLow = std::numeric_limits<int64_t>::min();
constexpr int64_t kAnyHigh = std::numeric_limits<int64_t>::max();

struct StateRow {
  SnapshotStateField field;
  // Values outside low..high (every element, for an array) make the file
  // refused: they are the ones that would index past a table or hold the
  // machine's time still.
  int64_t low;
  int64_t high;
  int placeSize;
  void (*put)(const Machine&, uint8_t*);
  void (*get)(Machine&, const uint8_t*);
  bool (*within)(const uint8_t*, int64_t, int64_t);
};

// One row per field: offset, length, the version that brought it, what it
// is, the values a machine can hold there, and its place in `m`.
#define KORVANE_STATE(offset, length, version, content, low, high, place)                      \
  StateRow {                                                                                   \
    {offset, length, version, content}, low, high,                                             \
        PlaceSize([](Machine& m) { return &(place); }),                                         \
        [](const Machine& m, uint8_t* out) { Stored<std::remove_cvref_t<decltype(place)>>::Put(out, place); }, \
        [](Machine& m, const uint8_t* in) { Stored<std::remove_cvref_t<decltype(place)>>::Get(in, place); },   \
        [](const uint8_t* in, int64_t l, int64_t h) {                                           \
          return Within<PlaceType<decltype([](Machine& m) { return &(place); })>>(in, l, h);   \
        }                                                                                      \
  }

// The scheduler's counters never pass their periods (the longest, the blink,
// is 500,000 cycles, longer than any frame: the EF9345's at 9,999 kHz is
// 199,660 cycles); the fraction of the EF9345's frame is in thousandths of
// a cycle (the 0..9 a version-1 file holds there, its frames left to skip
// before one was drawn, are harmless as a fraction); what a call ran past
// its request is one instruction with an interrupt's entry at most; a
// sample's fraction is in 22,050ths of a cycle.
constexpr int64_t kLongestAccumulator = 1'000'000;
constexpr int64_t kHighestRow = 1023;
constexpr int64_t kLongestFrame = 200'000;
constexpr int64_t kMostCycleDebt = 64;
constexpr int64_t kLastKeyCode = 63;
constexpr int64_t kMostEf9345Busy = int64_t{1} << 24;

// clang-format off
constexpr StateRow kStateRows[] = {
    //            offset length version content                               low        high     place
    KORVANE_STATE(  12,    2, 1, "6803 timer: free-running counter",        kAnyLow,   kAnyHigh, m.timer.counter),
    KORVANE_STATE(  14,    2, 1, "6803 timer: output compare",              kAnyLow,   kAnyHigh, m.timer.compare),
    KORVANE_STATE(  16,    1, 1, "6803 timer: control and status (TCSR)",   kAnyLow,   kAnyHigh, m.timer.tcsr),
    KORVANE_STATE(  17,    4, 1, "scheduler: cycles into the periodic interrupt", 0, kLongestAccumulator, m.scheduler.periodicAccumulator),
    KORVANE_STATE(  21,    4, 1, "scheduler: cycles into the blink period", 0, kLongestAccumulator, m.scheduler.blinkAccumulator),
    KORVANE_STATE(  25,    4, 1, "scheduler: cycles into the row",          0, kLongestAccumulator, m.scheduler.rowAccumulator),
    KORVANE_STATE(  29,    4, 1, "scheduler: row of the frame",             0,         kHighestRow, m.scheduler.row),
    KORVANE_STATE(  33,    4, 1, "scheduler: EF9345 frame's fraction of a cycle, in thousandths", 0, 999, m.scheduler.frameFraction),
    KORVANE_STATE(  37,    4, 1, "scheduler: blink phase",                  0,         1,        m.scheduler.blinkPhase),
    KORVANE_STATE(  41,    8, 1, "scheduler: rows finished (the keyboard's clock)",                kAnyLow,   kAnyHigh, m.scheduler.rowsFinished),
    KORVANE_STATE(  49,    1, 1, "speaker level",                           0,         1,        m.memory.soundLevel),
    KORVANE_STATE(  50,   16, 1, "key matrix: 16 rows, a 0 bit per key down",                         kAnyLow,   kAnyHigh, m.keys.rows),
    KORVANE_STATE(  66,  512, 1, "queued key changes: 256 x (code, pressed)", 0, kLastKeyCode, m.keys.waiting),
    KORVANE_STATE( 578,    4, 1, "queued key changes: oldest",              0, kMostWaitingKeyChanges - 1, m.keys.first),
    KORVANE_STATE( 582,    4, 1, "queued key changes: count",               0, kMostWaitingKeyChanges, m.keys.count),
    KORVANE_STATE( 586,    1, 1, "key change in force and not yet seen: any",                    kAnyLow,   kAnyHigh, m.keys.holding),
    KORVANE_STATE( 587,    1, 1, "key change held: a press",                kAnyLow,   kAnyHigh, m.keys.heldPress),
    KORVANE_STATE( 588,    1, 1, "key change held: code",                   0,    kLastKeyCode, m.keys.heldCode),
    KORVANE_STATE( 589,    1, 1, "key change held: scanned",                kAnyLow,   kAnyHigh, m.keys.heldScanned),
    KORVANE_STATE( 590,    8, 1, "key change held: since row",              kAnyLow,   kAnyHigh, m.keys.heldSince),
    KORVANE_STATE( 598,  512, 1, "per key, the row from which it may go up: 64 x 8",                kAnyLow,   kAnyHigh, m.keys.releaseDue),
    KORVANE_STATE(1110,    8, 1, "keys down once the queue is through, a bit per key",               kAnyLow,   kAnyHigh, m.keys.down),
    KORVANE_STATE(1118,    1, 1, "SHIFT held by position",                  kAnyLow,   kAnyHigh, m.keys.shiftHeld),
    KORVANE_STATE(1119,  256, 1, "per PC key, the machine key it typed by character: 256",      kAnyLow,   kAnyHigh, m.keys.typedCode),
    KORVANE_STATE(1375,    4, 1, "EF9345 busy count",                       kEf9345BusyFloor, kMostEf9345Busy, m.ef9345.busyCount),
    KORVANE_STATE(1379,    1, 1, "EF9345 alarm",                            kAnyLow,   kAnyHigh, m.ef9345.alarm),
    KORVANE_STATE(1380,    1, 1, "EF9345 main pointer at column 39",        kAnyLow,   kAnyHigh, m.ef9345.mainColumn39),
    KORVANE_STATE(1381,    1, 1, "EF9345 auxiliary pointer at column 39",   kAnyLow,   kAnyHigh, m.ef9345.auxiliaryColumn39),
    KORVANE_STATE(1382,    1, 1, "EF9345 display flag",                     kAnyLow,   kAnyHigh, m.ef9345.displayFlag),
    KORVANE_STATE(1383,   40, 1, "EF9345 doubling of the last row drawn",   kAnyLow,   kAnyHigh, m.ef9345.doubling),
    KORVANE_STATE(1423,   40, 1, "EF9345 doubling of the row above it",     kAnyLow,   kAnyHigh, m.ef9345.doublingAbove),
    KORVANE_STATE(1463,    1, 1, "6803 IRQ1 line raised, not yet taken",    kAnyLow,   kAnyHigh, m.cpu.irq1Pending),
    KORVANE_STATE(1464,    1, 1, "6803 running (0), waiting after WAI (1), locked up (2)", 0, 2, m.cpu.halt),
    KORVANE_STATE(1465,    4, 2, "scheduler: cycles of the frame in progress", 1, kLongestFrame, m.scheduler.frameCycles),
    KORVANE_STATE(1469,    4, 2, "scheduler: cycles of the row in progress", 0, kLongestFrame, m.scheduler.cyclesPerRow),
    KORVANE_STATE(1473,    1, 2, "scheduler: the frame in progress is drawn", kAnyLow, kAnyHigh, m.scheduler.frameDrawn),
    KORVANE_STATE(1474,    4, 2, "scheduler: cycles run past the last request", 0, kMostCycleDebt, m.scheduler.cycleDebt),
    KORVANE_STATE(1478,    4, 2, "scheduler: sample's fraction of a cycle, in 22,050ths", 0, kAudioSampleRate - 1, m.scheduler.sampleFraction),
};
// clang-format on

#undef KORVANE_STATE

void PutLittleEndian32(uint8_t* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t LittleEndian32(const uint8_t* in) {
  return uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 | uint32_t{in[3]} << 24;
}

constexpr int NewestVersion() {
  int version = 0;
  for (const StateRow& row : kStateRows) version = std::max(version, row.field.version);
  return version;
}

// The fields lie one after the other from the end of the header, each as
// long as its place, and a version only adds to the end.
constexpr bool RowsAreSound() {
  int next = kSnapshotStateHeaderSize;
  int version = 1;
  for (const StateRow& row : kStateRows) {
    if (row.field.offset != next || row.field.length != row.placeSize || row.field.version < version) return false;
    next += row.field.length;
    version = row.field.version;
  }
  return true;
}
static_assert(RowsAreSound(), "state fields must follow one another, as long as their places, newer versions last");

}  // namespace

const std::vector<SnapshotStateField>& SnapshotStateFields() {
  static const std::vector<SnapshotStateField> fields = [] {
    std::vector<SnapshotStateField> list;
    for (const StateRow& row : kStateRows) list.push_back(row.field);
    return list;
  }();
  return fields;
}

int SnapshotStateVersion() { return NewestVersion(); }

int SnapshotStateLength(int version) {
  if (version < 1 || version > NewestVersion()) return 0;
  int length = 0;
  for (const StateRow& row : kStateRows)
    if (row.field.version <= version) length += row.field.length;
  return length;
}

int SnapshotStateSize() { return kSnapshotStateHeaderSize + SnapshotStateLength(NewestVersion()); }

std::vector<uint8_t> SaveSnapshotState(const Machine& m) {
  const int version = NewestVersion();
  std::vector<uint8_t> section(static_cast<size_t>(kSnapshotStateHeaderSize + SnapshotStateLength(version)), 0);
  std::memcpy(section.data(), kSnapshotStateTag, sizeof kSnapshotStateTag);
  PutLittleEndian32(section.data() + 4, static_cast<uint32_t>(version));
  PutLittleEndian32(section.data() + 8, static_cast<uint32_t>(SnapshotStateLength(version)));
  for (const StateRow& row : kStateRows) row.put(m, section.data() + row.field.offset);
  return section;
}

StateSection CheckSnapshotState(const uint8_t* bytes, size_t size, int* version) {
  // Bytes after the tape that are no section are ignored, as they always were.
  if (size < sizeof kSnapshotStateTag || std::memcmp(bytes, kSnapshotStateTag, sizeof kSnapshotStateTag) != 0)
    return StateSection::kAbsent;
  if (size < static_cast<size_t>(kSnapshotStateHeaderSize)) return StateSection::kDamaged;
  const uint32_t stored = LittleEndian32(bytes + 4);
  if (version) *version = static_cast<int>(std::min<uint32_t>(stored, std::numeric_limits<int>::max()));
  if (stored == 0) return StateSection::kDamaged;
  if (stored > static_cast<uint32_t>(NewestVersion())) return StateSection::kNewer;
  const int length = SnapshotStateLength(static_cast<int>(stored));
  // What follows the section is ignored, as what followed the tape was.
  if (LittleEndian32(bytes + 8) != static_cast<uint32_t>(length) ||
      size < static_cast<size_t>(kSnapshotStateHeaderSize + length))
    return StateSection::kDamaged;
  for (const StateRow& row : kStateRows) {
    if (row.field.version > static_cast<int>(stored)) break;
    if (row.low == kAnyLow && row.high == kAnyHigh) continue;
    if (!row.within(bytes + row.field.offset, row.low, row.high)) return StateSection::kDamaged;
  }
  return StateSection::kReadable;
}

void LoadSnapshotState(Machine& m, const uint8_t* bytes, size_t size) {
  if (CheckSnapshotState(bytes, size) != StateSection::kReadable) return;
  const int version = static_cast<int>(LittleEndian32(bytes + 4));
  for (const StateRow& row : kStateRows) {
    if (row.field.version > version) break;
    row.get(m, bytes + row.field.offset);
  }
}

}  // namespace korvane

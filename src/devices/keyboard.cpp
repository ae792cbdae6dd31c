#include "devices/keyboard.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/host_file.h"
#include "core/machine.h"
#include "core/warnings.h"
#include "devices/keyboard_simulation.h"

namespace korvane {

namespace {

struct DefaultKey {
  int index;  // PC key index
  int code;   // machine key code
};

// Laid out by PC key, in the order of the US keyboard rows; the machine keys
// follow positions, so the Alice legends differ on a few of them.
constexpr DefaultKey kDefaultKeys[] = {
    {0x02, 33}, {0x03, 34}, {0x04, 35}, {0x05, 36}, {0x06, 37},  // 1..5
    {0x07, 38}, {0x08, 39}, {0x09, 40}, {0x0A, 41},              // 6..9
    {0x0B, 32},  // 0
    {0x0C, 42},  // -          :
    {0x0D, 45},  // =          -
    {0x0E, 51},  // Backspace  left arrow, the machine's delete
    {0x10, 17},  // Q          Q / A
    {0x11, 23},  // W          W / Z
    {0x12, 5},   // E
    {0x13, 18},  // R
    {0x14, 20},  // T
    {0x15, 25},  // Y
    {0x16, 21},  // U
    {0x17, 9},   // I
    {0x18, 15},  // O
    {0x19, 16},  // P
    {0x1B, 0},   // ]          @
    {0x1C, 30},  // Enter      ENTER
    {0x1D, 48},  // left Ctrl  CONTROL
    {0x1E, 1},   // A          A / Q
    {0x1F, 19},  // S
    {0x20, 4},   // D
    {0x21, 6},   // F
    {0x22, 7},   // G
    {0x23, 8},   // H
    {0x24, 10},  // J
    {0x25, 11},  // K
    {0x26, 12},  // L
    {0x27, 43},  // ;          ; / M
    {0x2A, 55},  // left Shift SHIFT (right Shift folds onto it)
    {0x2C, 26},  // Z          Z / W
    {0x2D, 24},  // X
    {0x2E, 3},   // C
    {0x2F, 22},  // V
    {0x30, 2},   // B
    {0x31, 14},  // N
    {0x32, 13},  // M          M / '/'
    {0x33, 44},  // ,
    {0x34, 46},  // .
    {0x35, 47},  // /          / / ;
    {0x39, 31},  // Space
    {0x4C, 64},  // keypad 5   stick 0 up
    {0x50, 65},  // keypad 2   stick 0 down
    {0x4F, 66},  // keypad 1   stick 0 left
    {0x51, 67},  // keypad 3   stick 0 right
    {0x9C, 68},  // keypad Enter stick 0 fire
    {0xB5, 80},  // keypad /   stick 1 up
    {0x48, 81},  // keypad 8   stick 1 down
    {0x47, 82},  // keypad 7   stick 1 left
    {0x49, 83},  // keypad 9   stick 1 right
    {0x4E, 84},  // keypad +   stick 1 fire
    {0xC8, 54},  // Up arrow
    {0xCB, 51},  // Left arrow
    {0xCD, 53},  // Right arrow
    {0xD0, 52},  // Down arrow
    {0xCF, 50},  // End        BREAK
};

// Legends of the 64 keyboard positions (rows 0..7), QWERTY then AZERTY;
// nullptr where the matrix has no key.
constexpr const char* kMc10Legends[64] = {
    "@", "A", "B", "C", "D", "E", "F", "G",
    "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W",
    "X", "Y", "Z", nullptr, nullptr, nullptr, "Ent", " ",
    "0", "1", "2", "3", "4", "5", "6", "7",
    "8", "9", ":", ";", ",", "-", ".", "/",
    "Ctrl", nullptr, "Brk", "<", "v", ">", "^", "Shift",
};

constexpr const char* kAliceLegends[64] = {
    "@", "Q", "B", "C", "D", "E", "F", "G",
    "H", "I", "J", "K", "L", "/", "N", "O",
    "P", "A", "R", "S", "T", "U", "V", "Z",
    "X", "Y", "W", nullptr, nullptr, nullptr, "Ent", " ",
    "0", "1", "2", "3", "4", "5", "6", "7",
    "8", "9", ":", "M", ",", "-", ".", ";",
    "Ctrl", nullptr, "Brk", "<", "v", ">", "^", "Shift",
};

constexpr int kRightShiftScanCode = 0x36;
constexpr int kLeftShiftIndex = 0x2A;

// The characters the firmware's key routine gives for each keyboard key
// (codes 0..55), without and with SHIFT; 0 where a key gives none or not
// a printable one (ENTER, CONTROL, BREAK, the arrows but up's '^').
using namespace std::string_view_literals;

struct KeyCharacters {
  std::string_view plain;
  std::string_view shifted;
};

constexpr KeyCharacters kMc10Characters = {
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ\0\0\0\0 0123456789:;,-./\0\0\0\0\0\0^\0"sv,
    "@ABCDEFGHIJKLMNOPQRSTUVWXYZ\0\0\0\0 0!\"#$%&'()*+<=>?\0\0\0\0\0\0^\0"sv,
};

constexpr KeyCharacters kAliceCharacters = {
    "@QBCDEFGHIJKL/NOPARSTUVZXYW\0\0\0\0 0123456789:M,-.;\0\0\0\0\0\0^\0"sv,
    "@QBCDEFGHIJKL?NOPARSTUVZXYW\0\0\0\0 0!\"#$%&'()*M<=>+\0\0\0\0\0\0^\0"sv,
};

constexpr int kCharacterKeys = 56;
static_assert(kMc10Characters.plain.size() == kCharacterKeys && kMc10Characters.shifted.size() == kCharacterKeys &&
              kAliceCharacters.plain.size() == kCharacterKeys && kAliceCharacters.shifted.size() == kCharacterKeys);

struct KeyStroke {
  int code;
  bool shift;
};

// The key that types `character`, unshifted where both would: the firmware
// has no small letters, so a small letter types its capital.
std::optional<KeyStroke> StrokeFor(int baseModel, uint32_t character) {
  if (character >= 'a' && character <= 'z') character -= 'a' - 'A';
  if (character < 0x20 || character > 0x7E) return std::nullopt;
  const KeyCharacters& table = (baseModel & 3) == 0 ? kMc10Characters : kAliceCharacters;
  for (bool shift : {false, true}) {
    const std::string_view characters = shift ? table.shifted : table.plain;
    for (int code = 0; code < kCharacterKeys; ++code)
      if (static_cast<uint8_t>(characters[code]) == character) return KeyStroke{code, shift};
  }
  return std::nullopt;
}

constexpr int kKeyboardCodes = 64;

constexpr uint64_t KeyBit(int code) { return uint64_t{1} << code; }

void SetDown(KeyMatrix& k, int code, bool pressed) {
  if (pressed)
    k.down |= KeyBit(code);
  else
    k.down &= ~KeyBit(code);
}

void SetMatrixBit(KeyMatrix& k, int code, bool pressed) {
  // Bit 7 of a code is not part of the matrix position, so 255 (no key)
  // falls on row 15, bit 7, which no port reads.
  const int column = code & 7;
  const int row = (code >> 3) & 15;
  const auto mask = static_cast<uint8_t>(1u << column);
  if (pressed)
    k.rows[row] &= static_cast<uint8_t>(~mask);
  else
    k.rows[row] |= mask;
}

// A pressed key is held this long before its release, a frame of the
// machine's picture (50 Hz), counted in the scheduler's rows at the
// processor's frequency.
constexpr int kShortestHoldMilliseconds = 20;

uint64_t ShortestHoldRows(const Machine& m) {
  const int64_t cycles = int64_t{std::max(m.settings.frequencyKhz, 1)} * kShortestHoldMilliseconds;
  const int64_t row = AverageRowCycles(m);
  return static_cast<uint64_t>((cycles + row - 1) / row);
}

void BringIntoForce(Machine& m, KeyChange change) {
  KeyMatrix& k = m.keys;
  SetMatrixBit(k, change.code, change.pressed);
  k.holding = true;
  k.heldPress = change.pressed;
  k.heldCode = change.code;
  k.heldScanned = false;
  k.heldSince = m.scheduler.rowsFinished;
  // The rows of the hold end after the row the press came in, whatever
  // part of that row was left.
  if (change.pressed) k.releaseDue[change.code] = m.scheduler.rowsFinished + ShortestHoldRows(m) + 1;
}

KeyChange TakeOldest(KeyMatrix& k) {
  const KeyChange change = k.waiting[k.first];
  k.first = (k.first + 1) % kMostWaitingKeyChanges;
  --k.count;
  return change;
}

// The change last in force has been read by the program, in a row after
// the one it came in.
bool LastChangeSeen(const Machine& m) {
  const KeyMatrix& k = m.keys;
  return !k.holding || (k.heldScanned && m.scheduler.rowsFinished > k.heldSince);
}

bool ReleaseDue(const Machine& m, int code) { return m.scheduler.rowsFinished >= m.keys.releaseDue[code]; }

// `change` may come into force now: the one before it was seen, and a
// release only once its press has been held long enough. A release may
// also follow a release at once: the order of releases types nothing.
bool MayComeIntoForce(const Machine& m, KeyChange change) {
  const KeyMatrix& k = m.keys;
  if (!change.pressed && !ReleaseDue(m, change.code)) return false;
  return LastChangeSeen(m) || (!change.pressed && !k.heldPress);
}

}  // namespace

void NoteKeyboardScan(Machine& m, uint8_t strobe, uint8_t rows) {
  KeyMatrix& k = m.keys;
  for (;;) {
    const bool columnSelected = !(strobe & (1u << (k.heldCode & 7)));
    if (columnSelected && (rows & (1u << (k.heldCode >> 3)))) k.heldScanned = true;
    if (k.count == 0) {
      if (LastChangeSeen(m)) k.holding = false;
      return;
    }
    if (!MayComeIntoForce(m, k.waiting[k.first])) return;
    BringIntoForce(m, TakeOldest(k));
  }
}

void QueueMachineKey(Machine& m, int code, bool pressed) {
  if (code < 0 || code >= kKeyboardCodes) {
    SetMachineKey(m, code, pressed);
    return;
  }
  KeyMatrix& k = m.keys;
  // A second PC key on a machine key already down, or an auto-repeat,
  // changes nothing.
  if (((k.down & KeyBit(code)) != 0) == pressed) return;
  SetDown(k, code, pressed);
  const KeyChange change{static_cast<uint8_t>(code), pressed};
  if (k.count == 0 && MayComeIntoForce(m, change)) {
    BringIntoForce(m, change);
    return;
  }
  // A machine that stopped scanning its keyboard holds a long line: past
  // its length, the oldest change comes into force unseen.
  if (k.count == kMostWaitingKeyChanges) BringIntoForce(m, TakeOldest(k));
  k.waiting[(k.first + k.count) % kMostWaitingKeyChanges] = change;
  ++k.count;
  k.holding = true;
}

const KeyMap& DefaultKeyMap() {
  static const KeyMap map = [] {
    KeyMap k;
    k.fill(kNoKey);
    for (const DefaultKey& key : kDefaultKeys) k[key.index] = key.code;
    return k;
  }();
  return map;
}

void ReleaseAllKeys(KeyMatrix& matrix) { matrix = KeyMatrix{}; }

int PcKeyIndex(int scanWord) {
  int scanCode = scanWord & 0xFF;
  if (scanCode == kRightShiftScanCode) return kLeftShiftIndex;
  return (scanCode & 0x7F) | ((scanWord & 0x100) ? 0x80 : 0);
}

void SetMachineKey(Machine& m, int code, bool pressed) {
  SetMatrixBit(m.keys, code, pressed);
  // The key's state after the waiting changes is now this one, and it may
  // go up at any time.
  if (code >= 0 && code < kKeyboardCodes) {
    m.keys.releaseDue[code] = 0;
    SetDown(m.keys, code, pressed);
  }
}

void KeyEvent(Machine& m, int scanWord, bool pressed) {
  const int code = m.keyMap[PcKeyIndex(scanWord)];
  if (code == kShiftKey) m.keys.shiftHeld = pressed;
  QueueMachineKey(m, code, pressed);
}

bool KeyEventByCharacter(Machine& m, int scanWord, uint32_t character, bool pressed) {
  KeyMatrix& k = m.keys;
  const int index = PcKeyIndex(scanWord);
  if (!pressed) {
    // The key comes up as the key it went down as, whatever its text says now.
    const int code = k.typedCode[index];
    if (code == kNoKey) return false;
    k.typedCode[index] = kNoKey;
    QueueMachineKey(m, code, false);
    // A quick typist's next key may be down already: the SHIFT it typed
    // with stays until it comes up too.
    const bool othersDown = std::any_of(k.typedCode.begin(), k.typedCode.end(),
                                        [](uint8_t typed) { return typed != kNoKey; });
    if (!othersDown) QueueMachineKey(m, kShiftKey, k.shiftHeld);
    return true;
  }
  if (k.typedCode[index] != kNoKey) return true;  // an auto-repeat
  const std::optional<KeyStroke> stroke = StrokeFor(BaseModelOf(m.memory.machineType), character);
  if (!stroke) return false;
  k.typedCode[index] = static_cast<uint8_t>(stroke->code);
  QueueMachineKey(m, kShiftKey, stroke->shift);
  QueueMachineKey(m, stroke->code, true);
  return true;
}

namespace {

constexpr size_t kKeyMapFileSize = 256;

// Only a regular file is a key map: a folder of that name opens on Linux
// and reads as nothing, which would turn every key off, and a device never
// ends. Either keeps the defaults, like a missing file.
bool IsKeyMapFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// A map of another size is still taken, but its owner hears of it: a short
// one leaves the keys past its end dead.
void WarnAboutKeyMapSize(Machine& m) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(m.keyMapPath, error);
  if (error || size == kKeyMapFileSize) return;
  PostWarningAbout(m, kMessageKeyMapSize, m.keyMapPath, static_cast<int64_t>(size));
}

}  // namespace

void LoadKeyMap(Machine& m) {
  m.keyMap = DefaultKeyMap();
  std::optional<std::vector<uint8_t>> bytes;
  RemoveStaleTemporaries(m.keyMapPath);
  if (IsKeyMapFile(m.keyMapPath)) bytes = ReadHostFile(m.keyMapPath, kKeyMapFileSize);
  if (bytes) {
    // A short file means "no key" for every entry it does not reach.
    for (size_t i = 0; i < m.keyMap.size(); ++i) m.keyMap[i] = i < bytes->size() ? (*bytes)[i] : kNoKey;
    WarnAboutKeyMapSize(m);
  }
  StopKeyboardSimulation(m);
}

const char* MachineKeyLegend(int baseModel, int code) {
  if (code < 0 || code >= 64) return nullptr;
  return (baseModel & 3) == 0 ? kMc10Legends[code] : kAliceLegends[code];
}

char MachineKeyCharacter(int baseModel, int code, bool shifted) {
  if (code < 0 || code >= kCharacterKeys) return 0;
  const KeyCharacters& table = (baseModel & 3) == 0 ? kMc10Characters : kAliceCharacters;
  return (shifted ? table.shifted : table.plain)[code];
}

}  // namespace korvane

// The keyboard matrix the ROM scans, and the map from PC keys to it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace korvane {

struct Machine;

constexpr int kNoKey = 255;

// A change of one keyboard key (rows 0..7), waiting to come into force.
struct KeyChange {
  uint8_t code;  // row * 8 + column
  bool pressed;
  bool operator==(const KeyChange&) const = default;
};

// A few seconds of a text typed by automation.
constexpr int kMostWaitingKeyChanges = 256;

// Active low: a bit is 0 while its key is down. Rows 0..6 keyboard, 8 and 10
// joysticks, 15 the sink of unmapped PC keys.
//
// The machine only sees a key when its program scans the keyboard, a few
// times a frame at best: a key pressed and released in between (a tap sent
// by automation or a remote desktop) would never be seen. So a keyboard key
// change stays in force until the program has read the key's column since
// it came, and a pressed key stays down for a frame of the picture (20 ms
// of emulated time); the changes that follow wait their turn, so presses
// also reach the program in the order they came. A release may follow a
// release at once: the order of releases types nothing.
struct KeyMatrix {
  std::array<uint8_t, 16> rows{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  // Oldest first, in a ring: waiting[(first + i) % size] for i < count.
  std::array<KeyChange, kMostWaitingKeyChanges> waiting{};
  int first = 0;
  int count = 0;
  // Changes wait, or the one last in force has not been seen yet: the
  // keyboard's reads note the scans while this is set (and cost one test
  // otherwise).
  bool holding = false;
  bool heldPress = false;
  uint8_t heldCode = 0;
  bool heldScanned = false;
  uint64_t heldSince = 0;  // SchedulerState::rowsFinished when it came
  // By code: the rowsFinished from which a pressed key may go up.
  std::array<uint64_t, 64> releaseDue{};
  // Keyboard keys down once every waiting change is in force, bit per code.
  uint64_t down = 0;
  // A PC key on SHIFT by position is down: typing by character gives SHIFT
  // back to it after each character.
  bool shiftHeld = false;
  // By PC key index: the machine key it types by character (KeyEventByCharacter), or kNoKey.
  std::array<uint8_t, 256> typedCode = [] {
    std::array<uint8_t, 256> codes{};
    codes.fill(kNoKey);
    return codes;
  }();

  bool operator==(const KeyMatrix&) const = default;
};

// What the keyboard port reads with `strobe` on port 1: bit n set when
// row n sees no key in the strobed columns (a 0 strobe bit selects a
// column). All eight rows at once, one byte lane each, since programs
// waiting for a key read it in a tight loop.
inline uint8_t IdleRows(const KeyMatrix& matrix, uint8_t strobe) {
  constexpr uint64_t kLanes = 0x0101010101010101;
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7F;
  uint64_t rows;  // row n in lane n, as one load
  std::memcpy(&rows, matrix.rows.data(), sizeof rows);
  if constexpr (std::endian::native == std::endian::big) rows = __builtin_bswap64(rows);
  // A lane of `pressed` is non-zero where the row sees a key under the strobe.
  const uint64_t pressed = ~(rows | (strobe * kLanes));
  // Top bit of each lane set when the lane is zero (no carry crosses lanes).
  const uint64_t idle = ~(((pressed & kLow7) + kLow7) | pressed) & ~kLow7;
  // Gathers the eight top bits into the top byte, lane n to bit n.
  return static_cast<uint8_t>(((idle >> 7) * 0x0102040810204080) >> 56);
}

constexpr int kShiftKey = 55;  // SHIFT, row 6 column 7, on every model

// Notes a read of the keyboard (the port at 0xBFFF sees rows 0..7, port 2
// row 6 only; `rows` has a bit per row seen) with `strobe` on port 1, and
// brings the next waiting key changes into force once the one held has
// been seen for long enough.
void NoteKeyboardScan(Machine& m, uint8_t strobe, uint8_t rows);

inline uint8_t ScanKeyboardPort(Machine& m, KeyMatrix& keys, uint8_t strobe) {
  if (keys.holding) [[unlikely]]
    NoteKeyboardScan(m, strobe, 0xFF);
  return IdleRows(keys, strobe);
}

// PC key index -> machine key code (row * 8 + column), kNoKey for none.
using KeyMap = std::array<int, 256>;

const KeyMap& DefaultKeyMap();

// Every key up, and no change waiting.
void ReleaseAllKeys(KeyMatrix& matrix);

// Index from a set-1 scan word (bits 0..7 scan code, bit 8 extended flag);
// right Shift acts as left Shift.
int PcKeyIndex(int scanWord);

// A PC key by position: the key map's machine key. A keyboard key's change
// comes into force at once, or after the changes before it (see KeyMatrix);
// a joystick's at once.
void KeyEvent(Machine& m, int scanWord, bool pressed);

// Typing by character: the PC key's character (its text, one code point),
// typed with the machine key, and SHIFT as needed, that gives it on this
// machine. Returns false, changing nothing, when the machine has no key for
// it, or for the release of a key that did not go down by character: the
// caller then takes the key by position.
bool KeyEventByCharacter(Machine& m, int scanWord, uint32_t character, bool pressed);

// Presses or releases one machine key through the same order (see KeyMatrix).
void QueueMachineKey(Machine& m, int code, bool pressed);

// Presses or releases one machine key directly (code = row * 8 + column).
void SetMachineKey(Machine& m, int code, bool pressed);

// Defaults, then korvane.key (Machine::keyMapPath) over them; ends any
// keyboard simulation.
void LoadKeyMap(Machine& m);

// The legend printed on a machine key (codes 0..63): the MC-10's QWERTY when
// baseModel is 0, the Alice's AZERTY otherwise. nullptr for a position that
// carries no key.
const char* MachineKeyLegend(int baseModel, int code);

// The character the firmware's key routine gives for keyboard key `code`,
// with or without SHIFT; 0 for none (ENTER, CONTROL, BREAK, the arrows).
char MachineKeyCharacter(int baseModel, int code, bool shifted);

}  // namespace korvane

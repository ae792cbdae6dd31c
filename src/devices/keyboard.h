// The keyboard matrix the ROM scans, and the map from PC keys to it.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace korvane {

struct Machine;

// Active low: a bit is 0 while its key is down. Rows 0..6 keyboard, 8 and 10
// joysticks, 15 the sink of unmapped PC keys.
struct KeyMatrix {
  std::array<uint8_t, 16> rows{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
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

constexpr int kNoKey = 255;

// PC key index -> machine key code (row * 8 + column), kNoKey for none.
using KeyMap = std::array<int, 256>;

const KeyMap& DefaultKeyMap();

void ReleaseAllKeys(KeyMatrix& matrix);

// Index from a set-1 scan word (bits 0..7 scan code, bit 8 extended flag);
// right Shift acts as left Shift.
int PcKeyIndex(int scanWord);

void KeyEvent(Machine& m, int scanWord, bool pressed);

// Presses or releases one machine key directly (code = row * 8 + column).
void SetMachineKey(Machine& m, int code, bool pressed);

// Defaults, then korvane.key (Machine::keyMapPath) over them; ends any
// keyboard simulation.
void LoadKeyMap(Machine& m);

// The legend printed on a machine key (codes 0..63): the MC-10's QWERTY when
// baseModel is 0, the Alice's AZERTY otherwise. nullptr for a position that
// carries no key.
const char* MachineKeyLegend(int baseModel, int code);

}  // namespace korvane

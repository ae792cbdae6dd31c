// The keyboard matrix the ROM scans, and the map from PC keys to it.
#pragma once

#include <array>
#include <cstdint>

namespace korvane {

struct Machine;

// Active low: a bit is 0 while its key is down. Rows 0..6 keyboard, 8 and 10
// joysticks, 15 the sink of unmapped PC keys.
struct KeyMatrix {
  std::array<uint8_t, 16> rows{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
};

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

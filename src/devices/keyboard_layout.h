// The keyboard both machines share, as their pictures show it: one key
// matrix and one arrangement of four rows of keys and a space bar, with the
// arrows in a diamond at the right end. Places and widths count in quarters
// of a key's pitch; the widest row is 14 keys (56 quarters).
#pragma once

#include <span>

namespace korvane {

struct KeySlot {
  int row;
  int x;      // quarter keys from the row's left end
  int width;  // quarter keys
  int code;   // machine key code, row * 8 + column of the matrix
};

constexpr int kSpaceBarCode = 31;

std::span<const KeySlot> KeyboardLayout();
// nullptr for a code the keyboard does not show (the joysticks' codes).
const KeySlot* FindKeySlot(int code);

// Keys whose legend is a word or a picture rather than a printed character
// (MachineKeyLegend gives the others).
enum class KeyArrow { kNone, kLeft, kDown, kRight, kUp };

struct SpecialKey {
  int code;
  const char* legend;
  KeyArrow arrow;
  bool tinted;  // drawn in the machine's second key colour
};

const SpecialKey* FindSpecialKey(int code);

}  // namespace korvane

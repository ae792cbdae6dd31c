#include "devices/keyboard_layout.h"

namespace korvane {
namespace {

// clang-format off
constexpr KeySlot kLayout[] = {
    // 1 2 3 4 5 6 7 8 9 0 : - and the up arrow, half a key in
    {0, 2, 4, 33}, {0, 6, 4, 34}, {0, 10, 4, 35}, {0, 14, 4, 36}, {0, 18, 4, 37},
    {0, 22, 4, 38}, {0, 26, 4, 39}, {0, 30, 4, 40}, {0, 34, 4, 41}, {0, 38, 4, 32},
    {0, 42, 4, 42}, {0, 46, 4, 45}, {0, 50, 4, 54},
    // BREAK, ten letters, @, left and right arrows
    {1, 0, 4, 50}, {1, 4, 4, 17}, {1, 8, 4, 23}, {1, 12, 4, 5}, {1, 16, 4, 18},
    {1, 20, 4, 20}, {1, 24, 4, 25}, {1, 28, 4, 21}, {1, 32, 4, 9}, {1, 36, 4, 15},
    {1, 40, 4, 16}, {1, 44, 4, 0}, {1, 48, 4, 51}, {1, 52, 4, 53},
    // CONTROL, ten letters and symbols, ENTER, down arrow
    {2, 0, 5, 48}, {2, 5, 4, 1}, {2, 9, 4, 19}, {2, 13, 4, 4}, {2, 17, 4, 6},
    {2, 21, 4, 7}, {2, 25, 4, 8}, {2, 29, 4, 10}, {2, 33, 4, 11}, {2, 37, 4, 12},
    {2, 41, 4, 43}, {2, 45, 5, 30}, {2, 50, 4, 52},
    // SHIFT and ten letters and symbols
    {3, 0, 7, 55}, {3, 7, 4, 26}, {3, 11, 4, 24}, {3, 15, 4, 3}, {3, 19, 4, 22},
    {3, 23, 4, 2}, {3, 27, 4, 14}, {3, 31, 4, 13}, {3, 35, 4, 44}, {3, 39, 4, 46},
    {3, 43, 4, 47},
    // the space bar, under the letters
    {4, 10, 26, 31},
};
// clang-format on

constexpr SpecialKey kSpecialKeys[] = {
    {30, "ENTER", KeyArrow::kNone, true}, {kSpaceBarCode, "", KeyArrow::kNone, false},
    {48, "CTRL", KeyArrow::kNone, true},  {50, "BREAK", KeyArrow::kNone, true},
    {51, "", KeyArrow::kLeft, true},      {52, "", KeyArrow::kDown, true},
    {53, "", KeyArrow::kRight, true},     {54, "", KeyArrow::kUp, true},
    {55, "SHIFT", KeyArrow::kNone, true},
};

}  // namespace

std::span<const KeySlot> KeyboardLayout() { return kLayout; }

const KeySlot* FindKeySlot(int code) {
  for (const KeySlot& slot : kLayout)
    if (slot.code == code) return &slot;
  return nullptr;
}

const SpecialKey* FindSpecialKey(int code) {
  for (const SpecialKey& key : kSpecialKeys)
    if (key.code == code) return &key;
  return nullptr;
}

}  // namespace korvane

// What the keyboard customisation window knows without being a window: where
// the machine keys sit on it, how a PC key is named and shown, and how one
// key press moves an assignment in the key map.
#pragma once

#include <functional>
#include <optional>
#include <span>

#include "devices/keyboard.h"
#include "ui/pc_keys.h"

namespace korvane::ui {

// The machine's keyboard as the window draws it, row by row, by code.
std::span<const std::span<const int>> KeyboardRows();

// The keys that are wider than a letter key, in letter widths.
int KeyWidth(int code);

// The two joysticks' buttons: up, down, left, right, fire.
constexpr int kStickKeyCount = 5;
constexpr int kStickCodes[2][kStickKeyCount] = {{64, 65, 66, 67, 68}, {80, 81, 82, 83, 84}};

// The PC key index a key press fills: the scan word's index, except that
// right Shift keeps its own place here (the machine's keyboard folds it onto
// left Shift when it reads the map, so such an assignment drives nothing).
int PressedPcKeyIndex(int scanWord);

// The PC key shown for a machine key: its scan word (bit 8 the extended
// flag), 0 when no PC key drives it.
int ShownScanWord(const KeyMap& map, int code);

// One key press in the window: PC key `pressed` takes the selected machine
// key away from where it was, or is freed when no key is selected. When the
// PC key drives another machine key, `takeOver(thatCode)` decides: true lets
// the press win, false puts the selected key back where it was.
void AssignPcKey(KeyMap& map, std::optional<int> selected, int pressed, const std::function<bool(int)>& takeOver);

}  // namespace korvane::ui

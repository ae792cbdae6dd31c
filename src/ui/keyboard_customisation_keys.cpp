#include "ui/keyboard_customisation_keys.h"

#include <algorithm>
#include <array>

#include "ui/scan_codes.h"

namespace korvane::ui {

namespace {

// The machine keyboard's five rows, as printed on the Alice: digits, then
// the rows that start with BREAK, CONTROL and SHIFT, then the space bar.
// The MC-10 has the same matrix under a few other legends.
constexpr int kDigitRow[] = {33, 34, 35, 36, 37, 38, 39, 40, 41, 32, 42, 45, 54};
constexpr int kBreakRow[] = {50, 17, 23, 5, 18, 20, 25, 21, 9, 15, 16, 0, 51, 53};
constexpr int kControlRow[] = {48, 1, 19, 4, 6, 7, 8, 10, 11, 12, 43, 30, 52};
constexpr int kShiftRow[] = {55, 26, 24, 3, 22, 2, 14, 13, 44, 46, 47};
constexpr int kSpaceRow[] = {31};

constexpr std::span<const int> kRows[] = {kDigitRow, kBreakRow, kControlRow, kShiftRow, kSpaceRow};

constexpr int kSpaceBarCode = 31;
constexpr int kRightShiftScanCode = 0x36;

// Every code that carries a key appears once: 0-26, 30-48, 50-55.
constexpr bool EveryKeyOnce() {
  std::array<int, 64> seen{};
  for (std::span<const int> row : kRows)
    for (int code : row) ++seen[code];
  for (int code = 0; code < 56; ++code) {
    const bool carriesKey = code <= 26 || (code >= 30 && code <= 48) || code >= 50;
    if (seen[code] != (carriesKey ? 1 : 0)) return false;
  }
  return true;
}
static_assert(EveryKeyOnce(), "the rows hold each machine key exactly once");


}  // namespace

std::span<const std::span<const int>> KeyboardRows() { return kRows; }

int KeyWidth(int code) {
  switch (code) {
    case kSpaceBarCode:
      return 8;
    case 48:  // CONTROL
    case 55:  // SHIFT
      return 2;
    default:
      return 1;
  }
}

int PressedPcKeyIndex(int scanWord) {
  if (scanWord == kRightShiftScanCode) return kRightShiftScanCode;
  return PcKeyIndex(scanWord);
}

int ShownScanWord(const KeyMap& map, int code) {
  const std::optional<int> index = FirstPcKeyOf(map, code);
  if (!index) return 0;
  const int word = ScanWordOfPcKeyIndex(*index);
  // Extended scan code 0 is no key a keyboard sends.
  return word == kExtendedKeyFlag ? 0 : word;
}

void AssignPcKey(KeyMap& map, std::optional<int> selected, int pressed, const std::function<bool(int)>& takeOver) {
  std::optional<int> previous;
  if (selected) {
    previous = FirstPcKeyOf(map, *selected);
    if (previous) map[*previous] = kNoKey;
  }
  std::optional<int> target = pressed;
  const int current = map[pressed];
  if (current != kNoKey && !takeOver(current)) target = previous;
  if (target) map[*target] = selected.value_or(kNoKey);
}

}  // namespace korvane::ui

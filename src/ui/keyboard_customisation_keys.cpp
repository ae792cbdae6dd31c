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
constexpr int kExtendedIndexBit = 0x80;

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

struct KeyName {
  int scanWord;
  const char* name;
};

// Named after the legends of a US PC keyboard. Keys of other keyboards
// (Japanese, Korean, media keys) go unnamed.
constexpr KeyName kKeyNames[] = {
    {0x01, "Esc"},          {0x02, "1"},           {0x03, "2"},           {0x04, "3"},
    {0x05, "4"},            {0x06, "5"},           {0x07, "6"},           {0x08, "7"},
    {0x09, "8"},            {0x0A, "9"},           {0x0B, "0"},           {0x0C, "-"},
    {0x0D, "="},            {0x0E, "Backspace"},   {0x0F, "Tab"},         {0x10, "Q"},
    {0x11, "W"},            {0x12, "E"},           {0x13, "R"},           {0x14, "T"},
    {0x15, "Y"},            {0x16, "U"},           {0x17, "I"},           {0x18, "O"},
    {0x19, "P"},            {0x1A, "["},           {0x1B, "]"},           {0x1C, "Enter"},
    {0x1D, "Ctrl"},         {0x1E, "A"},           {0x1F, "S"},           {0x20, "D"},
    {0x21, "F"},            {0x22, "G"},           {0x23, "H"},           {0x24, "J"},
    {0x25, "K"},            {0x26, "L"},           {0x27, ";"},           {0x28, "'"},
    {0x29, "`"},            {0x2A, "Shift"},       {0x2B, "\\"},          {0x2C, "Z"},
    {0x2D, "X"},            {0x2E, "C"},           {0x2F, "V"},           {0x30, "B"},
    {0x31, "N"},            {0x32, "M"},           {0x33, ","},           {0x34, "."},
    {0x35, "/"},            {0x36, "Right Shift"}, {0x37, "Keypad *"},    {0x38, "Alt"},
    {0x39, "Space"},        {0x3A, "Caps Lock"},   {0x3B, "F1"},          {0x3C, "F2"},
    {0x3D, "F3"},           {0x3E, "F4"},          {0x3F, "F5"},          {0x40, "F6"},
    {0x41, "F7"},           {0x42, "F8"},          {0x43, "F9"},          {0x44, "F10"},
    {0x45, "Pause"},        {0x46, "Scroll Lock"}, {0x47, "Keypad 7"},    {0x48, "Keypad 8"},
    {0x49, "Keypad 9"},     {0x4A, "Keypad -"},    {0x4B, "Keypad 4"},    {0x4C, "Keypad 5"},
    {0x4D, "Keypad 6"},     {0x4E, "Keypad +"},    {0x4F, "Keypad 1"},    {0x50, "Keypad 2"},
    {0x51, "Keypad 3"},     {0x52, "Keypad 0"},    {0x53, "Keypad ."},    {0x56, "102nd key"},
    {0x57, "F11"},          {0x58, "F12"},         {0x59, "Keypad ="},    {0x11C, "Keypad Enter"},
    {0x11D, "Right Ctrl"},  {0x135, "Keypad /"},   {0x137, "Print Screen"}, {0x138, "Right Alt"},
    {0x145, "Num Lock"},    {0x147, "Home"},       {0x148, "Up"},         {0x149, "Page Up"},
    {0x14B, "Left"},        {0x14D, "Right"},      {0x14F, "End"},        {0x150, "Down"},
    {0x151, "Page Down"},   {0x152, "Insert"},     {0x153, "Delete"},     {0x15B, "Left Windows"},
    {0x15C, "Right Windows"}, {0x15D, "Menu"},
};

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

std::optional<int> FirstPcKeyOf(const KeyMap& map, int code) {
  const auto found = std::find(map.begin(), map.end(), code);
  if (found == map.end()) return std::nullopt;
  return static_cast<int>(found - map.begin());
}

int ShownScanWord(const KeyMap& map, int code) {
  const std::optional<int> index = FirstPcKeyOf(map, code);
  if (!index) return 0;
  // Index bit 7 is the extended flag; shown as bit 8, where a scan word has it.
  const int word = *index >= kExtendedIndexBit ? (*index - kExtendedIndexBit) | kExtendedKeyFlag : *index;
  // Extended scan code 0 is no key a keyboard sends.
  return word == kExtendedKeyFlag ? 0 : word;
}

const char* PcKeyName(int scanWord) {
  for (const KeyName& key : kKeyNames)
    if (key.scanWord == scanWord) return key.name;
  return nullptr;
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

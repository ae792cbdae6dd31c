/*
 * Turns PC key numbers into English legends through one constant table, and searches a key map for
 * the PC key behind a machine key. Two numberings meet here: table rows are keyed by scan word,
 * while key maps and key caps use a PC key index. An index therefore has to be converted before
 * the lookup, which the short-name function does itself and callers of the long-name function must
 * do first. Nothing here changes after start-up, so calls may come in any order.
 */
#include "ui/pc_keys.h"

#include <algorithm>

#include "ui/scan_codes.h"

namespace korvane::ui {
namespace {

// One row of the table. A scan word should appear in one row only, since the search stops at the
// first match and a later duplicate would never be seen.
struct PcKey {
  int scanWord;
  const char* name;
  const char* shortName;  // null: the name is short enough
};

// clang-format off
constexpr PcKey kPcKeys[] = {
    {0x001, "Esc", nullptr},
    {0x002, "1", nullptr},
    {0x003, "2", nullptr},
    {0x004, "3", nullptr},
    {0x005, "4", nullptr},
    {0x006, "5", nullptr},
    {0x007, "6", nullptr},
    {0x008, "7", nullptr},
    {0x009, "8", nullptr},
    {0x00A, "9", nullptr},
    {0x00B, "0", nullptr},
    {0x00C, "-", nullptr},
    {0x00D, "=", nullptr},
    {0x00E, "Backspace", "Bksp"},
    {0x00F, "Tab", nullptr},
    {0x010, "Q", nullptr},
    {0x011, "W", nullptr},
    {0x012, "E", nullptr},
    {0x013, "R", nullptr},
    {0x014, "T", nullptr},
    {0x015, "Y", nullptr},
    {0x016, "U", nullptr},
    {0x017, "I", nullptr},
    {0x018, "O", nullptr},
    {0x019, "P", nullptr},
    {0x01A, "[", nullptr},
    {0x01B, "]", nullptr},
    {0x01C, "Enter", nullptr},
    {0x01D, "Ctrl", nullptr},
    {0x01E, "A", nullptr},
    {0x01F, "S", nullptr},
    {0x020, "D", nullptr},
    {0x021, "F", nullptr},
    {0x022, "G", nullptr},
    {0x023, "H", nullptr},
    {0x024, "J", nullptr},
    {0x025, "K", nullptr},
    {0x026, "L", nullptr},
    {0x027, ";", nullptr},
    {0x028, "'", nullptr},
    {0x029, "`", nullptr},
    {0x02A, "Shift", nullptr},
    {0x02B, "\\", nullptr},
    {0x02C, "Z", nullptr},
    {0x02D, "X", nullptr},
    {0x02E, "C", nullptr},
    {0x02F, "V", nullptr},
    {0x030, "B", nullptr},
    {0x031, "N", nullptr},
    {0x032, "M", nullptr},
    {0x033, ",", nullptr},
    {0x034, ".", nullptr},
    {0x035, "/", nullptr},
    {0x036, "Right Shift", nullptr},
    {0x037, "Keypad *", nullptr},
    {0x038, "Alt", nullptr},
    {0x039, "Space", nullptr},
    {0x03A, "Caps Lock", nullptr},
    {0x03B, "F1", nullptr},
    {0x03C, "F2", nullptr},
    {0x03D, "F3", nullptr},
    {0x03E, "F4", nullptr},
    {0x03F, "F5", nullptr},
    {0x040, "F6", nullptr},
    {0x041, "F7", nullptr},
    {0x042, "F8", nullptr},
    {0x043, "F9", nullptr},
    {0x044, "F10", nullptr},
    {0x045, "Pause", nullptr},
    {0x046, "Scroll Lock", nullptr},
    {0x047, "Keypad 7", "Kp7"},
    {0x048, "Keypad 8", "Kp8"},
    {0x049, "Keypad 9", "Kp9"},
    {0x04A, "Keypad -", nullptr},
    {0x04B, "Keypad 4", nullptr},
    {0x04C, "Keypad 5", "Kp5"},
    {0x04D, "Keypad 6", nullptr},
    {0x04E, "Keypad +", "Kp+"},
    {0x04F, "Keypad 1", "Kp1"},
    {0x050, "Keypad 2", "Kp2"},
    {0x051, "Keypad 3", "Kp3"},
    {0x052, "Keypad 0", nullptr},
    {0x053, "Keypad .", nullptr},
    {0x056, "102nd key", nullptr},
    {0x057, "F11", nullptr},
    {0x058, "F12", nullptr},
    {0x059, "Keypad =", nullptr},
    {0x11C, "Keypad Enter", "KpEnt"},
    {0x11D, "Right Ctrl", nullptr},
    {0x135, "Keypad /", "Kp/"},
    {0x137, "Print Screen", nullptr},
    {0x138, "Right Alt", nullptr},
    {0x145, "Num Lock", nullptr},
    {0x147, "Home", nullptr},
    {0x148, "Up", nullptr},
    {0x149, "Page Up", nullptr},
    {0x14B, "Left", nullptr},
    {0x14D, "Right", nullptr},
    {0x14F, "End", nullptr},
    {0x150, "Down", nullptr},
    {0x151, "Page Down", nullptr},
    {0x152, "Insert", nullptr},
    {0x153, "Delete", nullptr},
    {0x15B, "Left Windows", nullptr},
    {0x15C, "Right Windows", nullptr},
    {0x15D, "Menu", nullptr},
};
// clang-format on

constexpr int kExtendedIndexBit = 0x80;

// Linear search by exact scan word, so the rows need no particular order and gaps such as 0x054
// simply give null. The pointer refers to the constant table and stays valid for the whole run.
const PcKey* Find(int scanWord) {
  for (const PcKey& key : kPcKeys)
    if (key.scanWord == scanWord) return &key;
  return nullptr;
}

}  // namespace

int ScanWordOfPcKeyIndex(int pcKeyIndex) {
  // Moves the extended flag from bit 7 to its place in a scan word and keeps the other bits. Index
  // 0x9C becomes 0x1C plus the flag, 0x11C, which is Keypad Enter; index 0x1C has no flag and
  // stays 0x01C, the main Enter.
  return (pcKeyIndex & ~kExtendedIndexBit) | (pcKeyIndex & kExtendedIndexBit ? kExtendedKeyFlag : 0);
}

const char* PcKeyName(int scanWord) {
  const PcKey* key = Find(scanWord);
  // The text is a string literal: callers must not free it, and must check for null before using
  // it.
  return key ? key->name : nullptr;
}

QString PcKeyShortName(int pcKeyIndex) {
  const PcKey* key = Find(ScanWordOfPcKeyIndex(pcKeyIndex));
  if (!key) return QString();
  // Index 0x0E gives "Bksp" from its short name; index 0x01 has none and falls back to "Esc".
  return QString::fromLatin1(key->shortName ? key->shortName : key->name);
}

std::optional<int> FirstPcKeyOf(const KeyMap& map, int code) {
  const auto found = std::find(map.begin(), map.end(), code);
  if (found == map.end()) return std::nullopt;
  // The position in the map is itself the PC key index, not a scan word. Position 0 is a valid
  // answer, so test whether the optional holds a value, not whether the number is zero.
  return static_cast<int>(found - map.begin());
}

}  // namespace korvane::ui

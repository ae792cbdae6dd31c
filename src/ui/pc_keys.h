// PC keys by their US legends, for the windows that name them: the long
// name the keyboard customisation window shows, the short one printed on the
// keyboard pictures. Scan words are set-1 codes with the extended flag in
// bit 8, as the library's KeyEvent takes them.
#pragma once

#include <QString>
#include <optional>

#include "devices/keyboard.h"

namespace korvane::ui {

// The scan word of a PC key index (bit 7 of an index is the extended flag).
int ScanWordOfPcKeyIndex(int pcKeyIndex);

// An English name for a scan word, as the legend of a US keyboard reads;
// null for a key without one (Japanese, Korean and media keys).
const char* PcKeyName(int scanWord);

// The name printed for a PC key index on a key cap ("A", "Bksp", "Kp5");
// "" for a key without a name.
QString PcKeyShortName(int pcKeyIndex);

// The first (lowest) PC key index that drives machine key `code`, or nothing.
std::optional<int> FirstPcKeyOf(const KeyMap& map, int code);

}  // namespace korvane::ui

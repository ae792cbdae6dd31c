// The PC keys by the set-1 scan word the machine's keyboard takes: bits 0..7
// the set-1 make code, bit 8 the extended (0xE0) flag, the same word a
// Windows key message carries in the upper half of its lParam. Each front
// end names a key its own way (the desktop by its Linux input code, the
// browser by KeyboardEvent.code, both by position on the keyboard); one
// table gives the word for either.
#pragma once

#include <string_view>

namespace korvane {

constexpr int kExtendedKeyFlag = 0x100;

// A Linux input (evdev) key code, KEY_* of <linux/input-event-codes.h>.
// -1 for a key that has no set-1 code.
int ScanWordFromLinuxKeyCode(int linuxCode);

// A browser's KeyboardEvent.code ("KeyA", "Digit1", "NumpadEnter"), which
// names the key by its place on a US keyboard whatever the layout. -1 for a
// name without a set-1 code.
int ScanWordFromKeyCodeName(std::string_view code);

// The KeyboardEvent.code name of a scan word's key, for a page that names
// PC keys; null for a word no browser names.
const char* KeyCodeNameOfScanWord(int scanWord);

}  // namespace korvane

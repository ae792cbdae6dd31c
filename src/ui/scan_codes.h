// The PC key a Qt key event names, as the set-1 scan word the library's
// keyboard takes: bits 0..7 the set-1 make code, bit 8 the extended (0xE0)
// flag, the same word a Windows key message carries in the upper half of its
// lParam.
#pragma once

#include <QtGlobal>

class QKeyEvent;

namespace korvane::ui {

constexpr int kExtendedKeyFlag = 0x100;

// A Linux input (evdev) key code, KEY_* of <linux/input-event-codes.h>.
// -1 for a key that has no set-1 code.
int ScanWordFromLinuxKeyCode(int evdevCode);

// QKeyEvent::nativeScanCode() on X11 and Wayland: the XKB key code, which is
// the evdev code + 8. -1 for a key that has no set-1 code.
int ScanWordFromNativeScanCode(quint32 native);

// Alt, F10 and keys held with Alt belong to the desktop and the menus: the
// main window never hands them to the machine, and the keyboard
// customisation window does not offer them.
bool IsSystemKey(const QKeyEvent* event);

}  // namespace korvane::ui

// The PC key a Qt key event names, as the set-1 scan word the library's
// keyboard takes (see devices/pc_scan_codes.h).
#pragma once

#include <QtGlobal>

#include "devices/pc_scan_codes.h"

class QKeyEvent;

namespace korvane::ui {

// QKeyEvent::nativeScanCode() on X11 and Wayland: the XKB key code, which is
// the evdev code + 8. -1 for a key that has no set-1 code.
int ScanWordFromNativeScanCode(quint32 native);

// Alt, F10 and keys held with Alt belong to the desktop and the menus: the
// main window never hands them to the machine, and the keyboard
// customisation window does not offer them.
bool IsSystemKey(const QKeyEvent* event);

}  // namespace korvane::ui

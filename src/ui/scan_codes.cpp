#include "ui/scan_codes.h"

#include <QKeyEvent>

namespace korvane::ui {

namespace {

// The XKB key code of an evdev key: X11 reserves key codes 0..7.
constexpr quint32 kXkbKeyCodeOffset = 8;

}  // namespace

int ScanWordFromNativeScanCode(quint32 native) {
  if (native < kXkbKeyCodeOffset || native - kXkbKeyCodeOffset > 0xFF) return -1;
  return ScanWordFromLinuxKeyCode(static_cast<int>(native - kXkbKeyCodeOffset));
}

bool IsSystemKey(const QKeyEvent* event) {
  return event->key() == Qt::Key_Alt || event->key() == Qt::Key_F10 || (event->modifiers() & Qt::AltModifier);
}

}  // namespace korvane::ui

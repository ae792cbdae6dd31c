// Korvane's application icon, drawn by code: a little home computer whose
// screen shows a K and the cursor.
#pragma once

#include <QIcon>
#include <QImage>

namespace korvane::ui {

// The icon at 16, 32, 48, 64 and 128 pixels.
QIcon KorvaneIcon();

// One size of it, transparent around the drawing.
QImage DrawKorvaneIcon(int size);

}  // namespace korvane::ui

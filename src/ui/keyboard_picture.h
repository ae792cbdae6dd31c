// The pictures of the two machines' keyboards that the Help menu shows,
// drawn by code: every key with its legend, what SHIFT gives with it and, in
// small print, the PC key that drives it in the default key map.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include "ui/pc_keys.h"

namespace korvane::ui {

// 552 x 222 for the MC-10 (baseModel 0), 551 x 221 for any Alice.
QSize KeyboardPictureSize(int baseModel);

// The whole picture; the legends follow the machine (QWERTY or AZERTY).
QImage DrawKeyboardPicture(int baseModel);

// Where the key of machine key code `code` stands in the picture; an empty
// rectangle for a code the keyboard does not show. Joystick codes are not
// keys of the keyboard and give an empty rectangle too.
QRect KeyboardPictureKeyRect(int baseModel, int code);

// The machine key code under `point` of the picture, or -1.
int KeyboardPictureKeyAt(int baseModel, QPoint point);

// The character printed in a key's corner: what SHIFT gives with it, when
// that is not the key's own; "" otherwise.
QString KeyboardPictureShiftedLegend(int baseModel, int code);

}  // namespace korvane::ui

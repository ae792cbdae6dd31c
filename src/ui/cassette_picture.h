// The picture behind the tape unit dialog: the front of a cassette recorder
// with its counter window, the cassette window and six piano keys, drawn by
// code. Its parts are placed on the dialog's own grid of 200 x 271 dialog
// units, so a control laid at some units sits on the part drawn there,
// whatever size the picture is stretched to.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace korvane::ui {

// The picture's natural size in pixels.
QSize CassettePictureSize();
// The grid the parts are placed on (the dialog's size in dialog units).
QSizeF CassetteGridSize();

// Parts of the recorder, in grid units.
QRectF CassetteCounterWindow();  // the recess the counter and its two buttons sit in
QRectF CassetteWindow();         // the cassette seen through the door
QRectF CassetteDoor();           // the door: the window and the strip under it
constexpr int kCassetteKeyCount = 6;
// The face of piano key 0..5, from the left: record, play, rewind,
// fast forward, stop, eject.
QRectF CassetteKey(int key);

// The whole picture at `size`: the drawing is stretched over it, as the
// dialog stretches the picture over its client area.
QImage DrawCassettePicture(QSize size = CassettePictureSize());

}  // namespace korvane::ui

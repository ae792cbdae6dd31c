/*
 * Paints the front of a cassette recorder into an image from QPainter shapes and gradients.
 * DrawCassettePicture sets up one painter, scales it to the requested size and hands it to the
 * part painters from back to front, the body first and the keys last. These turn their grid
 * rectangles into pixels with InPixels and add the fine detail directly in pixels of the natural
 * size. The Cassette functions at the end give out the same grid rectangles unconverted, so
 * drawing and dialog layout share one set of numbers. Pen and brush carry over between helpers, so
 * a helper sets its own before it draws.
 */
#include "ui/cassette_picture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace korvane::ui {

namespace {

// The picture is drawn in its natural 300 x 450 pixels; the parts are placed
// in grid units and turned into those pixels, so the controls the dialog
// lays on the same units land on them.
constexpr double kPictureWidth = 300;
constexpr double kPictureHeight = 450;
// The axes scale differently: 300 / 200 = 1.5 pixels a unit across, but 450 / 271, about 1.66,
// down. Round details are therefore sized in pixels after conversion; a circle given in grid units
// would come out as an ellipse.
constexpr double kGridWidth = 200;
constexpr double kGridHeight = 271;

// Apply this once per rectangle. The counter window (50, 70, 50, 14) becomes about (75, 116.2, 75,
// 23.2); a rectangle already converted, such as the one DrawDoor passes to DrawCassette, is used
// as it is.
QRectF InPixels(const QRectF& grid) {
  const double sx = kPictureWidth / kGridWidth;
  const double sy = kPictureHeight / kGridHeight;
  return QRectF(grid.x() * sx, grid.y() * sy, grid.width() * sx, grid.height() * sy);
}

// --- Where the parts stand, in grid units -----------------------------------
// The counter and its buttons take 53..96 x 72..82, the file name and the
// file list 25..175 x 91..159, the load and unload buttons the two ends of
// the door's strip at 170..180, the record box and the winding buttons the
// lower half of keys 0, 2 and 3 at 257..266.

constexpr QRectF kBody(3, 3, 194, 266);
constexpr QRectF kBrandPlate(14, 10, 172, 16);
constexpr QRectF kTopGrille(14, 30, 172, 30);
constexpr QRectF kCounterPanel(44, 66, 62, 21);
// Spans 50..100 x 70..84, which leaves a rim of 3 units left, 4 right and 2 above and below the
// counter and its buttons. Changing it means checking that rim again.
constexpr QRectF kCounterWindow(50, 70, 50, 14);
constexpr QRectF kLamps(14, 66, 26, 21);
constexpr QRectF kLevelMeter(112, 65, 74, 22);
// Reaches from 88 to 188 while the window ends at 162, so the 26 units below the glass form the
// strip that holds the eject mark and the two buttons.
constexpr QRectF kDoor(16, 88, 168, 100);
constexpr QRectF kWindow(22, 89, 156, 73);
constexpr QRectF kEjectMark(88, 167, 24, 16);
constexpr QRectF kBottomGrille(14, 194, 172, 40);
constexpr QRectF kKeyWell(13, 240, 174, 29);
// Six keys of 26 units at a pitch of 28 leave gaps of 2. The last one ends at 17 + 5 * 28 + 26 =
// 183, so the row keeps 4 units free at both ends of the well, which spans 13..187.
constexpr double kFirstKeyLeft = 17;
constexpr double kKeyPitch = 28;
constexpr double kKeyWidth = 26;
constexpr double kKeyTop = 243;
constexpr double kKeyHeight = 25;

// --- Colours ----------------------------------------------------------------

const QColor kBackdrop(0xd9, 0xd6, 0xcf);
const QColor kBodyTop(0x55, 0x5a, 0x62);
const QColor kBodyBottom(0x2b, 0x2e, 0x33);
const QColor kBodyEdge(0x18, 0x1a, 0x1d);
const QColor kChromeLight(0xf2, 0xf3, 0xf5);
const QColor kChromeDark(0x8c, 0x91, 0x99);
const QColor kRecess(0x10, 0x11, 0x13);
const QColor kPrint(0xd8, 0xdb, 0xe0);
const QColor kRecordRed(0xd2, 0x2b, 0x25);
const QColor kMeterFace(0xf1, 0xe7, 0xc6);
const QColor kShell(0x2f, 0x31, 0x36);
const QColor kLabelPaper(0xf4, 0xef, 0xdc);
const QColor kLabelStripe(0xc9, 0x46, 0x2c);

// The gradient is fixed to the coordinates of `r`, not to the shape later filled with it. Pass the
// rectangle being painted, or the colours will run out early or be cut short.
QLinearGradient Vertical(const QRectF& r, const QColor& top, const QColor& bottom) {
  QLinearGradient g(r.topLeft(), r.bottomLeft());
  g.setColorAt(0, top);
  g.setColorAt(1, bottom);
  return g;
}

// A chrome frame around `r`: light on top, dark below, as lit from above.
void DrawChromeFrame(QPainter& p, const QRectF& r, double width, double radius) {
  // The whole enlarged rectangle is filled, not just a rim. Callers must paint their own face over
  // `r` afterwards, leaving only `width` pixels of chrome showing around it.
  QRectF outer = r.adjusted(-width, -width, width, width);
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(outer, kChromeLight, kChromeDark));
  p.drawRoundedRect(outer, radius + width, radius + width);
}

// Leaves a translucent outline pen set, so callers that go on to draw borderless shapes switch the
// pen off again.
void DrawRecess(QPainter& p, const QRectF& r, double radius) {
  p.setPen(QPen(QColor(0, 0, 0, 160), 1));
  p.setBrush(Vertical(r, kRecess, QColor(0x22, 0x24, 0x28)));
  p.drawRoundedRect(r, radius, radius);
}

void DrawBody(QPainter& p) {
  const QRectF body = InPixels(kBody);
  // A soft shadow under the recorder.
  p.setPen(Qt::NoPen);
  // The widest layer comes first: i = 4 lies 6 pixels down, 4 pixels wider on each side, at alpha
  // 56. The narrower ones pile up on it, and the body drawn next hides all but the part that
  // sticks out.
  for (int i = 4; i >= 1; --i) {
    p.setBrush(QColor(0, 0, 0, 14 * i));
    p.drawRoundedRect(body.translated(0, 1.5 * i).adjusted(-i, 0, i, 0), 16, 16);
  }
  p.setBrush(Vertical(body, kBodyTop, kBodyBottom));
  p.setPen(QPen(kBodyEdge, 1.5));
  p.drawRoundedRect(body, 14, 14);
  // The rim catches the light along the top edge.
  p.setPen(QPen(QColor(255, 255, 255, 60), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(body.adjusted(2, 2, -2, -2), 12, 12);
}

void DrawBrandPlate(QPainter& p) {
  const QRectF plate = InPixels(kBrandPlate);
  DrawChromeFrame(p, plate, 1.5, 3);
  p.setBrush(Vertical(plate, QColor(0x23, 0x25, 0x29), QColor(0x33, 0x36, 0x3c)));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(plate, 3, 3);

  QFont brand("DejaVu Sans");
  // Pixel sizes tie the lettering to the 300 x 450 drawing, so it is stretched with the plate by
  // the painter's scale and does not depend on the image's resolution in dots per inch.
  brand.setPixelSize(15);
  brand.setBold(true);
  brand.setLetterSpacing(QFont::AbsoluteSpacing, 3);
  p.setFont(brand);
  p.setPen(kChromeLight);
  p.drawText(plate.adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, "KORVANE");

  QFont model("DejaVu Sans");
  model.setPixelSize(8);
  model.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
  p.setFont(model);
  p.setPen(QColor(0xa8, 0xad, 0xb5));
  p.drawText(plate.adjusted(0, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter, "DATA RECORDER K-7");
}

// Rows of round holes, every other row shifted half a pitch.
void DrawHoleGrille(QPainter& p, const QRectF& grid) {
  const QRectF r = InPixels(grid);
  DrawRecess(p, r, 6);
  const double pitch = 7.5;
  const double hole = 3.2;
  p.setPen(Qt::NoPen);
  int row = 0;
  // Rows lie 0.87 of a pitch apart, close to half the square root of 3. With the half-pitch shift,
  // a hole is 7.5 pixels from its neighbours in the row and about 7.5 from those in the next, an
  // even honeycomb. The 0.75 and 0.5 pitch margins keep holes off the rim.
  for (double y = r.top() + pitch * 0.75; y < r.bottom() - pitch * 0.5; y += pitch * 0.87, ++row) {
    const double shift = (row % 2) ? pitch / 2 : 0;
    for (double x = r.left() + pitch * 0.75 + shift; x < r.right() - pitch * 0.5; x += pitch) {
      QRadialGradient g(QPointF(x - 0.6, y - 0.6), hole);
      g.setColorAt(0, QColor(0x05, 0x05, 0x06));
      g.setColorAt(1, QColor(0x3a, 0x3d, 0x43));
      p.setBrush(g);
      p.drawEllipse(QPointF(x, y), hole / 2 + 0.4, hole / 2 + 0.4);
    }
  }
}

// Horizontal slots, the speaker of the lower front.
void DrawSlotGrille(QPainter& p, const QRectF& grid) {
  const QRectF r = InPixels(grid);
  DrawRecess(p, r, 6);
  p.setPen(Qt::NoPen);
  const double pitch = 7;
  // In the 66.4 pixel high lower grille this gives nine slots, at offsets 6, 13 and so on to 62.
  // The last ends at 65, still inside the recess.
  for (double y = r.top() + 6; y < r.bottom() - 4; y += pitch) {
    QRectF slot(r.left() + 10, y, r.width() - 20, 3);
    p.setBrush(QColor(0x4a, 0x4e, 0x55));
    p.drawRoundedRect(slot.translated(0, 1), 1.5, 1.5);
    p.setBrush(QColor(0x06, 0x06, 0x07));
    p.drawRoundedRect(slot, 1.5, 1.5);
  }
}

void DrawCounterPanel(QPainter& p) {
  const QRectF panel = InPixels(kCounterPanel);
  DrawChromeFrame(p, panel, 1.2, 4);
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(panel, QColor(0x3c, 0x40, 0x47), QColor(0x2a, 0x2d, 0x32)));
  p.drawRoundedRect(panel, 4, 4);
  DrawRecess(p, InPixels(kCounterWindow), 2);
}

void DrawLamp(QPainter& p, QPointF centre, const QColor& colour) {
  // The gradient's radius is 6 but the lamp's only 4.2, so the rim shows the colour at 0.7 of the
  // run and never reaches the darkest stop.
  QRadialGradient glow(centre, 6);
  glow.setColorAt(0, colour.lighter(170));
  glow.setColorAt(0.45, colour);
  glow.setColorAt(1, colour.darker(300));
  p.setPen(QPen(kBodyEdge, 1));
  p.setBrush(glow);
  p.drawEllipse(centre, 4.2, 4.2);
}

void DrawLamps(QPainter& p) {
  const QRectF r = InPixels(kLamps);
  DrawLamp(p, QPointF(r.left() + 10, r.center().y()), QColor(0x3c, 0xc8, 0x4a));  // power
  DrawLamp(p, QPointF(r.right() - 10, r.center().y()), kRecordRed);              // recording
}

// A level meter: a cream face with a scale that turns red at the top end,
// and its needle at rest.
void DrawLevelMeter(QPainter& p) {
  const QRectF r = InPixels(kLevelMeter);
  DrawChromeFrame(p, r, 1.2, 3);
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(r, kMeterFace.lighter(104), kMeterFace.darker(108)));
  p.drawRoundedRect(r, 3, 3);

  // The pivot lies below the face by 0.9 of its height, and the radius is 1.55 heights, so the top
  // of the scale stands 0.65 of the height above the lower edge. The long radius is what makes the
  // arc look flat.
  const QPointF pivot(r.center().x(), r.bottom() + r.height() * 0.9);
  const double radius = r.height() * 1.55;
  constexpr double kPi = 3.14159265358979;
  constexpr double kStep = 0.075;  // radians between two ticks
  for (int tick = 0; tick <= 10; ++tick) {
    // Angles run counter-clockwise from the right, so tick 0 is at the left, 0.375 radians off
    // vertical, tick 5 is upright and tick 10 is at the right. Image y grows downwards, hence the
    // minus before each sine.
    const double angle = kPi / 2 + (5 - tick) * kStep;
    const double inner = tick % 5 == 0 ? radius - 6 : radius - 4;
    QPointF a(pivot.x() + inner * std::cos(angle), pivot.y() - inner * std::sin(angle));
    QPointF b(pivot.x() + radius * std::cos(angle), pivot.y() - radius * std::sin(angle));
    p.setPen(QPen(tick >= 8 ? kRecordRed : QColor(0x22, 0x22, 0x22), tick % 5 == 0 ? 1.4 : 1));
    p.drawLine(a, b);
  }
  QPainterPath arc;
  const QRectF circle(pivot.x() - radius, pivot.y() - radius, 2 * radius, 2 * radius);
  // Qt takes arc angles in degrees: about 111.5, then a sweep of -43, clockwise from tick 0 to
  // tick 10. Without arcMoveTo, arcTo would first join the path's origin to the arc with a
  // straight line.
  arc.arcMoveTo(circle, 90 + 5 * kStep * 180 / kPi);
  arc.arcTo(circle, 90 + 5 * kStep * 180 / kPi, -10 * kStep * 180 / kPi);
  p.setPen(QPen(QColor(0x22, 0x22, 0x22), 0.8));
  p.setBrush(Qt::NoBrush);
  p.drawPath(arc);

  // The needle starts at the pivot, outside the face, so it is clipped to the meter. The restore
  // matters, since a clip left in place would cut off the parts drawn later.
  p.save();
  p.setClipRect(r);
  const double rest = kPi / 2 + 5 * kStep + 0.06;
  p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.2));
  p.drawLine(pivot, QPointF(pivot.x() + (radius + 1) * std::cos(rest), pivot.y() - (radius + 1) * std::sin(rest)));
  p.restore();

  QFont vu("DejaVu Sans");
  vu.setPixelSize(7);
  vu.setBold(true);
  p.setFont(vu);
  p.setPen(QColor(0x33, 0x33, 0x33));
  p.drawText(r.adjusted(0, 0, 0, -3), Qt::AlignHCenter | Qt::AlignBottom, "VU");
}

// A cassette behind the door's window: the shell, its label and the two
// reels with the tape wound on them, seen through the window in the shell.
void DrawCassette(QPainter& p, const QRectF& window) {
  // The bottom is moved 4 pixels below the window, so the shell seems to go on behind the door's
  // edge. This relies on the clip that DrawDoor sets before calling.
  const QRectF shell = window.adjusted(6, 5, -6, 4);
  p.setPen(QPen(QColor(0x14, 0x15, 0x17), 1));
  p.setBrush(Vertical(shell, kShell.lighter(120), kShell));
  p.drawRoundedRect(shell, 5, 5);

  const QRectF label = shell.adjusted(8, 6, -8, -22);
  p.setPen(Qt::NoPen);
  p.setBrush(kLabelPaper);
  p.drawRoundedRect(label, 3, 3);
  p.setBrush(kLabelStripe);
  p.drawRect(QRectF(label.left(), label.top() + label.height() * 0.62, label.width(), 5));

  const QRectF view(label.center().x() - 52, label.top() + label.height() * 0.24, 104, 30);
  p.setBrush(QColor(0x50, 0x46, 0x3c, 230));
  p.setPen(QPen(QColor(0x1a, 0x1a, 0x1a), 1));
  p.drawRoundedRect(view, 12, 12);
  for (double cx : {view.left() + 22, view.right() - 22}) {
    const QPointF c(cx, view.center().y());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3b, 0x2a, 0x20));
    // The left reel carries more tape. Its half height stops at 13 because the opening is only 30
    // pixels tall, while its half width goes to 18, inside the 22 pixels from centre to edge.
    p.drawEllipse(c, cx < view.center().x() ? 18.0 : 12.0, cx < view.center().x() ? 13.0 : 12.0);
    p.setBrush(kLabelPaper);
    p.drawEllipse(c, 7, 7);
    p.setBrush(kShell);
    for (int tooth = 0; tooth < 6; ++tooth) {
      const double a = tooth * 3.14159265358979 / 3;
      p.drawEllipse(QPointF(c.x() + 4.2 * std::cos(a), c.y() + 4.2 * std::sin(a)), 1.3, 1.3);
    }
  }
  // The tape's opening along the shell's lower edge.
  QPainterPath mouth;
  const double y = shell.bottom() - 16;
  mouth.moveTo(shell.left() + 34, shell.bottom());
  mouth.lineTo(shell.left() + 44, y);
  mouth.lineTo(shell.right() - 44, y);
  mouth.lineTo(shell.right() - 34, shell.bottom());
  p.setBrush(kShell.darker(130));
  p.setPen(QPen(QColor(0x14, 0x15, 0x17), 1));
  p.drawPath(mouth);
}

void DrawDoor(QPainter& p) {
  const QRectF door = InPixels(kDoor);
  DrawChromeFrame(p, door, 1.5, 6);
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(door, QColor(0x47, 0x4b, 0x52), QColor(0x30, 0x33, 0x38)));
  p.drawRoundedRect(door, 6, 6);

  const QRectF window = InPixels(kWindow);
  // The clip holds the cassette and the square fills within the rounded glass. Order counts here:
  // backing, cassette, tint, then reflection, as the last two are translucent and must lie over
  // the cassette.
  p.save();
  QPainterPath glass;
  glass.addRoundedRect(window, 4, 4);
  p.setClipPath(glass);
  p.fillRect(window, QColor(0x0c, 0x0d, 0x10));
  DrawCassette(p, window);
  // Smoked glass with a reflection across its upper left.
  p.fillRect(window, QColor(0x20, 0x24, 0x30, 70));
  QLinearGradient shine(window.topLeft(), window.bottomRight());
  shine.setColorAt(0, QColor(255, 255, 255, 50));
  shine.setColorAt(0.35, QColor(255, 255, 255, 0));
  p.fillRect(window, shine);
  p.restore();
  // Drawn after the restore, since the clip would have cut away the outer half of this line.
  p.setPen(QPen(QColor(0, 0, 0, 180), 1.2));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(window, 4, 4);

  // The eject mark between the load and unload buttons.
  const QRectF mark = InPixels(kEjectMark);
  QPainterPath triangle;
  triangle.moveTo(mark.center().x(), mark.top() + 2);
  triangle.lineTo(mark.right() - 6, mark.top() + mark.height() * 0.6);
  triangle.lineTo(mark.left() + 6, mark.top() + mark.height() * 0.6);
  triangle.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(kPrint);
  p.drawPath(triangle);
  p.drawRect(QRectF(mark.left() + 6, mark.top() + mark.height() * 0.72, mark.width() - 12, 3));
}

// The symbol printed on a key's upper half.
void DrawKeySymbol(QPainter& p, int key, const QRectF& face) {
  // At 27 percent of the 41.5 pixel face the centre is about 11 pixels down, and the symbols end
  // within 5 pixels below it. That keeps them clear of the controls on the lower half.
  const QPointF c(face.center().x(), face.top() + face.height() * 0.27);
  const double s = 4.5;
  // `direction` is 1 for a tip to the right and -1 for the left. The triangle runs from 0.6 * s
  // behind `x` to s before it, 7.2 pixels in all.
  auto triangle = [&](double x, double direction) {
    QPainterPath t;
    t.moveTo(x + direction * s, c.y());
    t.lineTo(x - direction * s * 0.6, c.y() - s);
    t.lineTo(x - direction * s * 0.6, c.y() + s);
    t.closeSubpath();
    p.drawPath(t);
  };
  p.setPen(Qt::NoPen);
  p.setBrush(key == 0 ? QColor(0xff, 0xf2, 0xee) : QColor(0x2a, 0x2c, 0x30));
  switch (key) {
    case 0:
      p.drawEllipse(c, s, s);
      break;
    case 1:
      triangle(c.x(), 1);
      break;
    case 2:
      // The pair stands 7 pixels apart, so the 7.2 pixel triangles just touch. The offsets -3 and
      // 4 here and -4 and 3 for the next key make the two symbols mirror images.
      triangle(c.x() - 3, -1);
      triangle(c.x() + 4, -1);
      break;
    case 3:
      triangle(c.x() - 4, 1);
      triangle(c.x() + 3, 1);
      break;
    case 4:
      p.drawRect(QRectF(c.x() - s * 0.85, c.y() - s * 0.85, s * 1.7, s * 1.7));
      break;
    default: {
      QPainterPath t;
      t.moveTo(c.x(), c.y() - s);
      t.lineTo(c.x() + s, c.y() + s * 0.3);
      t.lineTo(c.x() - s, c.y() + s * 0.3);
      t.closeSubpath();
      p.drawPath(t);
      p.drawRect(QRectF(c.x() - s, c.y() + s * 0.6, 2 * s, 2));
      break;
    }
  }
}

void DrawKeys(QPainter& p) {
  DrawRecess(p, InPixels(kKeyWell), 4);
  for (int key = 0; key < kCassetteKeyCount; ++key) {
    const QRectF face = InPixels(CassetteKey(key));
    // The key's edge below its face, then the face, lit from above.
    p.setPen(Qt::NoPen);
    // The dark copy goes first, 2.5 pixels lower; the face then covers all but its lower edge,
    // which gives the key its depth.
    p.setBrush(QColor(0x0a, 0x0a, 0x0b));
    p.drawRoundedRect(face.translated(0, 2.5), 3, 3);
    const bool record = key == 0;
    const QColor top = record ? QColor(0xee, 0x5a, 0x4e) : kChromeLight;
    const QColor bottom = record ? QColor(0x9c, 0x1c, 0x17) : QColor(0xa3, 0xa8, 0xb0);
    p.setBrush(Vertical(face, top, bottom));
    p.setPen(QPen(QColor(0x20, 0x20, 0x22), 1));
    p.drawRoundedRect(face, 3, 3);
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    p.drawLine(QPointF(face.left() + 3, face.top() + 1.5), QPointF(face.right() - 3, face.top() + 1.5));
    DrawKeySymbol(p, key, face);
  }
}

}  // namespace

QSize CassettePictureSize() { return QSize(static_cast<int>(kPictureWidth), static_cast<int>(kPictureHeight)); }
QSizeF CassetteGridSize() { return QSizeF(kGridWidth, kGridHeight); }

QRectF CassetteCounterWindow() { return kCounterWindow; }
QRectF CassetteWindow() { return kWindow; }
QRectF CassetteDoor() { return kDoor; }

QRectF CassetteKey(int key) {
  // Key 3, for example, starts at 17 + 3 * 28 = 101 and ends at 127. The index is not checked, so
  // callers keep it within 0..5.
  return QRectF(kFirstKeyLeft + key * kKeyPitch, kKeyTop, kKeyWidth, kKeyHeight);
}

QImage DrawCassettePicture(QSize size) {
  QImage image(size, QImage::Format_RGB32);
  // An empty or invalid size gives a null image, which no painter can draw on; the caller gets it
  // back as it is.
  if (image.isNull()) return image;
  image.fill(kBackdrop);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  // From here on, painters work in 300 x 450 pixels whatever the size. Width and height stretch
  // separately, so grid unit u across lands at u * width / 200.
  p.scale(size.width() / kPictureWidth, size.height() / kPictureHeight);
  DrawBody(p);
  DrawBrandPlate(p);
  DrawHoleGrille(p, kTopGrille);
  DrawLamps(p);
  DrawCounterPanel(p);
  DrawLevelMeter(p);
  DrawDoor(p);
  DrawSlotGrille(p, kBottomGrille);
  DrawKeys(p);
  return image;
}

}  // namespace korvane::ui

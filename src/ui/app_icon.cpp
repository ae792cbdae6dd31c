#include "ui/app_icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <iterator>

namespace korvane::ui {

namespace {

// Everything is drawn on a 128-unit square and scaled; the smaller sizes
// leave out what would only blur.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128};
constexpr qreal kDesignSize = 128;

const QColor kBodyLight(0x4A, 0x4D, 0x55);
const QColor kBodyDark(0x1C, 0x1D, 0x21);
const QColor kScreenLight(0x4C, 0xD0, 0x5E);  // the MC6847's green page
const QColor kScreenDark(0x22, 0x96, 0x3A);
const QColor kInk(0x07, 0x33, 0x10);
const QColor kCaseLight(0xF4, 0xF3, 0xEF);
const QColor kCaseDark(0xC9, 0xC6, 0xBE);
const QColor kAccent(0xD0, 0x20, 0x1A);
const QColor kKey(0x2C, 0x2E, 0x33);

QLinearGradient Vertical(qreal top, qreal bottom, QColor from, QColor to) {
  QLinearGradient gradient(0, top, 0, bottom);
  gradient.setColorAt(0, from);
  gradient.setColorAt(1, to);
  return gradient;
}

void DrawMonitor(QPainter& painter) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(kBodyDark);
  painter.drawRect(QRectF(54, 82, 20, 10));  // the neck behind the keyboard
  painter.setPen(QPen(QColor(0, 0, 0, 160), 2));
  painter.setBrush(Vertical(4, 84, kBodyLight, kBodyDark));
  painter.drawRoundedRect(QRectF(8, 4, 112, 80), 12, 12);
}

QRectF ScreenRect() { return QRectF(17, 13, 94, 62); }

void DrawScreen(QPainter& painter, bool detailed) {
  const QRectF screen = ScreenRect();
  painter.setPen(Qt::NoPen);
  painter.setBrush(Vertical(screen.top(), screen.bottom(), kScreenLight, kScreenDark));
  painter.drawRoundedRect(screen, 6, 6);
  if (!detailed) return;
  // A soft reflection across the glass's upper left.
  QPainterPath glare;
  glare.moveTo(screen.left() + 6, screen.top() + 2);
  glare.lineTo(screen.left() + 52, screen.top() + 2);
  glare.lineTo(screen.left() + 6, screen.top() + 30);
  glare.closeSubpath();
  painter.setBrush(QColor(255, 255, 255, 45));
  painter.drawPath(glare);
}

// A bold K in dark ink on the green page, the way the MC-10 prints, and an
// underline cursor after it: the machine waiting at its prompt.
void DrawPrompt(QPainter& painter) {
  static constexpr QPointF kLetter[] = {
      {30, 23}, {43, 23}, {43, 40}, {58, 23}, {74, 23}, {54, 44},
      {75, 66}, {59, 66}, {43, 50}, {43, 66}, {30, 66},
  };
  painter.setPen(Qt::NoPen);
  painter.setBrush(kInk);
  painter.drawPolygon(kLetter, static_cast<int>(std::size(kLetter)));
  painter.drawRect(QRectF(81, 59, 24, 7));
}

// The keyboard in front: a light wedge with a red band and rows of keys.
void DrawKeyboard(QPainter& painter, bool withKeys) {
  QPainterPath wedge;
  wedge.moveTo(14, 92);
  wedge.lineTo(114, 92);
  wedge.lineTo(124, 122);
  wedge.lineTo(4, 122);
  wedge.closeSubpath();
  painter.setPen(QPen(QColor(0, 0, 0, 150), 2));
  painter.setBrush(Vertical(92, 122, kCaseLight, kCaseDark));
  painter.drawPath(wedge);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kAccent);
  painter.drawRect(QRectF(14, 93, 100, 5));
  if (!withKeys) return;
  painter.setBrush(kKey);
  for (int row = 0; row < 2; ++row) {
    const qreal top = 102 + row * 9;
    const qreal left = 17 - row * 3;
    for (int key = 0; key < 8; ++key) painter.drawRect(QRectF(left + key * 12.5, top, 9, 6));
  }
}

}  // namespace

QImage DrawKorvaneIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return image;
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / kDesignSize, size / kDesignSize);
  DrawMonitor(painter);
  DrawScreen(painter, size >= 48);
  DrawPrompt(painter);
  DrawKeyboard(painter, size >= 32);
  return image;
}

QIcon KorvaneIcon() {
  QIcon icon;
  for (int size : kIconSizes) icon.addPixmap(QPixmap::fromImage(DrawKorvaneIcon(size)));
  return icon;
}

}  // namespace korvane::ui

#include "ui/keyboard_picture.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <array>

#include "devices/keyboard.h"
#include "devices/keyboard_layout.h"
#include "ui/pc_keys.h"

namespace korvane::ui {

namespace {

// ---------------------------------------------------------------------------
// Layout: the keys' places come from the library (devices/keyboard_layout.h),
// in quarters of a key's pitch.

constexpr int kQuarter = 9;                    // pixels in a quarter key
constexpr int kKeyboardWidth = 56 * kQuarter;  // the widest row: 14 keys
constexpr int kRowPitch = 33;
constexpr int kCapHeight = 31;
constexpr int kCapGap = 3;  // between two caps of a row
constexpr int kFirstRowTop = 28;

// The joysticks' keypad keys, drawn as two small crosses in the free corner
// beside the space bar. Offsets from the stick's first code: up, down, left,
// right, fire; the fire key sits in the middle of the cross.
constexpr int kStickFirstCode[] = {64, 80};

struct CrossCell {
  int offset;
  int column;
  int row;
};

constexpr CrossCell kCross[] = {{0, 1, 0}, {1, 1, 2}, {2, 0, 1}, {3, 2, 1}, {4, 1, 1}};

constexpr int kCrossCellWidth = 26;
constexpr int kCrossCellHeight = 11;
constexpr int kCrossGap = 1;
constexpr int kCrossCaptionHeight = 10;
constexpr int kCrossWidth = 3 * kCrossCellWidth + 2 * kCrossGap;
constexpr int kCrossHeight = kCrossCaptionHeight + 3 * kCrossCellHeight + 2 * kCrossGap;
// The crosses start level with the space bar and reach below it.
constexpr int kCrossTop = kFirstRowTop + 4 * kRowPitch;
constexpr int kKeyAreaBottom = kCrossTop + kCrossHeight;


// The PC key that drives machine key `code` in the default map, the one
// the keyboard customisation window shows first; "" when none does.
QString DefaultPcKeyName(int code) {
  const std::optional<int> index = FirstPcKeyOf(DefaultKeyMap(), code);
  return index ? PcKeyShortName(*index) : QString();
}

// ---------------------------------------------------------------------------
// Looks. Plain colours: the MC-10 is a near-black case with light grey caps,
// the Alice a light case with white caps and red accents.

struct CapColours {
  QRgb faceTop;
  QRgb faceBottom;
  QRgb skirt;
  QRgb legend;
  QRgb hint;  // the PC key's name
};

struct Look {
  bool mc10;
  QRgb desk;  // shows in the case's rounded corners
  QRgb caseTop;
  QRgb caseBottom;
  QRgb caseEdge;
  QRgb well;  // the recess the keys stand in
  QRgb wellEdge;
  CapColours plain;
  CapColours tinted;
  QRgb brand;
  QRgb brandSoft;
  QRgb accent;
};

constexpr Look kMc10Look = {
    .mc10 = true,
    .desk = 0xFFB9BCC1,
    .caseTop = 0xFF2E2F33,
    .caseBottom = 0xFF151618,
    .caseEdge = 0xFF050506,
    .well = 0xFF0C0C0E,
    .wellEdge = 0xFF3A3B40,
    .plain = {.faceTop = 0xFFF1EFE9,
              .faceBottom = 0xFFD9D6CE,
              .skirt = 0xFFA9A59C,
              .legend = 0xFF1A1A1A,
              .hint = 0xFF1F5FAF},
    .tinted = {.faceTop = 0xFFC9CCD2,
               .faceBottom = 0xFFAEB2BA,
               .skirt = 0xFF848993,
               .legend = 0xFF15171B,
               .hint = 0xFF0E3F86},
    .brand = 0xFFF3F3F3,
    .brandSoft = 0xFF9A9CA3,
    .accent = 0xFFE0362C,
};

constexpr Look kAliceLook = {
    .mc10 = false,
    .desk = 0xFF8E9298,
    .caseTop = 0xFFF7F6F2,
    .caseBottom = 0xFFE2E0DA,
    .caseEdge = 0xFF9C9A94,
    .well = 0xFFCFCDC7,
    .wellEdge = 0xFFB3B1AA,
    .plain = {.faceTop = 0xFFFFFFFF,
              .faceBottom = 0xFFEDECE8,
              .skirt = 0xFFB7B5AF,
              .legend = 0xFF1A1A1A,
              .hint = 0xFF1F5FAF},
    .tinted = {.faceTop = 0xFFE2342D,
               .faceBottom = 0xFFC21F1A,
               .skirt = 0xFF8C1410,
               .legend = 0xFFFFFFFF,
               .hint = 0xFFFFE27A},
    .brand = 0xFFD0201A,
    .brandSoft = 0xFF8A8882,
    .accent = 0xFFD0201A,
};

bool IsMc10(int baseModel) { return baseModel == 0; }

const Look& LookOf(int baseModel) { return IsMc10(baseModel) ? kMc10Look : kAliceLook; }

// ---------------------------------------------------------------------------
// Geometry of one picture: the key area is centred across the width.

int KeyboardLeft(QSize size) { return (size.width() - kKeyboardWidth) / 2; }

QRect SlotRect(QSize size, const KeySlot& slot) {
  return QRect(KeyboardLeft(size) + slot.x * kQuarter, kFirstRowTop + slot.row * kRowPitch,
               slot.width * kQuarter - kCapGap, kCapHeight);
}

// The cap's top face; the skirt shows around it, deeper at the front.
QRect FaceRect(const QRect& cap) { return cap.adjusted(2, 1, -2, -4); }
QRect LegendRect(const QRect& face) { return QRect(face.left(), face.top(), face.width(), 17); }
QRect HintRect(const QRect& face) {
  return QRect(face.left(), face.bottom() - 10, face.width(), 10);
}

QFont FittedFont(int pixelSize, bool bold, const QString& text, int width) {
  QFont font = QGuiApplication::font();
  font.setBold(bold);
  font.setStyleStrategy(QFont::PreferAntialias);
  for (int size = pixelSize;; --size) {
    font.setPixelSize(size);
    if (size <= 6 || QFontMetrics(font).horizontalAdvance(text) <= width) return font;
  }
}

// Centred on whole pixels: a text then looks the same wherever it stands,
// whatever half pixel the centring would have left.
void DrawCentredText(QPainter& painter, const QRect& rect, const QString& text) {
  const QFontMetrics metrics(painter.font());
  const int x = rect.left() + (rect.width() - metrics.horizontalAdvance(text)) / 2;
  const int baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
  painter.drawText(x, baseline, text);
}

QColor Rgb(QRgb rgb) { return QColor::fromRgba(rgb); }

QLinearGradient Vertical(const QRect& rect, QRgb top, QRgb bottom) {
  QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
  gradient.setColorAt(0, Rgb(top));
  gradient.setColorAt(1, Rgb(bottom));
  return gradient;
}

void FillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QBrush& brush) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(brush);
  painter.drawRoundedRect(rect, radius, radius);
}

// ---------------------------------------------------------------------------
// Drawing.

void DrawCase(QPainter& painter, QSize size, const Look& look) {
  const QRect all(QPoint(0, 0), size);
  painter.fillRect(all, Rgb(look.desk));
  const QRectF body = QRectF(all).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(Rgb(look.caseEdge), 1));
  painter.setBrush(Vertical(all, look.caseTop, look.caseBottom));
  painter.drawRoundedRect(body, 12, 12);
  // A faint light line along the top edge, where the case turns over.
  painter.setPen(QPen(QColor(255, 255, 255, look.mc10 ? 40 : 160), 1));
  painter.drawLine(QPointF(12, 1.5), QPointF(size.width() - 12, 1.5));
}

void DrawWell(QPainter& painter, QSize size, const Look& look) {
  const int left = KeyboardLeft(size);
  const QRectF well(left - 7.5, kFirstRowTop - 6.5, kKeyboardWidth + 12,
                    kKeyAreaBottom - kFirstRowTop + 12);
  painter.setPen(QPen(Rgb(look.wellEdge), 1));
  painter.setBrush(Rgb(look.well));
  painter.drawRoundedRect(well, 7, 7);
}

void DrawPowerLight(QPainter& painter, QSize size, const Look& look) {
  const QPointF centre(size.width() - 30, 11.5);
  QRadialGradient glow(centre, 5);
  glow.setColorAt(0, QColor(255, 120, 100));
  glow.setColorAt(0.6, Rgb(look.accent));
  glow.setColorAt(1, Rgb(look.accent).darker(160));
  painter.setPen(QPen(look.mc10 ? QColor(0, 0, 0) : QColor(120, 120, 120), 1));
  painter.setBrush(glow);
  painter.drawEllipse(centre, 3.5, 3.5);
  painter.setPen(Rgb(look.brandSoft));
  painter.setFont(FittedFont(8, false, "POWER", 40));
  painter.drawText(QRectF(centre.x() - 52, centre.y() - 6, 44, 12),
                   Qt::AlignRight | Qt::AlignVCenter, "POWER");
}

// The MC-10's name in white over the dark case, with a thin red rule.
void DrawMc10Badge(QPainter& painter, QSize size, const Look& look) {
  const int left = KeyboardLeft(size) - 4;
  QFont name = FittedFont(17, true, "MC-10", 80);
  painter.setFont(name);
  painter.setPen(Rgb(look.brand));
  painter.drawText(QRect(left, 0, 80, 22), Qt::AlignLeft | Qt::AlignVCenter, "MC-10");
  const int nameWidth = QFontMetrics(name).horizontalAdvance("MC-10");
  painter.setFont(FittedFont(9, false, "MICRO COLOR COMPUTER", 160));
  painter.setPen(Rgb(look.brandSoft));
  painter.drawText(QRect(left + nameWidth + 10, 0, 170, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   "MICRO COLOR COMPUTER");
  painter.fillRect(QRect(left + nameWidth + 10, 16, 150, 1), Rgb(look.accent));
}

// The Alice's name in red over the light case, underlined by a red band.
void DrawAliceBadge(QPainter& painter, QSize size, const Look& look) {
  const int left = KeyboardLeft(size) - 4;
  QFont name = FittedFont(19, true, "Alice", 80);
  name.setItalic(true);
  painter.setFont(name);
  painter.setPen(Rgb(look.brand));
  painter.drawText(QRect(left, -1, 90, 24), Qt::AlignLeft | Qt::AlignVCenter, "Alice");
  const int nameWidth = QFontMetrics(name).horizontalAdvance("Alice");
  const int bandLeft = left + nameWidth + 12;
  painter.fillRect(QRect(bandLeft, 9, size.width() - 110 - bandLeft, 3), Rgb(look.accent));
  painter.fillRect(QRect(bandLeft, 14, size.width() - 110 - bandLeft, 1), Rgb(look.accent));
}

void DrawArrow(QPainter& painter, const QRectF& area, KeyArrow arrow, QColor colour) {
  const qreal angle = arrow == KeyArrow::kRight  ? 0
                      : arrow == KeyArrow::kDown ? 90
                      : arrow == KeyArrow::kLeft ? 180
                                              : 270;
  painter.save();
  painter.translate(area.center());
  painter.rotate(angle);
  painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(QPointF(-6, 0), QPointF(2, 0));
  QPainterPath head;
  head.moveTo(7, 0);
  head.lineTo(1, -4.5);
  head.lineTo(1, 4.5);
  head.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPath(head);
  painter.restore();
}

// One key cap without its texts: a soft shadow, the skirt, the face.
void DrawCapBody(QPainter& painter, const QRect& cap, const CapColours& colours) {
  FillRounded(painter, QRectF(cap).translated(0.5, 1.5), 4, QColor(0, 0, 0, 70));
  FillRounded(painter, cap, 4, Vertical(cap, colours.faceBottom, colours.skirt));
  const QRect face = FaceRect(cap);
  FillRounded(painter, face, 3, Vertical(face, colours.faceTop, colours.faceBottom));
  painter.setPen(QPen(QColor(255, 255, 255, 110), 1));
  painter.drawLine(QPointF(face.left() + 3, face.top() + 0.5),
                   QPointF(face.right() - 2, face.top() + 0.5));
}

void DrawKey(QPainter& painter, const QRect& cap, const QString& legend, const QString& shifted,
             const SpecialKey* special, const QString& pcKey, const Look& look) {
  const CapColours& colours = special && special->tinted ? look.tinted : look.plain;
  DrawCapBody(painter, cap, colours);
  const QRect face = FaceRect(cap);
  const QRect legendArea = LegendRect(face);
  if (special && special->arrow != KeyArrow::kNone) {
    DrawArrow(painter, legendArea, special->arrow, Rgb(colours.legend));
  } else if (!legend.isEmpty()) {
    const bool word = legend.size() > 1;
    painter.setFont(FittedFont(word ? 9 : 14, true, legend, face.width() - 4));
    painter.setPen(Rgb(colours.legend));
    DrawCentredText(painter, legendArea, legend);
  }
  // What SHIFT gives with the key, in the face's top left corner, as the
  // machines print it above the key's own legend.
  if (!shifted.isEmpty()) {
    painter.setFont(FittedFont(10, true, shifted, face.width() / 3));
    painter.setPen(Rgb(colours.hint));
    painter.drawText(QRect(face.left() + 2, face.top(), face.width() / 3, 11), Qt::AlignLeft | Qt::AlignTop, shifted);
  }
  if (!pcKey.isEmpty()) {
    painter.setFont(FittedFont(9, false, pcKey, face.width() - 3));
    painter.setPen(Rgb(colours.hint));
    DrawCentredText(painter, HintRect(face), pcKey);
  }
}

QString LegendOf(int baseModel, int code, const SpecialKey* special) {
  if (special) return QString::fromLatin1(special->legend);
  const char* legend = MachineKeyLegend(IsMc10(baseModel) ? 0 : 1, code);
  return legend ? QString::fromLatin1(legend) : QString();
}

// The character SHIFT gives with a key, where it is not the key's own
// (letters give their capital either way).
QString ShiftedOf(int baseModel, int code) {
  const char plain = MachineKeyCharacter(baseModel, code, false);
  const char shifted = MachineKeyCharacter(baseModel, code, true);
  if (shifted == 0 || shifted == plain) return {};
  return QString(QLatin1Char(shifted));
}

void DrawKeys(QPainter& painter, QSize size, int baseModel, const Look& look) {
  for (const KeySlot& slot : KeyboardLayout()) {
    const SpecialKey* special = FindSpecialKey(slot.code);
    DrawKey(painter, SlotRect(size, slot), LegendOf(baseModel, slot.code, special), ShiftedOf(baseModel, slot.code),
            special, DefaultPcKeyName(slot.code), look);
  }
}

void DrawCrossCell(QPainter& painter, const QRect& cell, const QString& name, const Look& look) {
  const CapColours& colours = look.plain;
  FillRounded(painter, QRectF(cell).translated(0, 1), 2, QColor(0, 0, 0, 60));
  FillRounded(painter, cell, 2, Vertical(cell, colours.faceTop, colours.faceBottom));
  painter.setFont(FittedFont(8, false, name, cell.width() - 2));
  painter.setPen(Rgb(colours.hint));
  DrawCentredText(painter, cell, name);
}

// Beside the space bar: for each stick, its five keypad keys in a cross,
// up above, fire in the middle.
void DrawJoystickLegend(QPainter& painter, QSize size, const Look& look) {
  const int spaceBarRight = SlotRect(size, *FindKeySlot(kSpaceBarCode)).right();
  const int areaRight = KeyboardLeft(size) + kKeyboardWidth;
  const int top = kCrossTop;
  const int gap = (areaRight - spaceBarRight - 2 * kCrossWidth) / 3;
  for (int stick = 0; stick < 2; ++stick) {
    const int left = spaceBarRight + gap + stick * (kCrossWidth + gap);
    const QString caption = QStringLiteral("Joystick %1").arg(stick);
    painter.setFont(FittedFont(8, true, caption, kCrossWidth));
    painter.setPen(look.mc10 ? Rgb(look.brandSoft) : Rgb(look.brand));
    painter.drawText(QRect(left, top, kCrossWidth, kCrossCaptionHeight), Qt::AlignCenter, caption);
    for (const CrossCell& cell : kCross) {
      const QRect rect(left + cell.column * (kCrossCellWidth + kCrossGap),
                       top + kCrossCaptionHeight + cell.row * (kCrossCellHeight + kCrossGap),
                       kCrossCellWidth, kCrossCellHeight);
      DrawCrossCell(painter, rect, DefaultPcKeyName(kStickFirstCode[stick] + cell.offset),
                    look);
    }
  }
}

}  // namespace

QSize KeyboardPictureSize(int baseModel) {
  return IsMc10(baseModel) ? QSize(552, 222) : QSize(551, 221);
}

QImage DrawKeyboardPicture(int baseModel) {
  const QSize size = KeyboardPictureSize(baseModel);
  QImage picture(size, QImage::Format_RGB32);
  if (picture.isNull()) return picture;
  const Look& look = LookOf(baseModel);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  DrawCase(painter, size, look);
  if (look.mc10)
    DrawMc10Badge(painter, size, look);
  else
    DrawAliceBadge(painter, size, look);
  DrawPowerLight(painter, size, look);
  DrawWell(painter, size, look);
  DrawKeys(painter, size, baseModel, look);
  DrawJoystickLegend(painter, size, look);
  return picture;
}

QString KeyboardPictureShiftedLegend(int baseModel, int code) { return ShiftedOf(baseModel, code); }

int KeyboardPictureKeyAt(int baseModel, QPoint point) {
  for (const KeySlot& slot : KeyboardLayout())
    if (SlotRect(KeyboardPictureSize(baseModel), slot).contains(point)) return slot.code;
  return -1;
}

QRect KeyboardPictureKeyRect(int baseModel, int code) {
  const KeySlot* slot = FindKeySlot(code);
  return slot ? SlotRect(KeyboardPictureSize(baseModel), *slot) : QRect();
}

}  // namespace korvane::ui

#include "ui/screen_widget.h"

#include <QKeyEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace korvane::ui {
namespace {
// The picture's shape: a frame pixel is a third of a dot's width at 100 %.
constexpr int kPictureWidth = kFrameWidth / 3;
}  // namespace

ScreenWidget::ScreenWidget(QWidget* parent)
    : QWidget(parent),
      image_(kFrameWidth, kFrameHeight, QImage::Format_RGB32) {
  setObjectName("screen");
  setAccessibleName("Screen");
  image_.fill(Qt::black);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Never smaller than the picture at 100 %.
  setMinimumSize(kPictureWidth, kFrameHeight);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void ScreenWidget::Present(const FrameBuffer& frame) {
  // Most frames equal the one before (a program waiting at its prompt):
  // one comparison with the last frame's copy, and those cost nothing more.
  const bool same =
      presented_ && std::memcmp(last_.data(), frame.pixels.data(), last_.size() * sizeof(uint32_t)) == 0;
  if (same) return;
  std::memcpy(last_.data(), frame.pixels.data(), last_.size() * sizeof(uint32_t));
  // The frame holds 0x00RRGGBB; the image wants an opaque 0xFFRRGGBB.
  const uint32_t* from = frame.pixels.data();
  for (int y = 0; y < kFrameHeight; ++y) {
    auto* to = reinterpret_cast<uint32_t*>(image_.scanLine(y));
    for (int x = 0; x < kFrameWidth; ++x) to[x] = from[x] | 0xFF000000u;
    from += kFrameWidth;
  }
  presented_ = true;
  update();
}

void ScreenWidget::SetIntegerScaling(bool on) {
  if (on == integerScaling_) return;
  integerScaling_ = on;
  update();
}

QRect ScreenWidget::PictureRect() const {
  double scale = std::min(double(width()) / kPictureWidth, double(height()) / kFrameHeight);
  if (integerScaling_ && scale >= 1) scale = std::floor(scale);
  const int w = static_cast<int>(std::lround(kPictureWidth * scale));
  const int h = static_cast<int>(std::lround(kFrameHeight * scale));
  return QRect((width() - w) / 2, (height() - h) / 2, w, h);
}

void ScreenWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const QRect picture = PictureRect();
  if (picture != rect()) {
    const QRegion around = QRegion(rect()).subtracted(picture);
    for (const QRect& part : around) painter.fillRect(part, Qt::black);
  }
  painter.drawImage(picture, image_);
  if (presented_ && !firstPaintDone_) {
    firstPaintDone_ = true;
    if (onFirstPaint) onFirstPaint();
  }
}

void ScreenWidget::keyPressEvent(QKeyEvent* event) {
  if (onKeyPress) onKeyPress(event);
}

void ScreenWidget::keyReleaseEvent(QKeyEvent* event) {
  if (onKeyRelease) onKeyRelease(event);
}

bool ScreenWidget::focusNextPrevChild(bool) { return false; }

}  // namespace korvane::ui

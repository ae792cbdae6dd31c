#include "ui/screen_widget.h"

#include <QKeyEvent>
#include <QPainter>
#include <cstring>

namespace korvane::ui {

ScreenWidget::ScreenWidget(QWidget* parent)
    : QWidget(parent),
      image_(kFrameWidth, kFrameHeight, QImage::Format_RGB32) {
  setObjectName("screen");
  setAccessibleName("Screen");
  image_.fill(Qt::black);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(1, 1);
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

void ScreenWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(rect(), image_);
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

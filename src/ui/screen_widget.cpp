#include "ui/screen_widget.h"

#include <QKeyEvent>
#include <QPainter>

namespace korvane::ui {

ScreenWidget::ScreenWidget(QWidget* parent)
    : QWidget(parent),
      image_(kFrameWidth, kFrameHeight, QImage::Format_RGB32),
      source_(0, 0, kFrameWidth, kFrameHeight) {
  setObjectName("screen");
  setAccessibleName("Screen");
  image_.fill(Qt::black);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(1, 1);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void ScreenWidget::Present(const FrameBuffer& frame, int top, int bottom) {
  // The frame holds 0x00RRGGBB; the image wants an opaque 0xFFRRGGBB.
  // Most frames equal the one before (a program waiting at its prompt):
  // those cost the copy but no paint.
  const uint32_t* from = frame.pixels.data();
  uint32_t changed = 0;
  for (int y = 0; y < kFrameHeight; ++y) {
    auto* to = reinterpret_cast<uint32_t*>(image_.scanLine(y));
    for (int x = 0; x < kFrameWidth; ++x) {
      const uint32_t pixel = from[x] | 0xFF000000u;
      changed |= to[x] ^ pixel;
      to[x] = pixel;
    }
    from += kFrameWidth;
  }
  const QRect source(0, top, kFrameWidth, bottom - top);
  if (changed == 0 && source == source_ && presented_) return;
  source_ = source;
  presented_ = true;
  update();
}

void ScreenWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(rect(), image_, source_);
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

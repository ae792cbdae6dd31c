// The emulated screen: a copy of the last finished frame, scaled without
// smoothing by the largest factor that fits the widget (a whole one when
// asked and room allows), in the machine's proportions, centred on black. The copy is taken when the frame is presented,
// so a paint never shows a frame the scheduler has begun to overwrite.
#pragma once

#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

#include "video/frame_buffer.h"

namespace korvane::ui {

class ScreenWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ScreenWidget(QWidget* parent = nullptr);

  // Copies `frame` and schedules a paint of it. Repeated presents before
  // the paint cost one paint.
  void Present(const FrameBuffer& frame);

  const QImage& Image() const { return image_; }

  void SetIntegerScaling(bool on);
  // Where the picture goes in the widget.
  QRect PictureRect() const;

  // Keys go to the main window, which owns the machine.
  std::function<void(QKeyEvent*)> onKeyPress;
  std::function<void(QKeyEvent*)> onKeyRelease;
  // Called once, when a presented frame is first painted.
  std::function<void()> onFirstPaint;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  // Tab and Backtab are machine keys here, not focus moves.
  bool focusNextPrevChild(bool next) override;

 private:
  QImage image_;
  std::vector<uint32_t> last_ = std::vector<uint32_t>(kFrameWidth * kFrameHeight, 0);  // the frame as presented
  bool presented_ = false;
  bool firstPaintDone_ = false;
  bool integerScaling_ = false;
};

}  // namespace korvane::ui

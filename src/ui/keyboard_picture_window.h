// The Help menu's window that shows one machine's keyboard picture.
#pragma once

#include <QDialog>
#include <QImage>
#include <functional>

namespace korvane::ui {

class KeyboardPictureWindow : public QDialog {
  Q_OBJECT

 public:
  // Draws the picture of the machine's keyboard (baseModel 0 the MC-10, any
  // other an Alice) and shows it with its caption in `language`. Modeless;
  // deletes itself when closed.
  KeyboardPictureWindow(int baseModel, int language, QWidget* parent = nullptr);

  // The same with a picture drawn elsewhere. A null picture gives the error
  // box when the window first shows, and the window stays open, empty.
  KeyboardPictureWindow(int baseModel, int language, QImage picture, QWidget* parent = nullptr);

  const QImage& Picture() const { return picture_; }

  // A click on a key presses it on the machine for as long as the button
  // is held: called with the machine key code, down then up.
  std::function<void(int code, bool pressed)> onKey;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ShowMissingPictureBox();

  QImage picture_;
  bool alice_;
  int heldCode_ = -1;  // the key a held click holds down
  bool missingPictureReported_ = false;
};

}  // namespace korvane::ui

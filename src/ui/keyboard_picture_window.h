// The Help menu's window that shows one machine's keyboard picture.
#pragma once

#include <QDialog>
#include <QImage>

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

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void ShowMissingPictureBox();

  QImage picture_;
  bool alice_;
  bool missingPictureReported_ = false;
};

}  // namespace korvane::ui

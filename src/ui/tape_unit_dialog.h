// The tape unit: a cassette recorder with its counter, file name, the
// tape's file list and the keys that move and load the tape. Modeless; it
// follows the tape while the machine reads or writes it.
#pragma once

#include <QDialog>
#include <QImage>
#include <QSize>
#include <QTimer>
#include <string>

class QAbstractButton;
class QListWidget;
class QPushButton;

namespace korvane {
struct Machine;
}

namespace korvane::ui {

class EmulatorController;
struct TapeControl;

class TapeUnitDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TapeUnitDialog(EmulatorController& controller, QWidget* parent = nullptr);

  // Sets every text again in the current language.
  void ApplyLanguage();
  // Refreshes the main window forwards from the emulation.
  void ShowTapeCounter();
  void ShowTapeContents();
  void ShowRecordKey();
  // Play stays down while a program starts from the tape.
  void ShowPlayKey();

  // The dialog's size in pixels for its 200 x 271 dialog units in its font.
  QSize DialogUnitsToPixels(QSize units) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildControls();
  void PlaceOverTheMainWindow();
  QWidget* MakeControl(const TapeControl& control);
  void RunCommand(int id);
  Machine& machine();
  // The name box, file list and record key show the tape in the unit again
  // when it was unloaded or replaced behind their back.
  void FollowTapeChange();
  void ShowFileList();

  EmulatorController& controller_;
  QImage picture_;  // drawn at the client area's size, device pixels
  QListWidget* counter_ = nullptr;
  QListWidget* fileName_ = nullptr;
  QListWidget* fileList_ = nullptr;
  QAbstractButton* recordKey_ = nullptr;
  QAbstractButton* playKey_ = nullptr;
  QPushButton* load_ = nullptr;
  QPushButton* unload_ = nullptr;
  // The tape the name box and file list were filled from.
  bool shownLoaded_ = false;
  std::string shownName_;
  QTimer fileListRefresh_;
};

}  // namespace korvane::ui

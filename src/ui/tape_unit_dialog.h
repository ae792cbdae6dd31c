// The tape unit: a cassette recorder with its counter, file name, the
// tape's file list and the keys that move and load the tape. Modeless.
#pragma once

#include <QDialog>

namespace korvane::ui {

class MainWindow;

class TapeUnitDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TapeUnitDialog(MainWindow& window, QWidget* parent = nullptr);

  // Sets every text again in the current language.
  void ApplyLanguage();
  // Refreshes the main window forwards from the emulation.
  void ShowTapeCounter();
  void ShowTapeContents();
  void ShowRecordKey();

 private:
  MainWindow& window_;
};

}  // namespace korvane::ui

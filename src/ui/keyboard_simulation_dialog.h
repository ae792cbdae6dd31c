// Keyboard simulation: types a text file or the clipboard into the machine.
// Modeless; while it is open the settings and keyboard commands are grayed.
#pragma once

#include <QDialog>

namespace korvane::ui {

class MainWindow;

class KeyboardSimulationDialog : public QDialog {
  Q_OBJECT

 public:
  explicit KeyboardSimulationDialog(MainWindow& window, QWidget* parent = nullptr);

  // Sets every text again in the current language.
  void ApplyLanguage();
  // Called by the main window after each typing step.
  void ShowProgress();

 private:
  MainWindow& window_;
};

}  // namespace korvane::ui

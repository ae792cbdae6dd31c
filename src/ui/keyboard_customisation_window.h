// The keyboard customisation window: the machine's keys as buttons, the PC
// key that drives each, and korvane.key. Modeless.
#pragma once

#include <QDialog>

namespace korvane::ui {

class MainWindow;

class KeyboardCustomisationWindow : public QDialog {
  Q_OBJECT

 public:
  explicit KeyboardCustomisationWindow(MainWindow& window, QWidget* parent = nullptr);

  // Sets every text again in the current language.
  void ApplyLanguage();
  // Back to its opening state (no key selected); command 9102 calls it
  // also when the window is already open.
  void Initialise();

 private:
  MainWindow& window_;
};

}  // namespace korvane::ui

// The debugger: registers, memory dump, disassembly, execution control,
// patching and the EF9345 registers. Modeless; the machine stays paused
// (the main window sees to it) while it is open.
#pragma once

#include <QDialog>

namespace korvane::ui {

class MainWindow;

class DebuggerWindow : public QDialog {
  Q_OBJECT

 public:
  explicit DebuggerWindow(MainWindow& window, QWidget* parent = nullptr);

  // Sets every text again in the current language.
  void ApplyLanguage();

 private:
  MainWindow& window_;
};

}  // namespace korvane::ui

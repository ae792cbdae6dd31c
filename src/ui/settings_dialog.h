// The settings dialog: language, machine, write protections, joysticks,
// processor speed, volume and zoom. Modal; the main window runs it.
#pragma once

#include <QDialog>

namespace korvane::ui {

class MainWindow;

class SettingsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SettingsDialog(MainWindow& window, QWidget* parent = nullptr);

  // Sets every text again in the current language.
  void ApplyLanguage();

 private:
  MainWindow& window_;
};

}  // namespace korvane::ui

#include "ui/settings_dialog.h"

#include "ui/main_window.h"

namespace korvane::ui {

// Not built yet: an empty window that names itself.
SettingsDialog::SettingsDialog(MainWindow& window, QWidget* parent) : QDialog(parent), window_(window) {
  setObjectName("KORVANEOPTIONS");
  ApplyLanguage();
}

void SettingsDialog::ApplyLanguage() {}

}  // namespace korvane::ui

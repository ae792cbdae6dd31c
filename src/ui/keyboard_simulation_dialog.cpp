#include "ui/keyboard_simulation_dialog.h"

#include "ui/main_window.h"

namespace korvane::ui {

// Not built yet: an empty window that names itself.
KeyboardSimulationDialog::KeyboardSimulationDialog(MainWindow& window, QWidget* parent) : QDialog(parent), window_(window) {
  setObjectName("KORVANEKEYBSIMULATION");
  setAttribute(Qt::WA_DeleteOnClose);
  ApplyLanguage();
}

void KeyboardSimulationDialog::ApplyLanguage() {}

void KeyboardSimulationDialog::ShowProgress() {}

}  // namespace korvane::ui

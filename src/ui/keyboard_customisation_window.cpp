#include "ui/keyboard_customisation_window.h"

#include "ui/main_window.h"

namespace korvane::ui {

// Not built yet: an empty window that names itself.
KeyboardCustomisationWindow::KeyboardCustomisationWindow(MainWindow& window, QWidget* parent) : QDialog(parent), window_(window) {
  setObjectName("KORVANEKEYBCUSTOMISATION");
  setAttribute(Qt::WA_DeleteOnClose);
  ApplyLanguage();
}

void KeyboardCustomisationWindow::ApplyLanguage() {}

void KeyboardCustomisationWindow::Initialise() {}

}  // namespace korvane::ui

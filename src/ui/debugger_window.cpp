#include "ui/debugger_window.h"

#include "ui/main_window.h"

namespace korvane::ui {

// Not built yet: an empty window that names itself.
DebuggerWindow::DebuggerWindow(MainWindow& window, QWidget* parent) : QDialog(parent), window_(window) {
  setObjectName("KORVANEDEBUG");
  setAttribute(Qt::WA_DeleteOnClose);
  ApplyLanguage();
}

void DebuggerWindow::ApplyLanguage() {}

}  // namespace korvane::ui

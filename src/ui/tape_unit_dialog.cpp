#include "ui/tape_unit_dialog.h"

#include "ui/main_window.h"

namespace korvane::ui {

// Not built yet: an empty window that names itself.
TapeUnitDialog::TapeUnitDialog(MainWindow& window, QWidget* parent) : QDialog(parent), window_(window) {
  setObjectName("KORVANECASSETTE");
  setAttribute(Qt::WA_DeleteOnClose);
  ApplyLanguage();
}

void TapeUnitDialog::ApplyLanguage() {}

void TapeUnitDialog::ShowTapeCounter() {}

void TapeUnitDialog::ShowTapeContents() {}

void TapeUnitDialog::ShowRecordKey() {}

}  // namespace korvane::ui

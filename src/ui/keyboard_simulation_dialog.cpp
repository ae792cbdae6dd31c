#include "ui/keyboard_simulation_dialog.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <string>

#include "core/front_end.h"
#include "core/machine.h"
#include "core/messages.h"
#include "devices/keyboard_simulation.h"
#include "ui/boxes.h"
#include "ui/emulator_controller.h"

namespace korvane::ui {
namespace {

// One step types one character (the screen is redrawn after each), or up
// to a whole line of this many.
constexpr int kOneCharacter = 1;
constexpr int kOneLine = 40;

// The dialog's place, in dialog units from the main window's top left:
// clear of most of the emulated screen the user watches while it types.
constexpr int kLeftUnits = 30;
constexpr int kTopUnits = 20;

// Qt hands back no data, rather than an error, for a clipboard that holds
// nothing; only an application without a clipboard cannot reach one.
std::optional<const QMimeData*> DesktopClipboard() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return std::nullopt;
  return clipboard->mimeData(QClipboard::Clipboard);
}

// The machine takes one byte per key: the clipboard's text goes as Latin-1,
// so an é is the single byte 0xE9 (a character beyond Latin-1 becomes '?').
std::string MachineBytes(const QString& text) { return text.toLatin1().toStdString(); }

}  // namespace

KeyboardSimulationDialog::KeyboardSimulationDialog(EmulatorController& controller, QWidget* parent)
    : QDialog(parent), controller_(controller), clipboard_(DesktopClipboard) {
  setObjectName("KORVANEKEYBSIMULATION");
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  BuildControls();
  connect(&controller_, &EmulatorController::typed, this, &KeyboardSimulationDialog::ShowProgress);

  const KeyboardSimulation& sim = controller_.machine().keyboardSimulation;
  path_->setText(QString::fromStdString(sim.textFilePath));
  everyLine_->setChecked(true);
  SetTypingPace(controller_.machine(), kOneLine);
  ApplyLanguage();
  ShowProgress();

  if (parent) {
    const QFontMetrics metrics(font());
    move(parent->mapToGlobal(
        QPoint(kLeftUnits * metrics.averageCharWidth() / 4, kTopUnits * metrics.height() / 8)));
  }
}

void KeyboardSimulationDialog::BuildControls() {
  fileGroup_ = new QGroupBox(this);
  fileGroup_->setObjectName("textFileGroup");
  browse_ = new QPushButton(fileGroup_);
  browse_->setObjectName("browse");
  path_ = new QLineEdit(fileGroup_);
  path_->setObjectName("textFilePath");
  auto* browseRow = new QHBoxLayout;
  browseRow->addStretch();
  browseRow->addWidget(browse_);
  auto* groupLayout = new QVBoxLayout(fileGroup_);
  groupLayout->addLayout(browseRow);
  groupLayout->addWidget(path_);

  ways_ = new QLabel(this);
  ways_->setObjectName("simulationWays");
  everyKey_ = new QRadioButton(this);
  everyKey_->setObjectName("refreshEveryKey");
  everyLine_ = new QRadioButton(this);
  everyLine_->setObjectName("refreshEveryLine");
  auto* stepRow = new QHBoxLayout;
  stepRow->addWidget(everyKey_);
  stepRow->addWidget(everyLine_);
  stepRow->addStretch();

  // How far the typing has come, in characters of the text.
  progress_ = new QProgressBar(this);
  progress_->setObjectName("typingProgress");

  quit_ = new QPushButton(this);
  quit_->setObjectName("quit");
  fromClipboard_ = new QPushButton(this);
  fromClipboard_->setObjectName("simulateClipboard");
  fromFile_ = new QPushButton(this);
  fromFile_->setObjectName("simulateFile");
  fromFile_->setDefault(true);  // Enter in the path field types that file
  auto* buttonRow = new QHBoxLayout;
  for (QPushButton* button : {quit_, fromClipboard_, fromFile_}) buttonRow->addWidget(button, 1);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fileGroup_);
  layout->addWidget(ways_);
  layout->addLayout(stepRow);
  layout->addWidget(progress_);
  layout->addLayout(buttonRow);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  Machine& m = controller_.machine();
  connect(browse_, &QPushButton::clicked, this, &KeyboardSimulationDialog::Browse);
  connect(everyKey_, &QRadioButton::toggled, this, [&m](bool on) {
    if (on) SetTypingPace(m, kOneCharacter);
  });
  connect(everyLine_, &QRadioButton::toggled, this, [&m](bool on) {
    if (on) SetTypingPace(m, kOneLine);
  });
  connect(quit_, &QPushButton::clicked, this, &QDialog::close);
  connect(fromClipboard_, &QPushButton::clicked, this, &KeyboardSimulationDialog::TypeClipboard);
  connect(fromFile_, &QPushButton::clicked, this, &KeyboardSimulationDialog::TypeFile);
}

void KeyboardSimulationDialog::ApplyLanguage() {
  setWindowTitle(controller_.Text(kMessageSimulationCaption));
  fileGroup_->setTitle(controller_.Text(kMessageTextFileToSend));
  path_->setAccessibleName(controller_.Text(kMessageTextFileToSend));  // the field has no label but its group
  ways_->setText(controller_.Text(kMessageSimulationWays));
  everyKey_->setText(controller_.Text(kMessageRefreshEveryKey));
  everyLine_->setText(controller_.Text(kMessageRefreshEveryLine));
  browse_->setText(controller_.Text(kMessageBrowse));
  quit_->setText(controller_.Text(kMessageQuit));
  fromClipboard_->setText(controller_.Text(kMessageSimulateClipboard));
  fromFile_->setText(controller_.Text(kMessageSimulateFile));
}

void KeyboardSimulationDialog::ShowProgress() {
  const KeyboardSimulation& sim = controller_.machine().keyboardSimulation;
  if (sim.HasText()) {
    total_ = int(std::min<size_t>(sim.text.size(), INT_MAX));
    progress_->setRange(0, total_);
    progress_->setValue(int(std::min<size_t>(sim.index, total_)));
    progress_->setFormat("%v / %m");
  } else if (total_ > 0) {
    progress_->setValue(total_);  // the text has gone: it was typed to its end
  } else {
    // Nothing typed yet, or nothing could be loaded: an empty bar, not the
    // busy animation an empty range would give.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    progress_->setFormat(QString());
  }
}

void KeyboardSimulationDialog::StartProgress() {
  total_ = 0;
  ShowProgress();
}

void KeyboardSimulationDialog::Browse() {
  std::string path = controller_.machine().keyboardSimulation.textFilePath;  // proposed in the chooser
  if (!controller_.ChooseFile(FileKind::kTextToType, path)) return;
  SetTypingFile(controller_.machine(), path);
  path_->setText(QString::fromStdString(path));
}

void KeyboardSimulationDialog::TypeFile() {
  // The field may hold a path typed by hand: that is the file read. A file
  // that cannot be read types nothing; the library's warning names it.
  StartTypingFile(controller_.machine(), path_->text().toStdString());
  StartProgress();
}

void KeyboardSimulationDialog::TypeClipboard() {
  Machine& m = controller_.machine();
  // Whatever was being typed is dropped first, so no step of it runs in the
  // box's own event loop below.
  StopKeyboardSimulation(m);
  QString text;
  if (const std::optional<const QMimeData*> data = clipboard_(); !data) {
    controller_.boxes().Message(this, BoxIcon::kWarning, controller_.Text(kMessageWarningCaption),
                            controller_.Text(kMessageClipboardError));
  } else if (*data && (*data)->hasText()) {
    text = (*data)->text();  // no data, or data that is not text, types nothing, silently
  }
  // Pending even with nothing to type: the next step finds no text and the
  // machine runs on.
  StartTypingText(m, MachineBytes(text));
  StartProgress();
}

void KeyboardSimulationDialog::done(int result) {
  // The main window stops the typing too when this window is destroyed,
  // but that comes later, with the deferred delete; a tick in between must
  // not type on.
  StopKeyboardSimulation(controller_.machine());
  QDialog::done(result);
}

}  // namespace korvane::ui

// Keyboard simulation: types a text file or the clipboard into the machine.
// Modeless; while it is open the settings and keyboard commands are grayed,
// and closing it stops the typing at once.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QMimeData;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace korvane::ui {

class EmulatorController;

class KeyboardSimulationDialog : public QDialog {
  Q_OBJECT

 public:
  explicit KeyboardSimulationDialog(EmulatorController& controller, QWidget* parent = nullptr);

  // Sets every text again in the current language.
  void ApplyLanguage();
  // Called by the main window after each typing step.
  void ShowProgress();

  // Where "Simulate with the clipboard" reads from: the clipboard's data
  // (null when it holds nothing), or no answer at all when there is no
  // clipboard to reach. The desktop's clipboard by default; a test puts an
  // unreachable one in its place.
  using ClipboardSource = std::function<std::optional<const QMimeData*>()>;
  void SetClipboardSource(ClipboardSource source) { clipboard_ = std::move(source); }

  // Every way out (Quit, the close box, Esc) ends here.
  void done(int result) override;

 private:
  void BuildControls();
  void Browse();
  void TypeFile();
  void TypeClipboard();
  void StartProgress();

  EmulatorController& controller_;
  ClipboardSource clipboard_;
  int total_ = 0;  // length of the text being typed, for the progress bar

  QGroupBox* fileGroup_ = nullptr;
  QPushButton* browse_ = nullptr;
  QLineEdit* path_ = nullptr;
  QLabel* ways_ = nullptr;
  QRadioButton* everyKey_ = nullptr;
  QRadioButton* everyLine_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* quit_ = nullptr;
  QPushButton* fromClipboard_ = nullptr;
  QPushButton* fromFile_ = nullptr;
};

}  // namespace korvane::ui

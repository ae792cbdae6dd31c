// The keyboard customisation window: the machine's keys and joysticks as
// buttons, the PC key that drives the selected one, and the next PC key
// pressed here takes it over. The key map changes at once; OK keeps it in
// korvane.key. Modeless.
#pragma once

#include <QDialog>
#include <map>
#include <optional>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvane::ui {

class EmulatorController;

// The object name of the button of machine key `code` ("machineKey17"), and
// back; -1 for a name that is no key button's.
QString KeyButtonName(int code);
int KeyButtonCode(const QString& name);

class KeyboardCustomisationWindow : public QDialog {
  Q_OBJECT

 public:
  explicit KeyboardCustomisationWindow(EmulatorController& controller, QWidget* parent = nullptr);

  // Sets every text again in the current language, and the legends of the
  // current machine.
  void ApplyLanguage();
  // Back to its opening state (no key selected); command 9102 calls it
  // also when the window is already open.
  void Initialise();

  // The machine key code now selected, or nothing.
  std::optional<int> Selection() const { return selection_; }

  // OK, Cancel and the close box all end here.
  void done(int result) override;

 protected:
  // Every key pressed here, Tab, Enter and Esc included, is a PC key to
  // assign, never a dialog shortcut.
  bool event(QEvent* event) override;

 private:
  void BuildKeyboard(QGroupBox* group);
  QGroupBox* BuildStick(int stick);
  QPushButton* AddKeyButton(int code, QWidget* parent);
  void BuildFields(QGridLayout* layout, int row);

  void SelectKey(int code);
  void ReleaseKeyButtons();
  void RefreshFields();
  QString KeyName(int code) const;
  void PcKeyPressed(int scanWord);
  // A key the main window keeps for itself: a short box says why it is not taken.
  void RefuseKeptKey(int scanWord, int qtKey);
  void RestoreDefaults();
  void SaveAndClose();

  bool IsMc10() const;

  EmulatorController& controller_;
  std::optional<int> selection_;

  std::map<int, QPushButton*> keyButtons_;  // by machine key code
  QGroupBox* keyboardGroup_ = nullptr;
  QGroupBox* stickGroups_[2] = {};
  QLabel* codeLabel_ = nullptr;
  QLineEdit* codeField_ = nullptr;
  QLineEdit* pcKeyField_ = nullptr;
  QLineEdit* pcNameField_ = nullptr;
  QLabel* howTo_ = nullptr;
  QLabel* avoid_ = nullptr;
  QPushButton* defaults_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* ok_ = nullptr;
};

}  // namespace korvane::ui

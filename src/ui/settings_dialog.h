// The settings dialog: language, machine, write protections, joysticks,
// processor speed, volume and zoom. Modal; the main window runs it.
//
// The controls hold the edited values until Apply or OK puts them into
// effect together; only the volume is kept apart, in the dialog's own copy,
// because its bar is a picture of the number rather than a place to type it.
// Nothing here writes korvane.ini: the main window saves the settings when
// the program ends.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvane::ui {

class EmulatorController;

// The object name of the button that chooses MachineType `machineType`.
const char* MachineButtonName(int machineType);

class SettingsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit SettingsDialog(EmulatorController& controller, QWidget* parent = nullptr);

  // Sets every text again in the current language.
  void ApplyLanguage();

  // Puts the controls' values into effect, in the order the machine needs
  // them: the machine change, which may restart it, comes last. What the
  // Apply and OK buttons do before staying open or closing.
  void Apply();

  // The processor frequency the machine now running starts with: what
  // "100%" and "Restore all default values" put into the frequency box.
  int NominalFrequency() const;

 private:
  // One text set at run time: a MessageTable row, formatted with `number`
  // where it is not negative ("Disk %i").
  struct Caption {
    QWidget* control;
    int row;
    int number = -1;
  };

  QGroupBox* Group(const char* name, int row);
  QRadioButton* Radio(const char* name, const QString& text, QWidget* parent);
  QCheckBox* Check(const char* name, int row, QWidget* parent, int formatNumber = -1);
  QLabel* Label(const char* name, int row, QWidget* parent);
  QLineEdit* DigitsBox(const char* name, int maxDigits, QWidget* parent);
  QPushButton* Button(const char* name, const QString& text, QWidget* parent);
  QPushButton* SmallButton(const char* name, const QString& text, QWidget* parent);
  void Remember(QWidget* control, int row, int number = -1);

  QWidget* BuildLanguageBox();
  QWidget* BuildMachineBox();
  QWidget* BuildWriteProtectionBox();
  QWidget* BuildOptionalRamBox();
  QWidget* BuildJoystickBox();
  QWidget* BuildKeyboardBox();
  QWidget* BuildProcessorBox();
  QWidget* BuildVolumeBox();
  QWidget* BuildZoomBox();
  QWidget* BuildButtonRow();

  // Puts the settings now in force into the controls.
  void ShowSettings();
  void ShowMachineType(int machineType);
  void SetNumber(QLineEdit* box, uint64_t value);
  static uint64_t NumberIn(const QLineEdit* box);
  void DrawVolumeBar();
  void StepVolume(int delta);
  void RestoreDefaults();

  int ChosenMachineType() const;
  void ChangeMachine(int machineType);

  EmulatorController& controller_;
  std::vector<Caption> captions_;
  int volume_ = 0;  // the dialog's copy until Apply or OK

  QRadioButton* french_ = nullptr;
  QRadioButton* english_ = nullptr;
  std::vector<QRadioButton*> machines_;  // indexed by MachineType
  QCheckBox* tapeProtect_ = nullptr;
  QCheckBox* diskProtect_[2] = {};
  QCheckBox* optionalRam_ = nullptr;
  QRadioButton* stick_[2] = {};
  QLineEdit* frequency_ = nullptr;
  QCheckBox* stopOnInvalid_ = nullptr;
  QCheckBox* integerScaling_ = nullptr;
  QCheckBox* typeByCharacter_ = nullptr;
  QGroupBox* volumeGroup_ = nullptr;
  QLineEdit* volumeBar_ = nullptr;
  QLineEdit* zoomWidth_ = nullptr;
  QLineEdit* zoomHeight_ = nullptr;
};

}  // namespace korvane::ui

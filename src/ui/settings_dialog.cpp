/*
 * Lets the user edit the emulated machine's settings and the window's view settings, and writes
 * them back on Apply or OK. The constructor builds the groups of controls, fills them from the
 * machine through ShowSettings, then captions them through ApplyLanguage. Until Apply runs, edits
 * live in the controls and in volume_, so Cancel simply drops them. Controls whose text depends on
 * the language are registered in captions_ with a message row, which lets ApplyLanguage retitle
 * them after a language change. Apply stores the plain settings first and leaves the machine type
 * to the end, because that change asks for confirmation and resets the machine.
 */
#include "ui/row_text.h"
#include "ui/settings_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>

#include "core/front_end.h"
#include "core/machine.h"
#include "core/messages.h"
#include "ui/emulator_controller.h"

namespace korvane::ui {
namespace {

// Both bounds serve the step buttons and ClampFrequency, so a change here moves what the buttons
// reach as well as what Apply accepts.
constexpr uint64_t kLowestFrequency = 100;
constexpr uint64_t kHighestFrequency = 9999;
constexpr int kHighestVolume = 9;
// With nine steps the full bar is 8 * 9 = 72 characters, the length BuildVolumeBox reserves room
// for.
constexpr int kBarsPerVolumeStep = 8;

// What the dialog puts back with "Restore all default values"; the
// frequency is the running machine's own (NominalFrequency).
constexpr int kDefaultVolume = 4;
// A percentage, used for the width and the height alike.
constexpr int kDefaultZoom = 200;

// The frequency box holds up to nine digits: any of them, doubled, still
// fits the arithmetic, and the result is clamped on Apply anyway.
constexpr int kFrequencyDigits = 9;
// A zoom of up to 999 %, the most the settings file keeps.
constexpr int kZoomDigits = 3;

// The five frequency buttons. Each takes the number in the box (0 when it
// is empty) and the running machine's nominal frequency. The lower bound
// of 100 belongs to the buttons that go down; ">" and ">>" only keep below
// the top, so ">" on an empty box gives 1 and Apply raises it to 100.
struct FrequencyStep {
  // The button's object name; kSpokenNames looks the button up by it, so the two tables must
  // agree.
  const char* name;
  const char* text;
  // A plain function pointer: the entries below are lambdas without captures, which is what lets
  // them convert to it in a constexpr table.
  uint64_t (*step)(uint64_t value, uint64_t nominal);
};

// Halving 150 gives 75, which is raised to 100; doubling 6000 gives 12000, which is cut to 9999.
// The nominal step ignores the number in the box.
constexpr FrequencyStep kFrequencySteps[] = {
    {"frequencyHalve", "<<", [](uint64_t v, uint64_t) { return std::max(v / 2, kLowestFrequency); }},
    {"frequencyDown", "<", [](uint64_t v, uint64_t) { return v <= kLowestFrequency ? kLowestFrequency : v - 1; }},
    {"frequencyNominal", "100%", [](uint64_t, uint64_t nominal) { return nominal; }},
    {"frequencyUp", ">", [](uint64_t v, uint64_t) { return std::min(v + 1, kHighestFrequency); }},
    {"frequencyDouble", ">>", [](uint64_t v, uint64_t) { return std::min(v * 2, kHighestFrequency); }},
};

// What a screen reader says for the buttons whose face is arrows: read
// aloud, "<<" and ">" tell nothing.
struct SpokenName {
  // Must equal an object name given when the button was built, since ApplyLanguage passes over a
  // name it does not find.
  const char* name;
  int row;
};

constexpr SpokenName kSpokenNames[] = {
    {"frequencyHalve", kMessageFrequencyHalveName},
    {"frequencyDown", kMessageFrequencyDownName},
    {"frequencyNominal", kMessageFrequencyNominalName},
    {"frequencyUp", kMessageFrequencyUpName},
    {"frequencyDouble", kMessageFrequencyDoubleName},
    {"volumeDown", kMessageVolumeDownName},
    {"volumeUp", kMessageVolumeUpName},
};

struct ZoomPreset {
  const char* name;
  const char* text;
  // Goes into both zoom boxes, so it must fit in kZoomDigits digits.
  int percent;
};

constexpr ZoomPreset kZoomPresets[] = {
    {"zoom100", "100%", 100},
    {"zoom200", "200%", 200},
    {"zoom300", "300%", 300},
    {"zoom400", "400%", 400},
};

// The buttons stand in three columns of four.
constexpr int kMachinesPerColumn = 4;

// Indexed by machine type, in the order of kMachineTable. The unoffered type 7 needs an entry too,
// or the names of the disk configurations would shift by one.
constexpr const char* kMachineButtonNames[kMachineTypeCount] = {
    "machineMc10",           "machineAlice4K",          "machineAlice32",          "machineAlice90",
    "machineMc10With16K",    "machineAlice4KWith16K",   "machineAlice32With16K",   "machineNone",
    "machineMc10WithDisks",  "machineAlice4KWithDisks", "machineAlice32WithDisks", "machineAlice90WithDisks",
};

// An empty box, read as 0, becomes 100, and 999999999 becomes 9999.
uint64_t ClampFrequency(uint64_t value) { return std::clamp(value, kLowestFrequency, kHighestFrequency); }

}  // namespace

// The index is not checked: callers must pass 0 to kMachineTypeCount - 1.
const char* MachineButtonName(int machineType) { return kMachineButtonNames[machineType]; }

SettingsDialog::SettingsDialog(EmulatorController& controller, QWidget* parent) : QDialog(parent), controller_(controller) {
  setObjectName("KORVANEOPTIONS");
  setModal(true);

  // The Build calls must come before ShowSettings, which uses the control pointers they set. Each
  // returns a widget that the grid places and the dialog owns.
  auto* grid = new QGridLayout(this);
  grid->addWidget(BuildLanguageBox(), 0, 0);
  grid->addWidget(BuildMachineBox(), 0, 1, 1, 2);
  grid->addWidget(BuildWriteProtectionBox(), 1, 0);
  grid->addWidget(BuildOptionalRamBox(), 1, 1);
  grid->addWidget(BuildJoystickBox(), 1, 2);
  grid->addWidget(BuildProcessorBox(), 2, 0);
  grid->addWidget(BuildVolumeBox(), 2, 1);
  grid->addWidget(BuildKeyboardBox(), 2, 2);
  grid->addWidget(BuildZoomBox(), 3, 0, 1, 3);
  grid->addWidget(BuildButtonRow(), 4, 0, 1, 3);
  // Keeps the dialog at its size hint, so it follows captions that grow or shrink with the
  // language and cannot be resized by hand.
  grid->setSizeConstraint(QLayout::SetFixedSize);

  ShowSettings();
  // Has to follow the building, because it walks the captions_ list the builders fill; until then
  // the registered controls have no text.
  ApplyLanguage();
}

// --- Controls ----------------------------------------------------------------

void SettingsDialog::Remember(QWidget* control, int row, int number) { captions_.push_back({control, row, number}); }

// The title is left empty here and comes from message row `row` when ApplyLanguage runs.
QGroupBox* SettingsDialog::Group(const char* name, int row) {
  auto* group = new QGroupBox(this);
  group->setObjectName(name);
  Remember(group, row);
  return group;
}

// Does not register the button for translation: it suits texts that are the same in both
// languages. The language buttons pass an empty text and call Remember themselves.
QRadioButton* SettingsDialog::Radio(const char* name, const QString& text, QWidget* parent) {
  auto* radio = new QRadioButton(text, parent);
  radio->setObjectName(name);
  return radio;
}

// `formatNumber` takes the place of "%i" in the caption, which lets the two disk boxes share one
// message row.
QCheckBox* SettingsDialog::Check(const char* name, int row, QWidget* parent, int formatNumber) {
  auto* check = new QCheckBox(parent);
  check->setObjectName(name);
  Remember(check, row, formatNumber);
  return check;
}

QLabel* SettingsDialog::Label(const char* name, int row, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  // Keeps Qt from guessing at rich text, so a message is shown character for character.
  label->setTextFormat(Qt::PlainText);
  Remember(label, row);
  return label;
}

QLineEdit* SettingsDialog::DigitsBox(const char* name, int maxDigits, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(name);
  box->setAlignment(Qt::AlignRight);
  box->setMaxLength(maxDigits);
  // Accepts digits alone, with no sign or point, but also an empty text, which NumberIn reads as
  // 0.
  box->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), box));
  // Wide enough for the numbers these boxes hold in practice.
  const int shownDigits = std::min(maxDigits, 5);
  // The frequency box takes nine digits but is sized for min(9, 5) = 5; the zoom boxes are sized
  // for all three of theirs. The averageCharWidth term and the 8 pixels leave room around the
  // digits.
  box->setFixedWidth(box->fontMetrics().horizontalAdvance(QString(shownDigits, '0')) +
                     2 * box->fontMetrics().averageCharWidth() + 8);
  return box;
}

QPushButton* SettingsDialog::Button(const char* name, const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);  // Enter in a box means OK, not the nearest step
  return button;
}

QPushButton* SettingsDialog::SmallButton(const char* name, const QString& text, QWidget* parent) {
  QPushButton* button = Button(name, text, parent);
  // The step buttons carry a symbol or two, not a word: no wider than that.
  button->setFixedWidth(button->fontMetrics().horizontalAdvance(text) + 4 * button->fontMetrics().averageCharWidth());
  return button;
}

QWidget* SettingsDialog::BuildLanguageBox() {
  QGroupBox* group = Group("languageGroup", kMessageLanguage);
  french_ = Radio("french", QString(), group);
  english_ = Radio("english", QString(), group);
  // 82 and 83 are message rows, like the named constants passed elsewhere.
  Remember(french_, 82);
  Remember(english_, 83);
  auto* languages = new QButtonGroup(group);
  languages->addButton(french_);
  languages->addButton(english_);
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(french_);
  layout->addWidget(english_);
  layout->addStretch();
  return group;
}

QWidget* SettingsDialog::BuildMachineBox() {
  QGroupBox* group = Group("machineGroup", kMessageComputer);
  auto* machines = new QButtonGroup(group);
  auto* layout = new QGridLayout(group);
  for (int type = 0; type < kMachineTypeCount; ++type) {
    // The loop index is the machine type, and the table row, the button's name, its group id and
    // its place in machines_ all rest on it.
    const MachineConfig& config = kMachineTable[type];
    QRadioButton* radio =
        Radio(MachineButtonName(type), config.offered ? config.label : "", group);
    radio->setEnabled(config.offered);
    // Configuration 7 does not exist: its place in the grid stays empty, so
    // the disk configurations keep their column.
    if (!config.offered) {
      QSizePolicy policy = radio->sizePolicy();
      // A hidden widget normally gives up its space in a layout; this makes it keep it.
      policy.setRetainSizeWhenHidden(true);
      radio->setSizePolicy(policy);
      radio->hide();
    }
    machines->addButton(radio, type);
    // Fills the grid column by column: type 9 goes to row 9 % 4 = 1, column 9 / 4 = 2.
    layout->addWidget(radio, type % kMachinesPerColumn, type / kMachinesPerColumn);
    // The hidden button is stored as well. Without it machines_[8] would be the button of type 9,
    // and ShowMachineType and ChosenMachineType would pick the wrong machine.
    machines_.push_back(radio);
  }
  return group;
}

QWidget* SettingsDialog::BuildWriteProtectionBox() {
  QGroupBox* group = Group("writeProtectionGroup", kMessageWriteProtection);
  tapeProtect_ = Check("tapeProtect", kMessageTape, group);
  // The last argument is the drive number shown in the caption.
  diskProtect_[0] = Check("disk0Protect", kMessageDisk, group, 0);
  diskProtect_[1] = Check("disk1Protect", kMessageDisk, group, 1);
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(tapeProtect_);
  layout->addWidget(diskProtect_[0]);
  layout->addWidget(diskProtect_[1]);
  return group;
}

QWidget* SettingsDialog::BuildOptionalRamBox() {
  QGroupBox* group = Group("optionalRamGroup", kMessageOptionalRam);
  // Not registered in captions_, since an address range reads the same in both languages.
  optionalRam_ = new QCheckBox("$1000-$2FFF", group);
  optionalRam_->setObjectName("optionalRam");
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(optionalRam_);
  layout->addStretch();
  return group;
}

QWidget* SettingsDialog::BuildJoystickBox() {
  QGroupBox* group = Group("joystickGroup", kMessagePcJoystick);
  QLabel* text = Label("emulatesStick", kMessageEmulatesStick, group);
  stick_[0] = Radio("stick0", "0", group);
  stick_[1] = Radio("stick1", "1", group);
  // Makes the two choices exclusive; Apply relies on that when it looks at stick_[1] alone.
  auto* sticks = new QButtonGroup(group);
  sticks->addButton(stick_[0]);
  sticks->addButton(stick_[1]);
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(text);
  auto* choice = new QHBoxLayout;
  choice->addWidget(stick_[0]);
  choice->addWidget(stick_[1]);
  choice->addStretch();
  layout->addLayout(choice);
  layout->addStretch();
  return group;
}

QWidget* SettingsDialog::BuildKeyboardBox() {
  QGroupBox* group = Group("keyboardGroup", kMessagePcKeyboard);
  typeByCharacter_ = Check("typeByCharacter", kMessageTypeByCharacter, group);
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(typeByCharacter_);
  layout->addStretch();
  return group;
}

QWidget* SettingsDialog::BuildProcessorBox() {
  QGroupBox* group = Group("processorGroup", kMessageProcessor);
  frequency_ = DigitsBox("frequency", kFrequencyDigits, group);
  auto* unit = new QLabel("kHz", group);
  unit->setObjectName("frequencyUnit");
  // The buddy link ties the unit to the box, so accessibility tools have a label to read for it.
  unit->setBuddy(frequency_);

  auto* frequencyRow = new QHBoxLayout;
  frequencyRow->addWidget(frequency_);
  frequencyRow->addWidget(unit);
  frequencyRow->addStretch();

  auto* steps = new QHBoxLayout;
  for (const FrequencyStep& step : kFrequencySteps) {
    QPushButton* button = SmallButton(step.name, step.text, group);
    // Capturing `step` by reference is sound because it refers to an element of kFrequencySteps,
    // which outlives the dialog.
    connect(button, &QPushButton::clicked, this, [this, &step] {
      // Works on whatever the box holds at the click, typed or stepped, and changes only the box;
      // the machine's speed waits for Apply.
      SetNumber(frequency_, step.step(NumberIn(frequency_), NominalFrequency()));
    });
    steps->addWidget(button);
  }
  steps->addStretch();

  stopOnInvalid_ = Check("stopOnInvalidOpcode", kMessageStopOnIllegalOpcode, group);
  auto* layout = new QVBoxLayout(group);
  layout->addLayout(frequencyRow);
  layout->addLayout(steps);
  layout->addWidget(stopOnInvalid_);
  return group;
}

QWidget* SettingsDialog::BuildVolumeBox() {
  // Kept in a member because ApplyLanguage later borrows the group's title as the bar's accessible
  // name.
  volumeGroup_ = Group("volumeGroup", kMessageVolume);
  QPushButton* down = SmallButton("volumeDown", "<", volumeGroup_);
  QPushButton* up = SmallButton("volumeUp", ">", volumeGroup_);
  volumeBar_ = new QLineEdit(volumeGroup_);
  volumeBar_->setObjectName("volumeBar");
  // The bar is a display, not an input: the value itself is volume_, which the two buttons change
  // through StepVolume.
  volumeBar_->setEnabled(false);
  const QString fullBar(kBarsPerVolumeStep * kHighestVolume, '|');
  volumeBar_->setMinimumWidth(volumeBar_->fontMetrics().horizontalAdvance(fullBar) + 12);
  connect(down, &QPushButton::clicked, this, [this] { StepVolume(-1); });
  connect(up, &QPushButton::clicked, this, [this] { StepVolume(+1); });

  auto* bar = new QHBoxLayout;
  bar->addWidget(down);
  bar->addWidget(volumeBar_, 1);
  bar->addWidget(up);
  auto* layout = new QVBoxLayout(volumeGroup_);
  layout->addLayout(bar);
  layout->addStretch();
  return volumeGroup_;
}

QWidget* SettingsDialog::BuildZoomBox() {
  QGroupBox* group = Group("zoomGroup", kMessageZoomFactor);
  zoomWidth_ = DigitsBox("zoomWidth", kZoomDigits, group);
  zoomHeight_ = DigitsBox("zoomHeight", kZoomDigits, group);

  // Each box sits between its name and its unit: "Width [200] % of 336 pixels".
  auto* boxes = new QGridLayout;
  // The reference captures are fine here, as the lambda is called just below and never stored.
  auto addLine = [&](int line, const char* before, int beforeRow, QLineEdit* box, const char* after, int afterRow) {
    QLabel* name = Label(before, beforeRow, group);
    name->setBuddy(box);
    boxes->addWidget(name, line, 0);
    boxes->addWidget(box, line, 1);
    boxes->addWidget(Label(after, afterRow, group), line, 2);
  };
  addLine(0, "zoomWidthLabel", kMessageZoomWidth, zoomWidth_, "zoomWidthUnit", kMessageZoomWidthUnit);
  addLine(1, "zoomHeightLabel", kMessageZoomHeight, zoomHeight_, "zoomHeightUnit", kMessageZoomHeightUnit);
  // The empty fourth column takes all spare width, which keeps name, box and unit side by side.
  boxes->setColumnStretch(3, 1);

  auto* presets = new QHBoxLayout;
  for (const ZoomPreset& preset : kZoomPresets) {
    QPushButton* button = SmallButton(preset.name, preset.text, group);
    // A copy for the lambda to hold by value, as it runs long after the loop has ended.
    const int percent = preset.percent;
    // A preset sets both directions to one percentage; typing in the boxes is the way to give
    // width and height different ones.
    connect(button, &QPushButton::clicked, this, [this, percent] {
      SetNumber(zoomWidth_, percent);
      SetNumber(zoomHeight_, percent);
    });
    presets->addWidget(button);
  }
  presets->addStretch();
  integerScaling_ = Check("integerScaling", kMessageIntegerScaling, group);

  auto* layout = new QVBoxLayout(group);
  layout->addLayout(boxes);
  layout->addLayout(presets);
  layout->addWidget(integerScaling_);
  return group;
}

QWidget* SettingsDialog::BuildButtonRow() {
  auto* row = new QWidget(this);
  QPushButton* cancel = Button("cancel", QString(), row);
  QPushButton* defaults = Button("defaults", QString(), row);
  QPushButton* apply = Button("apply", QString(), row);
  QPushButton* ok = Button("ok", QString(), row);
  // Enter presses OK from the text boxes, which works together with autoDefault being off on the
  // other buttons.
  ok->setDefault(true);
  Remember(cancel, 78);
  Remember(defaults, 77);
  Remember(apply, 76);
  Remember(ok, 79);
  // Drops the edits not yet applied; what an earlier press of Apply stored stays in force.
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(defaults, &QPushButton::clicked, this, &SettingsDialog::RestoreDefaults);
  connect(apply, &QPushButton::clicked, this, [this] {
    Apply();
    ApplyLanguage();  // the language may have changed
  });
  // No retitling here, unlike Apply, because the dialog closes. It closes even when the user
  // declines the machine change.
  connect(ok, &QPushButton::clicked, this, [this] {
    Apply();
    accept();
  });

  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(cancel);
  layout->addWidget(defaults);
  layout->addStretch();
  layout->addWidget(apply);
  layout->addWidget(ok);
  return row;
}

// --- Texts -------------------------------------------------------------------

void SettingsDialog::ApplyLanguage() {
  // Read from the machine's settings, not from the radio buttons, so choosing a language retitles
  // nothing until Apply has stored it.
  const int language = controller_.machine().settings.language;
  auto text = [language](int row) { return RowText(row, language); };
  setWindowTitle(text(kMessageSettingsCaption));
  for (const Caption& caption : captions_) {
    QString value = text(caption.row);
    // Zero counts as a number because drive 0 needs it; a negative value means the caption has
    // nothing to fill in.
    if (caption.number >= 0) value.replace("%i", QString::number(caption.number));
    // The kind of control decides the setter. QAbstractButton covers radio buttons, check boxes
    // and push buttons in one case.
    if (auto* group = qobject_cast<QGroupBox*>(caption.control))
      group->setTitle(value);
    else if (auto* button = qobject_cast<QAbstractButton*>(caption.control))
      button->setText(value);
    else if (auto* label = qobject_cast<QLabel*>(caption.control))
      label->setText(value);
  }
  // The bar has no label of its own; its group names it.
  volumeBar_->setAccessibleName(volumeGroup_->title());
  // Comes after the captions, and sets the accessible name only, so the arrows stay on the
  // buttons' faces.
  for (const SpokenName& spoken : kSpokenNames)
    if (auto* button = findChild<QAbstractButton*>(spoken.name))
      button->setAccessibleName(text(spoken.row));
}

// --- Values --------------------------------------------------------------------

void SettingsDialog::SetNumber(QLineEdit* box, uint64_t value) { box->setText(QString::number(value)); }

// An empty text converts to 0. The validator and the length limit leave at most nine digits, which
// cannot overflow.
uint64_t SettingsDialog::NumberIn(const QLineEdit* box) { return box->text().toULongLong(); }

int SettingsDialog::NominalFrequency() const {
  // The machine in use decides, not the button selected in the dialog.
  return kMachineTable[controller_.machine().settings.machineType].frequencyKhz;
}

void SettingsDialog::ShowMachineType(int machineType) {
  // A type outside the table leaves the selection as it was instead of indexing past machines_.
  if (machineType >= 0 && machineType < kMachineTypeCount) machines_[machineType]->setChecked(true);
}

void SettingsDialog::ShowSettings() {
  const Machine& m = controller_.machine();
  const Settings& s = m.settings;
  (s.language == kEnglish ? english_ : french_)->setChecked(true);
  ShowMachineType(s.machineType);
  // Any assignment other than 1 selects stick 0, so one button is always checked.
  stick_[s.joystickAssignment == 1 ? 1 : 0]->setChecked(true);
  SetNumber(frequency_, static_cast<unsigned>(s.frequencyKhz));
  // Zoom and scaling belong to the window, not the machine, and so come from the controller's view
  // settings.
  const ViewSettings& view = controller_.view();
  SetNumber(zoomWidth_, static_cast<unsigned>(view.zoomWidth));
  SetNumber(zoomHeight_, static_cast<unsigned>(view.zoomHeight));
  stopOnInvalid_->setChecked(s.stopOnInvalidOpcode);
  integerScaling_->setChecked(view.integerScaling);
  typeByCharacter_->setChecked(s.typeByCharacter);
  tapeProtect_->setChecked(m.tape.writeProtect);
  diskProtect_[0]->setChecked(m.disks[0].writeProtect);
  diskProtect_[1]->setChecked(m.disks[1].writeProtect);
  optionalRam_->setChecked(s.optionalRam);
  // A working copy: the buttons change it, and the machine's volume follows at Apply.
  volume_ = s.volume;
  DrawVolumeBar();
}

// Volume 4 draws 4 * 8 = 32 bars; a negative volume draws none.
void SettingsDialog::DrawVolumeBar() { volumeBar_->setText(QString(kBarsPerVolumeStep * std::max(volume_, 0), '|')); }

void SettingsDialog::StepVolume(int delta) {
  // Each button only moves toward its end of 0..9; a louder value read from
  // an old settings file can still be turned down.
  if (delta < 0 && volume_ > 0) --volume_;
  // A volume of 12 therefore stays at 12 on ">" and goes to 11 on "<".
  if (delta > 0 && volume_ < kHighestVolume) ++volume_;
  DrawVolumeBar();
}

// The language stays: a user who reads one language would otherwise meet
// the other at once, and it is no setting of the machine's.
void SettingsDialog::RestoreDefaults() {
  // Changes the controls and volume_ alone; nothing reaches the machine before Apply or OK.
  ShowMachineType(kDefaultMachineType);
  stick_[0]->setChecked(true);
  // The nominal speed of the machine now running, which may differ from the default type just
  // selected. If Apply then changes the machine, ChangeMachine rewrites the box.
  SetNumber(frequency_, NominalFrequency());
  stopOnInvalid_->setChecked(false);
  integerScaling_->setChecked(false);
  // Taken from a fresh Settings, so this default follows the one declared there.
  typeByCharacter_->setChecked(Settings{}.typeByCharacter);
  SetNumber(zoomWidth_, kDefaultZoom);
  SetNumber(zoomHeight_, kDefaultZoom);
  tapeProtect_->setChecked(true);
  diskProtect_[0]->setChecked(true);
  diskProtect_[1]->setChecked(true);
  optionalRam_->setChecked(false);
  volume_ = kDefaultVolume;
  DrawVolumeBar();
}

// --- Apply -----------------------------------------------------------------------

void SettingsDialog::Apply() {
  Machine& m = controller_.machine();
  // Starting from a copy of the current settings keeps the fields not assigned below, among them
  // the machine type, which changes only through ChangeMachine.
  Settings s = m.settings;
  s.frequencyKhz = static_cast<int>(ClampFrequency(NumberIn(frequency_)));
  s.language = english_->isChecked() ? kEnglish : kFrench;
  s.joystickAssignment = stick_[1]->isChecked() ? 1 : 0;
  s.stopOnInvalidOpcode = stopOnInvalid_->isChecked();
  s.typeByCharacter = typeByCharacter_->isChecked();
  s.volume = volume_;
  // The new settings are handed over before the announcement, so whoever reacts to it by reading
  // the language finds the new one.
  ApplySettings(m, s);
  controller_.Announce(kChangeLanguage);
  // A reference, so the assignments below change the controller's own view settings; the size
  // change is announced once all three are in.
  ViewSettings& view = controller_.view();
  view.zoomWidth = static_cast<int>(NumberIn(zoomWidth_));
  view.zoomHeight = static_cast<int>(NumberIn(zoomHeight_));
  view.integerScaling = integerScaling_->isChecked();
  controller_.Announce(kChangeWindowSize);
  // The protections and the optional RAM go through their own setters on the machine, not through
  // the Settings copy.
  SetTapeWriteProtection(m, tapeProtect_->isChecked());
  SetDiskWriteProtection(m, 0, diskProtect_[0]->isChecked());
  SetDiskWriteProtection(m, 1, diskProtect_[1]->isChecked());
  SetOptionalRam(m, optionalRam_->isChecked());
  // Kept behind the other settings because it may stop at a question and may reset the machine.
  ChangeMachine(ChosenMachineType());
  // The menu, the status bar and the tape unit's record key follow the
  // protection and the machine.
  controller_.Announce(kChangeMedia);
}

int SettingsDialog::ChosenMachineType() const {
  for (int type = 0; type < kMachineTypeCount; ++type)
    if (machines_[type]->isChecked()) return type;
  // Reached when no button is checked. Returning the current type makes ChangeMachine do nothing.
  return controller_.machine().settings.machineType;
}

void SettingsDialog::ChangeMachine(int machineType) {
  Machine& m = controller_.machine();
  // Applying other settings, such as the volume, thus brings up no question and no reset.
  if (machineType == m.settings.machineType) return;
  // Declined, the machine keeps running as it was and the buttons keep
  // showing the choice; everything applied before this stays in force.
  if (!controller_.AskConfirmation(kMessageConfirmMachineChange)) return;
  // A new machine starts at its own speed, whatever the box said.
  SetMachineType(m, machineType);
  // Brings the box in line with the new speed; otherwise the next Apply would put the old number
  // back.
  SetNumber(frequency_, static_cast<unsigned>(m.settings.frequencyKhz));
  // Follows SetMachineType, so the reset starts the machine as the new type.
  controller_.HardReset();
}

}  // namespace korvane::ui

#include "ui/keyboard_customisation_window.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "core/front_end.h"
#include "core/host_file.h"
#include "core/machine.h"
#include "core/messages.h"
#include "core/warnings.h"
#include "devices/keyboard.h"
#include "ui/emulator_controller.h"
#include "ui/keyboard_customisation_keys.h"
#include "ui/pc_keys.h"
#include "ui/scan_codes.h"

namespace korvane::ui {

namespace {

// MessageTable rows of this window.
constexpr int kStickGroupRows[2] = {kMessageJoystick0, kMessageJoystick1};
// Up, down, left, right, as the stick's codes run.
constexpr int kDirectionRows[4] = {kMessageUp, kMessageDown, kMessageLeft, kMessageRight};
constexpr const char* kFireLegend = "¤";

constexpr const char* kStickGroupNames[2] = {"stick0Group", "stick1Group"};

// Where each stick button sits in its cross: up, down, left, right, fire.
constexpr int kStickCell[kStickKeyCount][2] = {{0, 1}, {2, 1}, {1, 0}, {1, 2}, {1, 1}};

// Half-key steps each keyboard row starts to the right, as on the machine.
constexpr int kRowIndent[] = {1, 0, 0, 0, 6};

}  // namespace

QString KeyButtonName(int code) { return QStringLiteral("machineKey%1").arg(code); }

int KeyButtonCode(const QString& name) {
  if (!name.startsWith(QStringLiteral("machineKey"))) return -1;
  bool ok = false;
  const int code = name.mid(10).toInt(&ok);
  return ok ? code : -1;
}

KeyboardCustomisationWindow::KeyboardCustomisationWindow(EmulatorController& controller, QWidget* parent)
    : QDialog(parent), controller_(controller) {
  setObjectName("KORVANEKEYBCUSTOMISATION");
  setAttribute(Qt::WA_DeleteOnClose);
  // The window itself holds the focus, so that every key pressed reaches it
  // and no button or field takes one for its own.
  setFocusPolicy(Qt::StrongFocus);

  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  keyboardGroup_ = new QGroupBox(this);
  keyboardGroup_->setObjectName("keyboardGroup");
  BuildKeyboard(keyboardGroup_);
  top->addWidget(keyboardGroup_);
  for (int stick = 0; stick < 2; ++stick) {
    stickGroups_[stick] = BuildStick(stick);
    top->addWidget(stickGroups_[stick], 0, Qt::AlignTop);
  }
  layout->addLayout(top);

  auto* fields = new QGridLayout;
  BuildFields(fields, 0);
  layout->addLayout(fields);

  howTo_ = new QLabel(this);
  howTo_->setObjectName("howTo");
  howTo_->setWordWrap(true);
  layout->addWidget(howTo_);
  avoid_ = new QLabel(this);
  avoid_->setObjectName("avoid");
  avoid_->setWordWrap(true);
  layout->addWidget(avoid_);

  auto* buttons = new QHBoxLayout;
  defaults_ = new QPushButton(this);
  cancel_ = new QPushButton(this);
  ok_ = new QPushButton("OK", this);
  defaults_->setObjectName("defaults");
  cancel_->setObjectName("cancel");
  ok_->setObjectName("ok");
  ok_->setDefault(true);
  for (QPushButton* button : {defaults_, cancel_, ok_}) button->setFocusPolicy(Qt::NoFocus);
  buttons->addWidget(defaults_);
  buttons->addStretch();
  buttons->addWidget(cancel_);
  buttons->addWidget(ok_);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(defaults_, &QPushButton::clicked, this, &KeyboardCustomisationWindow::RestoreDefaults);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(ok_, &QPushButton::clicked, this, &KeyboardCustomisationWindow::SaveAndClose);

  ApplyLanguage();
}

// --- Building ------------------------------------------------------------------

QPushButton* KeyboardCustomisationWindow::AddKeyButton(int code, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setObjectName(KeyButtonName(code));
  // Checked marks the selected key, so it stays visible while a PC key is
  // awaited.
  button->setCheckable(true);
  button->setFocusPolicy(Qt::NoFocus);
  connect(button, &QPushButton::clicked, this, [this, code] { SelectKey(code); });
  keyButtons_[code] = button;
  return button;
}

void KeyboardCustomisationWindow::BuildKeyboard(QGroupBox* group) {
  const QFontMetrics metrics = fontMetrics();
  const int spacing = 2;
  const int unit = std::max(26, metrics.horizontalAdvance("Shift") / 2 + 12);
  const int height = metrics.height() + 10;
  auto* rows = new QVBoxLayout(group);
  rows->setSpacing(spacing);
  const auto keyboard = KeyboardRows();
  for (size_t r = 0; r < keyboard.size(); ++r) {
    auto* row = new QHBoxLayout;
    row->setSpacing(spacing);
    row->addSpacing(kRowIndent[r] * (unit + spacing) / 2);
    for (int code : keyboard[r]) {
      QPushButton* button = AddKeyButton(code, group);
      const int width = KeyWidth(code);
      button->setFixedSize(width * unit + (width - 1) * spacing, height);
      row->addWidget(button);
    }
    row->addStretch();
    rows->addLayout(row);
  }
}

QGroupBox* KeyboardCustomisationWindow::BuildStick(int stick) {
  auto* group = new QGroupBox(this);
  group->setObjectName(kStickGroupNames[stick]);
  auto* cross = new QGridLayout(group);
  cross->setSpacing(2);
  const int height = fontMetrics().height() + 10;
  for (int k = 0; k < kStickKeyCount; ++k) {
    QPushButton* button = AddKeyButton(kStickCodes[stick][k], group);
    button->setFixedHeight(height);
    cross->addWidget(button, kStickCell[k][0], kStickCell[k][1]);
  }
  return group;
}

void KeyboardCustomisationWindow::BuildFields(QGridLayout* layout, int row) {
  codeLabel_ = new QLabel(this);
  codeLabel_->setObjectName("machineKeyCodeLabel");
  codeLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* pcLabel = new QLabel("PC", this);
  pcLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  codeField_ = new QLineEdit(this);
  pcKeyField_ = new QLineEdit(this);
  pcNameField_ = new QLineEdit(this);
  codeField_->setObjectName("machineKeyCode");
  pcKeyField_->setObjectName("pcKeyCode");
  pcNameField_->setObjectName("pcKeyName");
  codeLabel_->setBuddy(codeField_);
  pcLabel->setBuddy(pcKeyField_);
  // The key's name stands beside its code under the same label.
  pcNameField_->setAccessibleName(pcLabel->text());
  const int shortWidth = fontMetrics().horizontalAdvance("0000") + 16;
  for (QLineEdit* field : {codeField_, pcKeyField_, pcNameField_}) {
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
  }
  codeField_->setFixedWidth(shortWidth);
  pcKeyField_->setFixedWidth(shortWidth);
  layout->addWidget(codeLabel_, row, 0);
  layout->addWidget(codeField_, row, 1);
  layout->addWidget(pcLabel, row, 2);
  layout->addWidget(pcKeyField_, row, 3);
  layout->addWidget(pcNameField_, row, 4);
  layout->setColumnStretch(4, 1);
}

// --- Texts -----------------------------------------------------------------------

bool KeyboardCustomisationWindow::IsMc10() const { return (controller_.machine().settings.machineType & 3) == 0; }

void KeyboardCustomisationWindow::ApplyLanguage() {
  const int language = controller_.machine().settings.language;
  const bool mc10 = IsMc10();
  setWindowTitle(
      QString::asprintf(MessageText(kMessageKeyboardCaption, language), mc10 ? "MC10 QWERTY" : "Alice AZERTY"));
  codeLabel_->setText(QString::asprintf(MessageText(kMessageScanCodeLabel, language), mc10 ? "MC10" : "Alice"));
  codeField_->setAccessibleName(codeLabel_->text());
  pcKeyField_->setAccessibleName("PC");
  howTo_->setText(controller_.Text(kMessageKeyMapHowTo).replace("%s", mc10 ? "MC-10" : "Alice"));
  avoid_->setText(controller_.Text(kMessageKeyMapAvoid));
  keyboardGroup_->setTitle(controller_.Text(kMessageKeyboardGroup));
  // The cross of a stick is as wide as its longest word needs, no wider.
  int stickButtonWidth = fontMetrics().horizontalAdvance(QString::fromUtf8(kFireLegend));
  for (int row : kDirectionRows)
    stickButtonWidth = std::max(stickButtonWidth, fontMetrics().horizontalAdvance(controller_.Text(row)));
  stickButtonWidth += 16;
  for (int stick = 0; stick < 2; ++stick) {
    stickGroups_[stick]->setTitle(controller_.Text(kStickGroupRows[stick]));
    for (int k = 0; k < 4; ++k) keyButtons_.at(kStickCodes[stick][k])->setText(controller_.Text(kDirectionRows[k]));
    keyButtons_.at(kStickCodes[stick][4])->setText(QString::fromUtf8(kFireLegend));
    for (int code : kStickCodes[stick]) keyButtons_.at(code)->setFixedWidth(stickButtonWidth);
  }
  const int baseModel = controller_.machine().settings.machineType & 3;
  for (const auto& [code, button] : keyButtons_)
    if (const char* legend = MachineKeyLegend(baseModel, code)) button->setText(QString::fromUtf8(legend));
  defaults_->setText(controller_.Text(kMessageDefaultValues));
  cancel_->setText(controller_.Text(kMessageKeyMapCancel));
  RefreshFields();
}

// --- Behaviour ---------------------------------------------------------------------

void KeyboardCustomisationWindow::Initialise() {
  selection_.reset();
  ReleaseKeyButtons();
  // Changing the machine or a second key window while keys are being
  // reassigned would pull the legends and the map from under the user.
  controller_.Announce(kChangeMenuState);
  ApplyLanguage();
  setFocus();
}

void KeyboardCustomisationWindow::SelectKey(int code) {
  ReleaseKeyButtons();
  keyButtons_.at(code)->setChecked(true);
  selection_ = code;
  RefreshFields();
  setFocus();
}

void KeyboardCustomisationWindow::ReleaseKeyButtons() {
  for (const auto& entry : keyButtons_) entry.second->setChecked(false);
}

void KeyboardCustomisationWindow::RefreshFields() {
  if (!selection_) {
    for (QLineEdit* field : {codeField_, pcKeyField_, pcNameField_}) field->clear();
    return;
  }
  codeField_->setText(QString::asprintf("%02x", *selection_));
  const int word = ShownScanWord(controller_.machine().keyMap, *selection_);
  pcKeyField_->setText(QString::asprintf("%03x", word));
  if (word == 0) {
    pcNameField_->setText(controller_.Text(kMessageNotEmulated));
  } else if (const char* name = PcKeyName(word)) {
    pcNameField_->setText(QString::fromUtf8(name));
  } else {
    pcNameField_->setText(controller_.Text(kMessageKeyTextUnknown));
  }
}

bool KeyboardCustomisationWindow::event(QEvent* event) {
  const bool isKey = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress ||
                     event->type() == QEvent::KeyRelease;
  if (isKey && IsSystemKey(static_cast<QKeyEvent*>(event))) return QDialog::event(event);
  switch (event->type()) {
    case QEvent::ShortcutOverride:
      // Claimed, so that no shortcut or default button takes the key first.
      event->accept();
      return true;
    case QEvent::KeyPress: {
      auto* key = static_cast<QKeyEvent*>(event);
      // A held key would ask its question again at every repeat.
      if (!key->isAutoRepeat()) {
        const int word = ScanWordFromNativeScanCode(key->nativeScanCode());
        // A machine key given one of the main window's own keys could
        // never be pressed.
        if (word >= 0 && controller_.WindowKeepsKey(key->key()))
          RefuseKeptKey(word, key->key());
        else if (word >= 0)
          PcKeyPressed(word);
      }
      return true;
    }
    case QEvent::KeyRelease:
      return true;
    default:
      return QDialog::event(event);
  }
}

// A machine key as its button shows it ("Z", "BREAK"); a stick's
// direction with its stick's name.
QString KeyboardCustomisationWindow::KeyName(int code) const {
  const auto button = keyButtons_.find(code);
  if (button == keyButtons_.end()) return QString::number(code);
  QString name = button->second->text().remove('&');
  for (int stick = 0; stick < 2; ++stick)
    if (std::find(std::begin(kStickCodes[stick]), std::end(kStickCodes[stick]), code) != std::end(kStickCodes[stick]))
      return controller_.Text(kStickGroupRows[stick]) + " " + name;
  return name;
}

void KeyboardCustomisationWindow::PcKeyPressed(int scanWord) {
  AssignPcKey(controller_.machine().keyMap, selection_, PressedPcKeyIndex(scanWord), [&](int otherCode) {
    return controller_.boxes().Confirm(nullptr, controller_.Text(kMessageConfirmationCaption),
                                       controller_.Text(kMessageKeyAlreadyUsedNamed).replace("%s", KeyName(otherCode)),
                                       BoxIcon::kNone);
  });
  RefreshFields();
}

void KeyboardCustomisationWindow::RefuseKeptKey(int scanWord, int qtKey) {
  const char* name = PcKeyName(scanWord);
  const QString key = name ? QString::fromUtf8(name) : QKeySequence(qtKey).toString(QKeySequence::NativeText);
  controller_.boxes().Message(this, BoxIcon::kWarning, controller_.Text(kMessageWarningCaption),
                              controller_.Text(kMessageKeyKeptByKorvane).replace("%s", key));
  setFocus();
}

void KeyboardCustomisationWindow::RestoreDefaults() {
  Machine& m = controller_.machine();
  // In force at once, like any change; korvane.key is left alone until OK
  // writes the map, so Cancel still leaves the next hard reset its map.
  SetKeyMap(m, DefaultKeyMap());
  ReleaseKeyButtons();
  selection_.reset();
  RefreshFields();
}

void KeyboardCustomisationWindow::SaveAndClose() {
  Machine& m = controller_.machine();
  // Written whole or not at all: a failure leaves the old file as it was and
  // the new map in memory only, until the next hard reset, and says so.
  std::vector<uint8_t> bytes(m.keyMap.size());
  for (size_t i = 0; i < m.keyMap.size(); ++i) bytes[i] = static_cast<uint8_t>(m.keyMap[i]);
  // Read-only settings (another Korvane writes them): in memory only.
  if (!m.settingsReadOnly && WriteHostFile(m.keyMapPath, bytes) != WriteOutcome::kWritten)
    PostWarningAbout(m, kMessageWriteFailed, m.keyMapPath);
  accept();
}

void KeyboardCustomisationWindow::done(int result) {
  QDialog::done(result);  // hidden first: the menu no longer waits for it
  controller_.Announce(kChangeMenuState);
}

}  // namespace korvane::ui

/*
 * Shows the emulated machine's processor, memory and EF9345 in one dialog, lets the user change
 * registers and memory, and runs the processor by single steps or from a timer. The constructor
 * builds the groups, gives the controls their texts by object name and then fills them from the
 * machine. The Show methods copy machine state into the controls; the commands parse the fields,
 * change the machine and call the Show methods again, so the machine holds the truth and the
 * fields are a view of it. Exec sets the run mode and the stop address that RunTimerTick tests. It
 * relies on ShowDisassemblyAtPc, which also works out the return address for Step over and so has
 * to run first.
 */
#include "ui/debugger_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <vector>

#include "core/front_end.h"
#include "core/machine.h"
#include "core/messages.h"
#include "core/scheduler.h"
#include "files/binary_file.h"
#include "ui/debugger_lines.h"
#include "ui/debugger_list.h"
#include "ui/emulator_controller.h"
#include "video/display.h"
#include "video/ef9345.h"

namespace korvane::ui {
namespace {

constexpr int kRunTimerMilliseconds = 100;
// An upper bound on the work of one tick: with a tick every 100 ms, a run gets at most about
// 50,000 instructions a second, and the event loop gets its turn between batches.
constexpr int kInstructionsPerTick = 5000;

// The register fields, in the order of the window.
enum RegisterIndex { kPc, kA, kB, kX, kS, kCc };
// `digits` rules the whole round trip of a register: the width and maximum length of its field,
// how many digits are parsed and whether the value is printed with Hex2 or Hex4.
struct RegisterField {
  const char* label;
  const char* objectName;
  int digits;
};
// The entries must stay in the order of RegisterIndex: the position in this table is the index
// handed to RegisterValue and SetRegister. A swapped pair would show one register under another's
// label and store it there.
constexpr std::array<RegisterField, 6> kRegisterFields{{
    {"PC", "debuggerPc", 4},
    {"A", "debuggerA", 2},
    {"B", "debuggerB", 2},
    {"X", "debuggerX", 4},
    {"S", "debuggerS", 4},
    {"CC", "debuggerCc", 2},
}};

// Widens each register to unsigned so that one pair of formatters serves them all. An index
// outside the named cases reads CC.
unsigned RegisterValue(const CpuState& cpu, int index) {
  switch (index) {
    case kPc:
      return cpu.pc;
    case kA: return cpu.a;
    case kB: return cpu.b;
    case kX: return cpu.x;
    case kS: return cpu.sp;
    default: return cpu.cc;
  }
}

// The counterpart of RegisterValue, with the same index. The casts lose nothing for values from
// the fields, as two digits reach at most FF and four at most FFFF.
void SetRegister(CpuState& cpu, int index, unsigned value) {
  switch (index) {
    case kPc: cpu.pc = static_cast<uint16_t>(value); break;
    case kA: cpu.a = static_cast<uint8_t>(value); break;
    case kB: cpu.b = static_cast<uint8_t>(value); break;
    case kX: cpu.x = static_cast<uint16_t>(value); break;
    case kS: cpu.sp = static_cast<uint16_t>(value); break;
    default: cpu.cc = static_cast<uint8_t>(value); break;
  }
}

// The EF9345 fields: the 13 registers in their stored order, then the
// status and the main pointer's address.
constexpr int kStatusField = kEf9345RegisterCount;
constexpr int kIndexField = kEf9345RegisterCount + 1;
struct Ef9345Field {
  const char* label;
  const char* objectName;
};
// Thirteen registers, then Status at kStatusField and Index at kIndexField. The position doubles
// as the index into ef.registers, so the order here must follow the stored one.
constexpr std::array<Ef9345Field, 15> kEf9345Fields{{
    {"R0", "ef9345R0"},
    {"R1", "ef9345R1"},
    {"R2", "ef9345R2"},
    {"R3", "ef9345R3"},
    {"R4", "ef9345R4"},
    {"R5", "ef9345R5"},
    {"R6", "ef9345R6"},
    {"R7", "ef9345R7"},
    {"TGS", "ef9345Tgs"},
    {"MAT", "ef9345Mat"},
    {"PAT", "ef9345Pat"},
    {"DOR", "ef9345Dor"},
    {"ROR", "ef9345Ror"},
    {"Status", "ef9345Status"},
    {"Index", "ef9345Index"},
}};

// Index is no stored register: it is the address worked out from R6 and R7 each time it is shown,
// hence its four digits where the others have two.
std::string Ef9345FieldText(const Ef9345State& ef, int field) {
  if (field == kStatusField) return Hex2(ef.status);
  if (field == kIndexField) return Hex4(static_cast<unsigned>(Ef9345Address(ef.registers[kR6], ef.registers[kR7])));
  return Hex2(ef.registers[field]);
}

// Every control whose text is a message row.
struct ControlText {
  // Must equal the name given with setObjectName when the control is built, as ApplyLanguage finds
  // the control by it. A name that matches nothing leaves its control without text and raises no
  // error.
  const char* objectName;
  int row;
};
constexpr ControlText kControlTexts[] = {
    {"registerGroup", kMessageRegisters},
    {"confirmRegisters", kMessageConfirmChange},
    {"cancelRegisters", kMessageCancelChange},
    {"dumpGroup", kMessageMemoryDump},
    {"disassemblyGroup", kMessagePcDisassembly},
    {"executionGroup", kMessageExecution},
    {"breakpointLabel", kMessageBreakpoint},
    {"exec", kMessageExec},
    {"stop", kMessageStop},
    {"modeInactive", kMessageInactive},
    {"modeStatic", kMessageStatic},
    {"modeNextStep", kMessageNextStep},
    {"modeStepOver", kMessageStepOver},
    {"patchGroup", kMessagePatchGroup},
    {"patchAddressLabel", kMessageAddress},
    {"patchValueLabel", kMessageValue},
    {"refresh", kMessageRefresh},
    {"modify", kMessageModify},
    {"loadBinary", kMessageLoadBinary},
    {"ef9345Group", kMessageEf9345Group},
    {"helpLine", kMessageListHint},
    {"debuggerFlagsLabel", kMessageCcFlags},
};

// The three kinds of control share no common text setter, so the type is tested at run time.
// QAbstractButton covers both the push buttons and the radio buttons. A null control fails all
// three casts and is passed over.
void SetControlText(QWidget* control, const QString& text) {
  if (auto* group = qobject_cast<QGroupBox*>(control)) group->setTitle(text);
  else if (auto* button = qobject_cast<QAbstractButton*>(control)) button->setText(text);
  else if (auto* label = qobject_cast<QLabel*>(control)) label->setText(text);
}

// Inactive, Static, Next step, Step over, as RunMode counts them.
constexpr const char* kModeNames[4] = {"modeInactive", "modeStatic", "modeNextStep", "modeStepOver"};

// The width is room for one character more than asked, measured on '0', plus 12 pixels for the
// frame and margins: five zeros and 12 pixels for a four-digit field. It limits the size on
// screen, not the input; callers that accept typing set the maximum length themselves.
QLineEdit* MakeField(QWidget* parent, const char* objectName, int characters) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(objectName);
  const QFontMetrics metrics(field->font());
  field->setFixedWidth(metrics.horizontalAdvance(QString(characters + 1, '0')) + 12);
  return field;
}

// A fixed label (a register name) for a field, which it also names for
// screen readers.
QLabel* MakeLabel(QWidget* parent, const QString& text, QLineEdit* field) {
  auto* label = new QLabel(text, parent);
  label->setBuddy(field);
  field->setAccessibleName(text);
  return label;
}

QPushButton* MakeButton(QWidget* parent, const char* objectName) {
  auto* button = new QPushButton(parent);
  button->setObjectName(objectName);
  return button;
}

}  // namespace

// Keeps a reference to the controller, which therefore has to outlive the window.
DebuggerWindow::DebuggerWindow(EmulatorController& controller, QWidget* parent)
    : QDialog(parent), controller_(controller) {
  setObjectName("KORVANEDEBUG");
  // Closing deletes the window, so it must be created with new, and a pointer kept to it elsewhere
  // is stale after the close.
  setAttribute(Qt::WA_DeleteOnClose);
  runTimer_.setInterval(kRunTimerMilliseconds);
  connect(&runTimer_, &QTimer::timeout, this, &DebuggerWindow::RunTimerTick);

  // The registers across the top, then two columns: the disassembly and the
  // execution controls on the left, the memory dump, the patch area and the
  // EF9345 on the right. So laid out, the whole window fits a 1280 x 800
  // screen with its title bar.
  auto* layout = new QVBoxLayout(this);
  BuildRegisterGroup(layout);
  auto* columns = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* right = new QVBoxLayout;
  BuildDisassemblyAndExecution(left);
  BuildMemoryDumpGroup(right);
  BuildPatchGroup(right);
  BuildEf9345Group(right);
  right->addStretch(1);
  columns->addLayout(left);
  columns->addLayout(right, 1);
  layout->addLayout(columns, 1);
  helpLine_ = new QLabel(this);
  helpLine_->setObjectName("helpLine");
  helpLine_->setAlignment(Qt::AlignCenter);
  layout->addWidget(helpLine_);

  // Has to come after all the building, as the controls are looked up by name, and before the
  // resize, as the texts count in the size hint.
  ApplyLanguage();
  // The whole window at once where the screen has room: Qt would open it at
  // two thirds of the screen, cutting the 20 lines of the disassembly.
  resize(sizeHint().boundedTo(screen()->availableGeometry().size()));

  // Opening: Next step, and everything shown afresh.
  runMode_ = RunMode::kNextStep;
  // The list of dump starts is still empty here, so the dump drawn by this call begins at 0000.
  ShowRegisters();
  std::vector<std::string> starts;
  for (int i = 0; i < kDumpStartCount; ++i) starts.push_back(DumpStartLine(i));
  dumpStarts_->SetLines(starts);  // selecting the first line shows the dump again
  ShowDisassemblyAtPc();
  ShowBreakpoint();
  // A RunMode value is also the index of its radio button, so the cast picks the matching one.
  modeRadios_[static_cast<int>(runMode_)]->setChecked(true);
  ShowPatchArea();
}

DebuggerWindow::~DebuggerWindow() { runTimer_.stop(); }

// Ends a run before the window goes, so no further tick steps the processor while the deletion is
// pending. The destructor stops the timer as well, since a window deleted directly gets no close
// event.
void DebuggerWindow::closeEvent(QCloseEvent* event) {
  runTimer_.stop();
  QDialog::closeEvent(event);
}

// --- Building --------------------------------------------------------------------

void DebuggerWindow::BuildRegisterGroup(QVBoxLayout* layout) {
  registerGroup_ = new QGroupBox(this);
  registerGroup_->setObjectName("registerGroup");
  auto* row = new QHBoxLayout(registerGroup_);
  for (size_t i = 0; i < kRegisterFields.size(); ++i) {
    const RegisterField& r = kRegisterFields[i];
    registerFields_[i] = MakeField(registerGroup_, r.objectName, r.digits);
    registerFields_[i]->setMaxLength(r.digits);
    row->addWidget(MakeLabel(registerGroup_, r.label, registerFields_[i]));
    row->addWidget(registerFields_[i]);
    row->addSpacing(6);
    // Return in one field confirms all six, just as the button does.
    connect(registerFields_[i], &QLineEdit::returnPressed, this, &DebuggerWindow::ConfirmRegisters);
  }
  flagsField_ = MakeField(registerGroup_, "debuggerFlags", 12);
  flagsField_->setReadOnly(true);
  flagsField_->setFont(DebuggerList::FixedFont());
  // MakeField measured the field's default font, so the width is set again for the fixed font:
  // twelve characters of flags text and two to spare.
  flagsField_->setFixedWidth(QFontMetrics(DebuggerList::FixedFont()).horizontalAdvance(QString(14, '0')) + 12);
  row->addSpacing(6);
  // Created without text: ApplyLanguage later fills in both the label and the field's accessible
  // name.
  QLabel* flagsLabel = MakeLabel(registerGroup_, QString(), flagsField_);
  flagsLabel->setObjectName("debuggerFlagsLabel");
  row->addWidget(flagsLabel);
  row->addWidget(flagsField_);
  row->addStretch(1);
  confirmButton_ = MakeButton(registerGroup_, "confirmRegisters");
  cancelButton_ = MakeButton(registerGroup_, "cancelRegisters");
  row->addWidget(confirmButton_);
  row->addWidget(cancelButton_);
  connect(confirmButton_, &QPushButton::clicked, this, &DebuggerWindow::ConfirmRegisters);
  // Cancelling needs no saved copy: nothing typed reaches the processor before it is confirmed, so
  // reading the registers again overwrites the edits.
  connect(cancelButton_, &QPushButton::clicked, this, &DebuggerWindow::ShowRegisters);
  layout->addWidget(registerGroup_);
}

void DebuggerWindow::BuildMemoryDumpGroup(QVBoxLayout* layout) {
  dumpGroup_ = new QGroupBox(this);
  dumpGroup_->setObjectName("dumpGroup");
  auto* row = new QHBoxLayout(dumpGroup_);
  dumpStarts_ = new DebuggerList("dumpStarts", 0, dumpGroup_);
  dumpStarts_->SetVisibleSize(kMemoryDumpLines, 6);
  dumpLines_ = new DebuggerList("dumpLines", 3, dumpGroup_);
  // With tab stops every 3 characters the four address digits are followed by bytes at columns 6,
  // 9 and so on to 51; the last ends at 53, the tab leads to 54, two spaces to 56, and sixteen
  // characters end at 72. The width of 74 leaves two to spare.
  dumpLines_->SetVisibleSize(kMemoryDumpLines, 74);
  dumpLines_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Both lists get exactly the height of their three lines, so hiding the vertical scroll bar of
  // the dump puts no line out of reach.
  for (DebuggerList* list : {dumpStarts_, dumpLines_}) list->setFixedHeight(list->sizeHint().height());
  row->addWidget(dumpStarts_);
  row->addWidget(dumpLines_, 1);
  // Moving through the starts redraws the dump. This is also how the constructor's SetLines brings
  // it up, by selecting the first row.
  connect(dumpStarts_, &QListWidget::currentRowChanged, this, &DebuggerWindow::ShowMemoryDump);
  connect(dumpLines_, &QAbstractItemView::doubleClicked, this, [this] { CopyToClipboard(dumpLines_); });
  layout->addWidget(dumpGroup_);
}

void DebuggerWindow::BuildDisassemblyAndExecution(QVBoxLayout* layout) {
  disassemblyGroup_ = new QGroupBox(this);
  disassemblyGroup_->setObjectName("disassemblyGroup");
  auto* disassemblyLayout = new QVBoxLayout(disassemblyGroup_);
  pcDisassembly_ = new DebuggerList("pcDisassembly", 0, disassemblyGroup_);
  pcDisassembly_->SetVisibleSize(kPcDisassemblyLines, 32);
  disassemblyLayout->addWidget(pcDisassembly_);
  connect(pcDisassembly_, &QAbstractItemView::doubleClicked, this, [this] { CopyToClipboard(pcDisassembly_); });
  layout->addWidget(disassemblyGroup_, 1);

  executionGroup_ = new QGroupBox(this);
  executionGroup_->setObjectName("executionGroup");
  auto* execution = new QVBoxLayout(executionGroup_);
  auto* breakpointRow = new QHBoxLayout;
  breakpointField_ = MakeField(executionGroup_, "breakpoint", 4);
  breakpointField_->setMaxLength(4);
  breakpointLabel_ = new QLabel(executionGroup_);
  breakpointLabel_->setObjectName("breakpointLabel");
  breakpointLabel_->setBuddy(breakpointField_);
  breakpointRow->addWidget(breakpointLabel_);
  breakpointRow->addWidget(breakpointField_);
  breakpointRow->addStretch(1);
  execution->addLayout(breakpointRow);
  // Return in the breakpoint field starts the run at once, with the address just typed.
  connect(breakpointField_, &QLineEdit::returnPressed, this, &DebuggerWindow::Exec);

  auto* buttons = new QHBoxLayout;
  execButton_ = MakeButton(executionGroup_, "exec");
  stopButton_ = MakeButton(executionGroup_, "stop");
  buttons->addWidget(execButton_);
  buttons->addWidget(stopButton_);
  execution->addLayout(buttons);
  connect(execButton_, &QPushButton::clicked, this, &DebuggerWindow::Exec);
  connect(stopButton_, &QPushButton::clicked, this, &DebuggerWindow::Stop);

  modeButtons_ = new QButtonGroup(this);
  for (int mode = 0; mode < 4; ++mode) {
    modeRadios_[mode] = new QRadioButton(executionGroup_);
    modeRadios_[mode]->setObjectName(kModeNames[mode]);
    // The button id is the RunMode value itself. Exec casts checkedId straight back, so the order
    // of kModeNames must match the enumeration.
    modeButtons_->addButton(modeRadios_[mode], mode);
    execution->addWidget(modeRadios_[mode]);
  }
  layout->addWidget(executionGroup_);
}

void DebuggerWindow::BuildPatchGroup(QVBoxLayout* layout) {
  patchGroup_ = new QGroupBox(this);
  patchGroup_->setObjectName("patchGroup");
  // The two lists side by side, the fields and buttons in a row under them.
  auto* column = new QVBoxLayout(patchGroup_);
  auto* row = new QHBoxLayout;
  column->addLayout(row);
  patchDisassembly_ = new DebuggerList("patchDisassembly", 0, patchGroup_);
  patchDisassembly_->SetVisibleSize(8, 32);
  patchDump_ = new DebuggerList("patchDump", 3, patchGroup_);
  patchDump_->SetVisibleSize(8, 74);
  row->addWidget(patchDisassembly_);
  row->addWidget(patchDump_, 1);
  connect(patchDisassembly_, &QAbstractItemView::doubleClicked, this, [this] { CopyToClipboard(patchDisassembly_); });
  connect(patchDump_, &QAbstractItemView::doubleClicked, this, [this] { CopyToClipboard(patchDump_); });

  auto* side = new QHBoxLayout;
  addressField_ = MakeField(patchGroup_, "patchAddress", 4);
  addressField_->setMaxLength(4);
  addressLabel_ = new QLabel(patchGroup_);
  addressLabel_->setObjectName("patchAddressLabel");
  addressLabel_->setBuddy(addressField_);
  // Up to sixteen bytes, stored one after the other.
  valueField_ = MakeField(patchGroup_, "patchValue", 24);
  // Sixteen bytes of two digits and the fifteen blanks between them: 3 * 16 - 1 = 47 characters.
  valueField_->setMaxLength(3 * kDumpLineBytes - 1);
  valueLabel_ = new QLabel(patchGroup_);
  valueLabel_->setObjectName("patchValueLabel");
  valueLabel_->setBuddy(valueField_);
  side->addWidget(addressLabel_);
  side->addWidget(addressField_);
  side->addSpacing(8);
  side->addWidget(valueLabel_);
  side->addWidget(valueField_);
  side->addStretch(1);
  refreshButton_ = MakeButton(patchGroup_, "refresh");
  modifyButton_ = MakeButton(patchGroup_, "modify");
  loadButton_ = MakeButton(patchGroup_, "loadBinary");
  side->addWidget(refreshButton_);
  side->addWidget(modifyButton_);
  side->addWidget(loadButton_);
  column->addLayout(side);
  connect(addressField_, &QLineEdit::returnPressed, this, &DebuggerWindow::RefreshPatchArea);
  // Return acts differently in the two fields: in the address it moves the view, in the value it
  // writes to memory.
  connect(valueField_, &QLineEdit::returnPressed, this, &DebuggerWindow::Modify);
  connect(refreshButton_, &QPushButton::clicked, this, &DebuggerWindow::RefreshPatchArea);
  connect(modifyButton_, &QPushButton::clicked, this, &DebuggerWindow::Modify);
  connect(loadButton_, &QPushButton::clicked, this, &DebuggerWindow::LoadBinaryFile);
  layout->addWidget(patchGroup_);
}

void DebuggerWindow::BuildEf9345Group(QVBoxLayout* layout) {
  ef9345Group_ = new QGroupBox(this);
  ef9345Group_->setObjectName("ef9345Group");
  auto* column = new QVBoxLayout(ef9345Group_);
  // R0..R7 on the first line; the indirect registers, status and index on
  // the second.
  auto* grid = new QGridLayout;
  for (size_t i = 0; i < kEf9345Fields.size(); ++i) {
    const bool firstLine = i < 8;
    const int at = static_cast<int>(firstLine ? i : i - 8);
    ef9345Fields_[i] = MakeField(ef9345Group_, kEf9345Fields[i].objectName, i == kIndexField ? 4 : 2);
    ef9345Fields_[i]->setReadOnly(true);  // shown only: nothing typed here is read back
    // Each label and its field take two neighbouring columns. MAT, at i = 9, becomes at = 1 on the
    // second line, with its label in column 2 and its field in column 3.
    grid->addWidget(MakeLabel(ef9345Group_, kEf9345Fields[i].label, ef9345Fields_[i]), firstLine ? 0 : 1, 2 * at,
                    Qt::AlignRight);
    grid->addWidget(ef9345Fields_[i], firstLine ? 0 : 1, 2 * at + 1);
  }
  // Eight pairs fill columns 0 to 15; the empty column after them takes the spare width and keeps
  // the pairs together on the left.
  grid->setColumnStretch(16, 1);
  column->addLayout(grid);
  ef9345Dump_ = new DebuggerList("ef9345Dump", 3, ef9345Group_);
  ef9345Dump_->SetVisibleSize(6, 74);
  column->addWidget(ef9345Dump_);
  connect(ef9345Dump_, &QAbstractItemView::doubleClicked, this, [this] { CopyToClipboard(ef9345Dump_); });
  layout->addWidget(ef9345Group_);
}

// --- Texts -----------------------------------------------------------------------

void DebuggerWindow::ApplyLanguage() {
  setWindowTitle(controller_.Text(kMessageDebuggerCaption));
  for (const ControlText& c : kControlTexts) SetControlText(findChild<QWidget*>(c.objectName), controller_.Text(c.row));
  // These fields were not named through MakeLabel with their final text, so their names for screen
  // readers are set here, in the current language.
  breakpointField_->setAccessibleName(controller_.Text(kMessageBreakpoint));
  addressField_->setAccessibleName(controller_.Text(kMessageAddress));
  valueField_->setAccessibleName(controller_.Text(kMessageValue));
  flagsField_->setAccessibleName(controller_.Text(kMessageCcFlags));
  // Lists without a label of their own take their group's title.
  const std::pair<DebuggerList*, int> lists[] = {{dumpStarts_, 155},       {dumpLines_, 155}, {pcDisassembly_, 156},
                                                 {patchDisassembly_, 165}, {patchDump_, 165}, {ef9345Dump_, 175}};
  for (const auto& [list, row] : lists) list->setAccessibleName(controller_.Text(row));
}

Machine& DebuggerWindow::machine() { return controller_.machine(); }

bool DebuggerWindow::HasEf9345() const { return controller_.machine().memory.ef9345Video; }

// Inherits the leniency of ParseHexField: an empty field, or one that starts with no digit, counts
// as 0, and "12G4" gives 0x12. Callers get no sign of bad input.
unsigned DebuggerWindow::FieldValue(const QLineEdit* field, int digits) const {
  return ParseHexField(field->text().toStdString(), digits);
}

// --- Showing ---------------------------------------------------------------------

void DebuggerWindow::ShowRegisters() {
  const CpuState& cpu = machine().cpu;
  for (size_t i = 0; i < kRegisterFields.size(); ++i) {
    const unsigned value = RegisterValue(cpu, static_cast<int>(i));
    registerFields_[i]->setText(QString::fromStdString(kRegisterFields[i].digits == 4 ? Hex4(value) : Hex2(value)));
  }
  flagsField_->setText(QString::fromStdString(FlagsText(cpu.cc)));
  // The dump and the EF9345 fields follow the registers, so whatever steps the processor needs
  // just this one call for them. The disassembly is separate, because it also sets the Step over
  // address.
  ShowMemoryDump();
  ShowEf9345();
}

void DebuggerWindow::ShowMemoryDump() {
  const int caret = dumpStarts_->currentRow();
  // No current row counts as the first. Row 3 gives 0x60, and the lines show 0x60, 0x70 and 0x80;
  // as the starts lie 32 bytes apart and three lines cover 48, the last line of one start is the
  // first of the next.
  const int start = caret < 0 ? 0 : caret * kDumpStartStep;
  std::vector<std::string> lines;
  for (int i = 0; i < kMemoryDumpLines; ++i) lines.push_back(MemoryDumpLine(machine(), start + i * kDumpLineBytes));
  dumpLines_->SetLines(lines);
}

// Without the chip the fields are emptied and disabled, so stale values are not taken for real
// ones. The long video memory dump is left to ShowPatchArea and is not rebuilt on each tick.
void DebuggerWindow::ShowEf9345() {
  const bool present = HasEf9345();
  const Ef9345State& ef = machine().ef9345;
  for (size_t i = 0; i < ef9345Fields_.size(); ++i) {
    ef9345Fields_[i]->setEnabled(present);
    ef9345Fields_[i]->setText(present ? QString::fromStdString(Ef9345FieldText(ef, static_cast<int>(i))) : QString());
  }
}

// Lists the code from PC and, as a side effect, prepares Step over: stepOverReturn_ holds the
// address after the instruction at PC if that line counts as a call, and is empty otherwise. It
// must be called again whenever PC has moved.
void DebuggerWindow::ShowDisassemblyAtPc() {
  const std::vector<std::string> lines = DisassembleLines(machine(), machine().cpu.pc, kPcDisassemblyLines);
  pcDisassembly_->SetLines(lines);
  stepOverReturn_.reset();
  if (StepsOver(lines.front())) {
    int next = 0;
    DisassemblyLine(machine(), machine().cpu.pc, next);
    // DisassemblyLine does not wrap `next`; the cast does. A three-byte instruction at 0xFFFE
    // gives 0x10001 and so the return address 0x0001.
    stepOverReturn_ = static_cast<uint16_t>(next);
  }
}

void DebuggerWindow::ShowBreakpoint() {
  breakpointField_->setText(QString::fromStdString(Hex4(machine().settings.breakpointAddress)));
}

// Redraws from the patch address in the settings, not from the address field, so a new address
// must be stored with SetPatchAddress first. Both fields are overwritten, and the value field then
// holds the single byte at that address.
void DebuggerWindow::ShowPatchArea() {
  Machine& m = machine();
  const uint16_t address = m.settings.patchAddress;
  valueField_->setText(QString::fromStdString(Hex2(DebuggerReadByte(m, address))));
  addressField_->setText(QString::fromStdString(Hex4(address)));
  patchDisassembly_->SetLines(PatchDisassembly(m, address));
  patchDump_->SetLines(PatchDump(m, address));
  // 1024 lines of 16 bytes cover the 16,384 bytes of video memory. Without an EF9345 the list
  // stays empty and is disabled.
  std::vector<std::string> video;
  if (HasEf9345())
    for (int line = 0; line < kEf9345DumpLines; ++line)
      video.push_back(Ef9345DumpLine(m.ef9345, line * kDumpLineBytes));
  ef9345Dump_->SetLines(video);
  ef9345Dump_->setEnabled(HasEf9345());
}

// --- Commands --------------------------------------------------------------------

void DebuggerWindow::ConfirmRegisters() {
  CpuState& cpu = machine().cpu;
  for (size_t i = 0; i < kRegisterFields.size(); ++i)
    SetRegister(cpu, static_cast<int>(i), FieldValue(registerFields_[i], kRegisterFields[i].digits));
  ShowRegisters();
  // PC may have been edited, which changes both the listing and the Step over address.
  ShowDisassemblyAtPc();
}

// Takes the mode and the breakpoint from the controls, then either executes one instruction on the
// spot or leaves the run to the timer. A timed run ends at stopAddress_, which is the breakpoint
// unless a call is being stepped over.
void DebuggerWindow::Exec() {
  const int checked = modeButtons_->checkedId();
  // checkedId is -1 when no radio button is checked; Next step is then assumed.
  runMode_ = static_cast<RunMode>(checked < 0 ? static_cast<int>(RunMode::kNextStep) : checked);
  const auto breakpoint = static_cast<uint16_t>(FieldValue(breakpointField_, 4));
  SetBreakpointAddress(machine(), breakpoint);
  stopAddress_ = breakpoint;
  ShowBreakpoint();
  // Must precede the switch: it sets stepOverReturn_ for the present PC, and a value from an
  // earlier PC would send Step over to the wrong stop.
  ShowDisassemblyAtPc();
  switch (runMode_) {
    case RunMode::kNextStep:
      SingleStep();
      break;
    case RunMode::kStepOver:
      if (!stepOverReturn_) {
        SingleStep();
        break;
      }
      // The return address replaces the breakpoint for this run, so a breakpoint inside the
      // subroutine does not stop it. A three-byte call at 0x8000 stops at 0x8003.
      stopAddress_ = *stepOverReturn_;
      runTimer_.start();
      break;
    // Both modes run the same way from here; they differ in RunTimerTick, which ignores the stop
    // address when the mode is Inactive.
    case RunMode::kInactive:
    case RunMode::kStatic:
      runTimer_.start();
      break;
  }
}

// Registers and memory dump stay as the last tick showed them; the listing is redrawn here because
// a running tick does not touch it.
void DebuggerWindow::Stop() {
  runTimer_.stop();
  ShowDisassemblyAtPc();
  // The screen shows where the run left the machine.
  RefreshDisplay(machine());
}

// Also ends a timed run, so that the timer does not carry on after the step.
void DebuggerWindow::SingleStep() {
  runTimer_.stop();
  {
    // The inner block ends the EmulationStep before the registers and the screen are redrawn.
    EmulatorController::EmulationStep step(controller_);
    // Asking for one cycle is how this window executes one instruction, the same unit
    // kInstructionsPerTick counts.
    RunCycles(machine(), 1);
  }
  ShowRegisters();
  ShowDisassemblyAtPc();
  RefreshDisplay(machine());
}

// Leaves the registers alone: its caller, RunTimerTick, shows them right after leaving the loop.
void DebuggerWindow::StopAtPc() {
  runTimer_.stop();
  ShowDisassemblyAtPc();
  RefreshDisplay(machine());
}

void DebuggerWindow::RunTimerTick() {
  // A disk transfer waits inside an instruction with the event loop
  // running; this timer must not step the processor from in there.
  if (inRun_) return;
  // Stays set until the last line of the tick. A return added in between would have to clear it,
  // or all later ticks would do nothing.
  inRun_ = true;
  Machine& m = machine();
  EmulatorController::EmulationStep step(controller_);
  for (int i = 0; i < kInstructionsPerTick; ++i) {
    RunCycles(m, 1);
    // A lock-up (HCF) stops the run when the settings ask the processor
    // to stop on one: the pause it asks for is frozen here, PC on it.
    const bool illegalStop = m.settings.stopOnInvalidOpcode && m.cpu.halt == CpuHalt::kLockedUp;
    // Tested after the instruction, not before it, so a run started with PC already on the stop
    // address moves off it and stops when it comes round again. An Inactive run passes the address
    // and ends here only on a lock-up.
    if ((runMode_ != RunMode::kInactive && m.cpu.pc == stopAddress_) || illegalStop) {
      StopAtPc();
      break;
    }
  }
  // Once a tick, not once an instruction: redrawing up to 5000 times would take far longer than
  // the emulation.
  ShowRegisters();
  inRun_ = false;
}

void DebuggerWindow::RefreshPatchArea() {
  // Storing comes first, since ShowPatchArea reads the address back from the settings. A field
  // without a hexadecimal number selects 0000.
  SetPatchAddress(machine(), static_cast<uint16_t>(FieldValue(addressField_, 4)));
  ShowPatchArea();
}

// Writes to the address now in the field, even if Refresh was not pressed, and checks the whole
// value text before the first byte is stored, so bad text never leaves half a patch.
void DebuggerWindow::Modify() {
  Machine& m = machine();
  const auto address = static_cast<uint16_t>(FieldValue(addressField_, 4));
  const std::optional<std::vector<uint8_t>> bytes = ParseHexBytes(valueField_->text().toStdString());
  if (!bytes || bytes->empty()) {
    // Not bytes in hexadecimal: nothing stored, the text left to mend.
    QApplication::beep();
    return;
  }
  // The cast wraps the address: "41 42" at FFFF stores 41 at FFFF and 42 at 0000.
  for (size_t i = 0; i < bytes->size(); ++i) WriteMemory(m, static_cast<uint16_t>(address + i), (*bytes)[i]);
  // Moves on past the bytes just stored, so patches can be typed in sequence: after "41 42 43" at
  // 4000 the area shows 4003.
  SetPatchAddress(m, static_cast<uint16_t>(address + bytes->size()));
  ShowPatchArea();
  RefreshDisplay(m);  // a byte of screen memory shows at once
}

void DebuggerWindow::LoadBinaryFile() {
  Machine& m = machine();
  std::string path;
  // The load uses the patch address in the settings, so an address typed in the field counts once
  // Refresh has stored it.
  if (!controller_.ChooseFile(FileKind::kBinary, path)) return;
  // Through the memory map from the patch address, wrapping at 0xFFFF; a
  // file that cannot be loaded says so and changes nothing.
  if (!korvane::LoadBinaryFile(m, path, m.settings.patchAddress)) return;
  ShowPatchArea();
  RefreshDisplay(m);
}

// Asks first, as the copy replaces what the clipboard holds. The selected lines go out from top to
// bottom whatever the order they were selected in, and a text that would pass kClipboardLimit ends
// at a whole line.
void DebuggerWindow::CopyToClipboard(DebuggerList* list) {
  if (!controller_.boxes().Confirm(nullptr, controller_.Text(kMessageConfirmationCaption),
                               controller_.Text(kMessageCopyToClipboard)))
    return;
  QGuiApplication::clipboard()->setText(QString::fromStdString(ClipboardText(list->SelectedLines())));
}

}  // namespace korvane::ui

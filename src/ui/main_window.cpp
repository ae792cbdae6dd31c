#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdio>

#include "core/messages.h"
#include "core/warnings.h"
#include "devices/disk.h"
#include "devices/joystick.h"
#include "devices/keyboard.h"
#include "devices/printer.h"
#include "devices/tape.h"
#include "files/paths.h"
#include "files/settings.h"
#include "files/snapshot.h"
#include "ui/about_dialog.h"
#include "ui/app_icon.h"
#include "ui/clock_audio_sink.h"
#include "ui/debugger_window.h"
#include "ui/file_kinds.h"
#include "ui/help_window.h"
#include "ui/keyboard_customisation_window.h"
#include "ui/keyboard_picture_window.h"
#include "ui/keyboard_simulation_dialog.h"
#include "ui/row_text.h"
#include "ui/scan_codes.h"
#include "ui/screen_widget.h"
#include "ui/sdl_audio_output.h"
#include "ui/sdl_joysticks.h"
#include "ui/settings_dialog.h"
#include "ui/status_bar.h"
#include "ui/tape_unit_dialog.h"
#include "ui/version.h"
#include "video/screenshot.h"

namespace korvane::ui {
namespace {

// The menu as data: each popup's title row and its items, 0 standing for a
// separator. An item's label is its row, formatted with `number` when that
// is not negative ("Load disk %i...").
struct MenuItem {
  int command;
  int row;
  int number = -1;
};

struct MenuPopup {
  int row;
  std::vector<MenuItem> items;
};

const std::vector<MenuPopup>& MenuTable() {
  static const std::vector<MenuPopup> kMenu = {
      {kMessageMenuFile,
       {{kLoadTape, kMessageMenuLoadTape},
        {kUnloadTape, kMessageMenuUnloadTape},
        {kLoadDisk0, kMessageMenuLoadDisk, 0},
        {kUnloadDisk0, kMessageMenuUnloadDisk, 0},
        {kLoadDisk1, kMessageMenuLoadDisk, 1},
        {kUnloadDisk1, kMessageMenuUnloadDisk, 1},
        {0, 0},
        {kScreenshotToFile, kMessageMenuScreenshot},
        {kSnapshotToFile, kMessageMenuSaveSnapshot},
        {kRestoreSnapshot, kMessageMenuRestoreSnapshot},
        {kSimulateKeyboard, kMessageMenuSimulateKeyboard},
        {0, 0},
        {kPauseCommand, kMessageMenuPause},
        {kResetProgram, kMessageMenuResetProgram},
        {kHardResetCommand, kMessageMenuHardReset},
        {0, 0},
        {kExit, kMessageMenuExit}}},
      {kMessageMenuOptions, {{kSettings, kMessageMenuSettings}, {kKeyboardCustomisation, kMessageMenuKeyboard}}},
      {kMessageMenuTools, {{kDebugger, kMessageMenuDebugger}, {kTapeUnit, kMessageMenuTapeUnit}}},
      {kMessageMenuHelp,
       {{kHelp, kMessageMenuKorvaneHelp},
        {kAbout, kMessageMenuAbout},
        {0, 0},
        {kAliceKeyboard, kMessageMenuAliceKeyboard},
        {kMc10Keyboard, kMessageMenuMc10Keyboard}}},
  };
  return kMenu;
}

// The labels pad their shortcut name with a run of spaces; read as a tab,
// Qt lines the shortcuts up in a column whatever the font.
QString MenuLabel(const QString& text) {
  static const QRegularExpression kPadding("\\s{2,}(?=\\S+( \\S+)?$)");
  QString label = text;
  return label.replace(kPadding, "\t");
}

// Part 0 of the status bar names the configuration.
QString MachineName(int machineType) {
  if (machineType < 0 || machineType >= kMachineTypeCount) return {};
  return kMachineTable[machineType].label;
}

QString TapeCounterText(const TapeDeck& tape) {
  if (!tape.loaded) return {};
  return QString::asprintf("%04d/%04d", tape.position / kTapeCounterUnit, tape.length / kTapeCounterUnit);
}

QString TapeFileText(const TapeDeck& tape) {
  if (!tape.loaded) return {};
  return QString(tape.writeProtect ? "(R) " : "(W) ") + QString::fromStdString(tape.fileName);
}

constexpr QChar kDiskMark(0xB0);
constexpr int kDiskMarkEven = 3;  // column of the mark on an even track
constexpr int kDiskMarkOdd = 5;

QString DiskText(const DiskDrive& disk) {
  if (disk.fileName.empty()) return {};
  return QString(disk.writeProtect ? "(R)" : "(W)") + kDiskMark + "  " + QString::fromStdString(disk.fileName);
}

constexpr int kBlankMilliseconds = 1000;
constexpr int kJoystickPollTicks = 5;

}  // namespace

MainWindow::MainWindow(std::unique_ptr<Boxes> boxes, QWidget* parent)
    : QMainWindow(parent), machine_(std::make_unique<Machine>()), boxes_(std::move(boxes)) {
  setObjectName("Korvane");
  setWindowIcon(KorvaneIcon());
  setAcceptDrops(true);
  machine_->host = this;
  BuildMenu();
  BuildCentralWidget();
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(1);
  connect(&timer_, &QTimer::timeout, this, &MainWindow::Tick);
}

MainWindow::~MainWindow() {
  timer_.stop();
  // The windows that use the machine go first, while it still exists.
  for (QDialog* child : findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
    disconnect(child, nullptr, this, nullptr);
    delete child;
  }
  debuggerHold_.reset();
  machine_->host = nullptr;  // nothing may call back into a half-destroyed window
}

// --- Building the window ----------------------------------------------------

void MainWindow::BuildMenu() {
  int popupIndex = 0;
  for (const MenuPopup& popup : MenuTable()) {
    QMenu* menu = menuBar()->addMenu(QString());
    menu->setObjectName(QString("menu%1").arg(popupIndex));
    menus_[popupIndex++] = menu;
    // A menu closed with Esc would leave the menu bar holding the keyboard,
    // and the next key would open or move its menus instead of reaching the
    // machine: the picture takes the keys back as soon as a menu closes.
    connect(menu, &QMenu::aboutToHide, this, [this] {
      QTimer::singleShot(0, this, [this] {
        if (!QApplication::activePopupWidget()) screen_->setFocus(Qt::OtherFocusReason);
      });
    });
    for (const MenuItem& item : popup.items) {
      if (item.command == 0) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(QString());
      action->setObjectName(QString::number(item.command));
      const int command = item.command;
      connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
      actions_[command] = action;
    }
  }
  actions_[kPauseCommand]->setCheckable(true);
  for (int command : {kUnloadTape, kUnloadDisk0, kUnloadDisk1}) actions_[command]->setEnabled(false);
}

void MainWindow::BuildCentralWidget() {
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  screen_ = new ScreenWidget(central);
  status_ = new StatusBar(central);
  layout->addWidget(screen_, 1);
  layout->addWidget(status_);
  setCentralWidget(central);
  screen_->setFocus();
  screen_->onKeyPress = [this](QKeyEvent* event) { HandleKeyPress(event); };
  screen_->onKeyRelease = [this](QKeyEvent* event) { HandleKeyRelease(event); };
  screen_->onFirstPaint = [this] {
    if (reportFirstFrame_) std::fprintf(stderr, "korvane: first frame after %lld ms\n", startedAt_.elapsed());
  };
}

// --- Start-up ------------------------------------------------------------------

void MainWindow::Start(StartOptions options) {
  Machine& m = machine();
  reportFirstFrame_ = options.reportFirstFrame;
  reportPace_ = options.reportPace;
  startedAt_ = options.startedAt.isValid() ? options.startedAt : QElapsedTimer();
  if (!startedAt_.isValid()) startedAt_.start();
  version_ = VersionString();
  if (options.programDirectory.empty()) {
    m.programDirectory = CurrentDirectoryWithSlash();
  } else {
    m.programDirectory = options.programDirectory;
    if (m.programDirectory.back() != '/') m.programDirectory += '/';
    m.keyMapPath = m.programDirectory + "korvane.key";
  }
  m.romDirectory = m.programDirectory + "rom/";
  m.sharedRomDirectory = options.sharedRomDirectory;
  // No folder is remembered until korvane.ini names one: the file dialogs
  // then open in the current directory, and a first run writes no paths.
  m.tape.directory.clear();
  for (DiskDrive& disk : m.disks) disk.directory.clear();
  if (!LoadSettings(m)) ShowAbout();
  ApplyLanguage();
  OpenAudio(options);
  joysticks_ = std::make_unique<SdlJoysticks>();
  if (options.openJoysticks) joysticks_->Open();
  ResizeMainWindow();
  if (options.startTimer) timer_.start();
  HardResetMachine();
  RefreshMenuState();
}

void MainWindow::OpenAudio(StartOptions& options) {
  if (options.audioSink) {
    audio_ = std::move(options.audioSink);
    return;
  }
  auto device = std::make_unique<SdlAudioOutput>();
  std::string error;
  if (device->Open(error)) {
    audio_ = std::move(device);
    return;
  }
  // Fixed texts, whatever the language: the box of a machine with no sound.
  boxes_->Message(nullptr, BoxIcon::kNone, "Erreur", QString("SDL_OpenAudioDevice failed\n") + error.c_str());
  audio_ = std::make_unique<ClockAudioSink>();
}

void MainWindow::HardResetMachine() {
  Machine& m = machine();
  HardReset(m);
  RefreshTapeUnit();
  if (m.roms.warnings.empty()) return;
  QString text;
  for (const std::string& warning : m.roms.warnings) text += QString::fromStdString(warning) + "\n";
  m.roms.warnings.clear();
  boxes_->Message(nullptr, BoxIcon::kWarning, Text(kMessageWarningCaption), text.trimmed(), true);
}

// --- Language ------------------------------------------------------------------

int MainWindow::Language() const { return machine_->settings.language; }

QString MainWindow::Text(int row) const { return RowText(row, Language()); }

void MainWindow::ApplyLanguage() {
  setWindowTitle(Text(kMessageWindowTitle).replace("%s", QString::fromStdString(version_)));
  int popupIndex = 0;
  for (const MenuPopup& popup : MenuTable()) {
    menus_[popupIndex++]->setTitle(Text(popup.row));
    for (const MenuItem& item : popup.items) {
      if (item.command == 0) continue;
      QString label = Text(item.row);
      if (item.number >= 0) label.replace("%i", QString::number(item.number));
      actions_.at(item.command)->setText(MenuLabel(label));
    }
  }
  // The working windows follow a change of language at once.
  if (tapeUnit_) tapeUnit_->ApplyLanguage();
  if (keyboardSimulation_) keyboardSimulation_->ApplyLanguage();
  if (keyboardCustomisation_) keyboardCustomisation_->ApplyLanguage();
  if (debugger_) debugger_->ApplyLanguage();
}

// --- The timer -----------------------------------------------------------------

void MainWindow::Tick() {
  // A nested event loop inside a step (a box, the disk copy's wait) must
  // not run the machine again; nor does the black second of Scroll Lock.
  if (inStep_ || blanking_ || !audio_) return;
  EmulationStep step(*this);
  if (++ticks_ % kJoystickPollTicks == 0) PollJoysticks();
  Machine& m = machine();
  if (m.keyboardSimulation.state == SimulationState::kPending) {
    TypeNextChunk(m);
    if (keyboardSimulation_) keyboardSimulation_->ShowProgress();
  }
  if (m.keyboardSimulation.state == SimulationState::kIdle && FillAudioBuffer(m, *audio_) && reportPace_)
    CountPace();
}

void MainWindow::CountPace() {
  constexpr qint64 kReportMilliseconds = 5000;
  if (!paceClock_.isValid()) paceClock_.start();
  ++paceBuffers_;
  const qint64 elapsed = paceClock_.elapsed();
  if (elapsed < kReportMilliseconds) return;
  const double emulated = paceBuffers_ * double(kAudioBufferSize) / kAudioSampleRate;
  std::fprintf(stderr, "korvane: pace %.1f%% (%.2f s of sound in %.2f s)\n", 100.0 * emulated * 1000 / elapsed,
               emulated, elapsed / 1000.0);
  paceBuffers_ = 0;
  paceClock_.restart();
}

void MainWindow::PollJoysticks() {
  if (!joysticks_) return;
  joysticks_->Poll([this](int pcJoystick, int x, int y) { JoystickMove(machine(), pcJoystick, x, y); },
                   [this](int pcJoystick, bool pressed) { JoystickButton(machine(), pcJoystick, pressed); });
}

// --- Host ----------------------------------------------------------------------

void MainWindow::SetPaused(bool paused) {
  if (debugger_) return;
  korvane::SetPaused(machine(), paused);
}

void MainWindow::PostWarning(int row) {
  // On the way out a posted box would never come: a medium that could not
  // be written back says so at once, naming its file.
  if (shutDown_) {
    ShowWarningBox(row);
    return;
  }
  QMetaObject::invokeMethod(this, [this, row] { ShowWarningBox(row); }, Qt::QueuedConnection);
}

// The whole frame, always: the EF9345 renderer draws MAT bit 7's double
// height into it, so the screenshots show the same picture.
void MainWindow::PresentFrame() {
  screen_->Present(machine().frame);
  RefreshStatusBar();
}

void MainWindow::MachineChanged(unsigned what) {
  if (what & kChangePause) actions_.at(kPauseCommand)->setChecked(IsPaused(machine()));
  if (what & kChangeWindowSize) ResizeMainWindow();
  if (what & (kChangeMedia | kChangeMachine)) {
    RefreshMenuState();
    RefreshTapeUnit();
  } else if (what & kChangeTapePosition) {
    ShowTapeCounter();
  }
  if (what & (kChangeMedia | kChangeMachine | kChangeTapePosition)) RefreshStatusBar();
  for (int drive = 0; drive < 2; ++drive)
    if (what & DiskActivityChange(drive)) ShowDiskActivity(drive);
}

void MainWindow::RefreshStatusBar() {
  if (fullScreen_) return;
  const Machine& m = machine();
  status_->SetPart(0, MachineName(m.settings.machineType));
  status_->SetPart(1, TapeCounterText(m.tape));
  status_->SetPart(2, TapeFileText(m.tape));
  for (int drive = 0; drive < 2; ++drive) {
    diskTexts_[drive] = DiskText(m.disks[drive]);
    status_->SetPart(3 + drive, diskTexts_[drive]);
  }
}

void MainWindow::ShowDiskActivity(int drive) {
  QString& text = diskTexts_[drive];
  if (text.size() <= kDiskMarkOdd) return;
  const bool odd = machine().disks[drive].shownTrack & 1;
  for (int column = kDiskMarkEven; column <= kDiskMarkOdd; ++column) text[column] = ' ';
  text[odd ? kDiskMarkOdd : kDiskMarkEven] = kDiskMark;
  status_->SetPart(3 + drive, text);
}

void MainWindow::ShowTapeCounter() {
  if (tapeUnit_) tapeUnit_->ShowTapeCounter();
}

void MainWindow::ShowTapeContents() {
  if (tapeUnit_) tapeUnit_->ShowTapeContents();
}

void MainWindow::ShowRecordKey() {
  if (tapeUnit_) tapeUnit_->ShowRecordKey();
}

void MainWindow::RefreshMenuState() {
  const Machine& m = machine();
  // Typing, changing the machine and changing its keys do not mix: while
  // the typing or the keyboard window is open, the other two wait.
  // (A window that has closed and waits for its deletion no longer counts.)
  const bool settingsFree = !(keyboardSimulation_ && keyboardSimulation_->isVisible()) &&
                            !(keyboardCustomisation_ && keyboardCustomisation_->isVisible());
  actions_.at(kSettings)->setEnabled(settingsFree);
  actions_.at(kKeyboardCustomisation)->setEnabled(settingsFree);
  const bool disks = HasDiskDrives(m.settings.machineType);
  actions_.at(kLoadTape)->setEnabled(true);
  actions_.at(kUnloadTape)->setEnabled(m.tape.loaded);
  actions_.at(kLoadDisk0)->setEnabled(disks);
  actions_.at(kLoadDisk1)->setEnabled(disks);
  actions_.at(kUnloadDisk0)->setEnabled(!m.disks[0].fileName.empty());
  actions_.at(kUnloadDisk1)->setEnabled(!m.disks[1].fileName.empty());
}

void MainWindow::ResizeMainWindow() {
  if (fullScreen_) return;
  const Settings& s = machine().settings;
  const int width = (kFrameWidth * s.zoomWidth / 3 + 50) / 100;
  const int height = (kFrameHeight * s.zoomHeight + 50) / 100;
  const int menuHeight = menuBar()->isVisible() || !isVisible() ? menuBar()->sizeHint().height() : 0;
  resize(width, height + menuHeight + status_->height());
  // The layout settles the picture's size at once, so ZoomFromWindow reads
  // back what was asked for.
  if (centralWidget()->layout()) centralWidget()->layout()->activate();
}

void MainWindow::ZoomFromWindow() {
  Settings& s = machine().settings;
  s.zoomWidth = (screen_->width() * 100 + 168) / 336;
  s.zoomHeight = (screen_->height() * 100 + 135) / 270;
}

bool MainWindow::ChooseFile(FileKind kind, std::string& path) {
  std::optional<QString> chosen = boxes_->ChooseFile(FileRequestFor(kind, path, Language()));
  if (!chosen) return false;
  path = chosen->toStdString();
  return true;
}

void MainWindow::Sleep(int milliseconds) {
  // The window keeps painting (the disk activity mark moves); user input
  // waits, so no command can reach the machine in the middle of a step.
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// --- Boxes ---------------------------------------------------------------------

void MainWindow::Box(const std::string& text, int captionRow) {
  boxes_->Message(nullptr, BoxIcon::kNone, Text(captionRow), QString::fromStdString(text));
}

void MainWindow::ShowWarningBox(int row) {
  if (inStep_) {
    // Never from inside an instruction: try again once the step is over.
    QTimer::singleShot(10, this, [this, row] { ShowWarningBox(row); });
    return;
  }
  if (warningBoxOpen_) return;  // one box at a time; this warning is lost
  warningBoxOpen_ = true;
  const Machine& m = machine();
  // The row filled with what it names: a file and its size, a listing line.
  QString text = QString::fromStdString(WarningMessage(m, row, Language()));
  if (row == kMessageIllegalOpcode)
    text += QString::asprintf("\nCode=%02x\nPC=%04x", m.lastIllegal.opcode, m.lastIllegal.address);
  text += "\n\n" + Text(kMessageWarningAdvice);
  boxes_->Message(nullptr, BoxIcon::kWarning, Text(kMessageWarningCaption), text, true);
  RefreshStatusBar();
  warningBoxOpen_ = false;
}

void MainWindow::ShowFatalError(int row) {
  const int error = errno;
  const QString text = Text(row) + QString("\nError #%1").arg(error);
  boxes_->Message(nullptr, BoxIcon::kError, Text(kMessageFatalErrorCaption), text, true);
  close();
}

bool MainWindow::AskConfirmation(int row) {
  PauseHold hold(machine());
  return boxes_->Confirm(nullptr, Text(kMessageConfirmationCaption), Text(row));
}

// --- Keys ----------------------------------------------------------------------

// Keys the window keeps for itself. Their key-downs never reach the
// machine and never end a pause; their key-ups pass through like any other.
struct MainWindow::Shortcut {
  int qtKey;
  void (MainWindow::*action)();
};

const MainWindow::Shortcut MainWindow::kShortcuts[] = {
    {Qt::Key_Pause, &MainWindow::TogglePause},
    {Qt::Key_Escape, &MainWindow::ResetProgram},
    {Qt::Key_PageUp, &MainWindow::EnterFullScreen},
    {Qt::Key_PageDown, &MainWindow::LeaveFullScreen},
    {Qt::Key_F8, &MainWindow::QuickRestoreCommand},
    {Qt::Key_F9, &MainWindow::OpenDebugger},
    {Qt::Key_F11, &MainWindow::QuickSnapshotCommand},
    {Qt::Key_F12, &MainWindow::QuickScreenshotCommand},
    {Qt::Key_ScrollLock, &MainWindow::BlankThenHardReset},
};

const MainWindow::Shortcut* MainWindow::FindShortcut(int qtKey) {
  for (const Shortcut& shortcut : kShortcuts)
    if (shortcut.qtKey == qtKey) return &shortcut;
  return nullptr;
}

void MainWindow::TogglePause() { SetPaused(!machine().pause.requested); }
void MainWindow::ResetProgram() { ProcessorReset(machine()); }
void MainWindow::EnterFullScreen() { SetFullScreen(true); }
void MainWindow::LeaveFullScreen() { SetFullScreen(false); }

void MainWindow::HandleKeyPress(QKeyEvent* event) {
  if (IsSystemKey(event)) {
    if (event->key() == Qt::Key_F10 && !menuBar()->actions().isEmpty())
      menuBar()->setActiveAction(menuBar()->actions().first());
    event->ignore();
    return;
  }
  if (const Shortcut* shortcut = FindShortcut(event->key())) {
    // A held shortcut does its work once: a held F12 is not 99 screenshots.
    if (!event->isAutoRepeat()) (this->*shortcut->action)();
    return;
  }
  SetPaused(false);
  const int scanWord = ScanWordFromNativeScanCode(event->nativeScanCode());
  if (scanWord >= 0) KeyEvent(machine(), scanWord, true);
}

void MainWindow::HandleKeyRelease(QKeyEvent* event) {
  // Only key-downs repeat; a repeat's release is not the key going up.
  if (event->isAutoRepeat() || IsSystemKey(event)) return;
  const int scanWord = ScanWordFromNativeScanCode(event->nativeScanCode());
  if (scanWord >= 0) KeyEvent(machine(), scanWord, false);
}

void MainWindow::changeEvent(QEvent* event) {
  // A key released while another window has the focus never reaches us:
  // losing the focus lets go of every key rather than leave one stuck.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) ReleaseAllKeys(machine().keys);
  QMainWindow::changeEvent(event);
}

// --- Full screen -----------------------------------------------------------------

void MainWindow::SetFullScreen(bool fullScreen) {
  if (fullScreen == fullScreen_) return;
  fullScreen_ = fullScreen;
  machine().fullScreen = fullScreen ? 1 : 0;
  menuBar()->setVisible(!fullScreen);
  status_->setVisible(!fullScreen);
  if (fullScreen) {
    showFullScreen();
  } else {
    showNormal();
    RefreshStatusBar();
  }
}

// --- Commands --------------------------------------------------------------------

QAction* MainWindow::Action(int command) const {
  auto found = actions_.find(command);
  return found == actions_.end() ? nullptr : found->second;
}

void MainWindow::RunCommand(int command) {
  Machine& m = machine();
  switch (command) {
    case kLoadTape:
      LoadTapeCommand();
      break;
    case kUnloadTape:
      UnloadTape(m);
      break;
    case kLoadDisk0:
    case kLoadDisk1:
      LoadDiskCommand(command == kLoadDisk0 ? 0 : 1);
      break;
    case kUnloadDisk0:
    case kUnloadDisk1:
      UnloadDisk(m, command == kUnloadDisk0 ? 0 : 1);
      break;
    case kScreenshotToFile:
      ScreenshotToFile();
      break;
    case kSnapshotToFile:
      SnapshotToFile();
      break;
    case kRestoreSnapshot:
      RestoreSnapshotFromFile();
      break;
    case kPauseCommand:
      TogglePause();
      // A frozen pause keeps its mark whatever Qt did to the check box.
      actions_.at(kPauseCommand)->setChecked(Paused());
      break;
    case kResetProgram:
      ResetProgram();
      break;
    case kHardResetCommand:
      HardResetMachine();
      break;
    case kExit:
      close();
      break;
    case kHelp:
      OpenModeless<HelpWindow>(help_, Language());
      break;
    case kAbout:
      ShowAbout();
      break;
    case kAliceKeyboard:
      OpenModeless<KeyboardPictureWindow>(aliceKeyboard_, static_cast<int>(kAlice4K), Language());
      break;
    case kMc10Keyboard:
      OpenModeless<KeyboardPictureWindow>(mc10Keyboard_, static_cast<int>(kMc10), Language());
      break;
    case kDebugger:
      OpenDebugger();
      break;
    case kSimulateKeyboard:
      OpenKeyboardSimulation();
      break;
    case kSettings:
      RunSettings();
      break;
    case kKeyboardCustomisation:
      OpenKeyboardCustomisation();
      break;
    case kTapeUnit:
      OpenModeless<TapeUnitDialog>(tapeUnit_, *this);
      break;
    default:
      break;
  }
}

template <typename Window, typename Handle, typename... Args>
void MainWindow::OpenModeless(QPointer<Handle>& handle, Args&&... args) {
  if (!handle) {
    handle = new Window(std::forward<Args>(args)..., this);
    handle->show();
  }
  handle->raise();
  handle->activateWindow();
}

TapeUnitDialog* MainWindow::tapeUnit() const { return tapeUnit_; }
KeyboardSimulationDialog* MainWindow::keyboardSimulation() const { return keyboardSimulation_; }
KeyboardCustomisationWindow* MainWindow::keyboardCustomisation() const { return keyboardCustomisation_; }
DebuggerWindow* MainWindow::debugger() const { return debugger_; }
// The debugger freezes the pause while it is open.
bool MainWindow::DebuggerOpen() const { return !debugger_.isNull(); }

void MainWindow::OpenDebugger() {
  if (debugger_) return;  // F9 with the debugger open does nothing
  // The machine stays paused while the debugger is open; its closing
  // gives the pause back as it found it.
  pausedBeforeDebugger_ = machine().pause.requested;
  debuggerHold_ = std::make_unique<PauseHold>(machine());
  OpenModeless<DebuggerWindow>(debugger_, *this);
  connect(debugger_.data(), &QObject::destroyed, this, [this] {
    debugger_ = nullptr;  // it is going: the pause is free again
    SetPaused(pausedBeforeDebugger_);
    debuggerHold_.reset();
  });
}

void MainWindow::OpenKeyboardSimulation() {
  if (keyboardSimulation_) return;
  OpenModeless<KeyboardSimulationDialog>(keyboardSimulation_, *this);
  RefreshMenuState();
  connect(keyboardSimulation_.data(), &QObject::destroyed, this, [this] {
    keyboardSimulation_ = nullptr;  // it is going; the menu must not wait for that
    StopKeyboardSimulation(machine());
    RefreshMenuState();
  });
}

void MainWindow::OpenKeyboardCustomisation() {
  const bool opening = !keyboardCustomisation_;
  OpenModeless<KeyboardCustomisationWindow>(keyboardCustomisation_, *this);
  keyboardCustomisation_->Initialise();
  if (!opening) return;
  RefreshMenuState();
  connect(keyboardCustomisation_.data(), &QObject::destroyed, this, [this] {
    keyboardCustomisation_ = nullptr;
    RefreshMenuState();
  });
}

void MainWindow::RunSettings() {
  SettingsDialog settings(*this, this);
  boxes_->RunModal(settings);
}

void MainWindow::ShowAbout() {
  AboutDialog about(Language(), QString::fromStdString(version_), this);
  about.SetIcon(KorvaneIcon().pixmap(64, 64));
  about.SetProgramDirectory(QString::fromStdString(machine().programDirectory));
  boxes_->RunModal(about);
}

void MainWindow::BlankThenHardReset() {
  if (blanking_) return;
  Machine& m = machine();
  std::fill(m.frame.pixels.begin(), m.frame.pixels.end(), 0u);
  InvalidateFrameCache(m);
  screen_->Present(m.frame);
  blanking_ = true;
  QTimer::singleShot(kBlankMilliseconds, this, [this] {
    blanking_ = false;
    HardResetMachine();
  });
}

// F11 and F12 save under the next free number of the program directory,
// with the processor paused meanwhile; in window mode a box names the file,
// or says that all 99 numbers are taken or that the file was not written.
void MainWindow::QuickFileCommand(const char* extension, const std::function<bool()>& save, int savedRow,
                                  int noNumberRow, int errorRow) {
  PauseHold hold(machine());
  const std::string target = NextNumberedFile(machine().programDirectory, extension);
  const bool saved = !target.empty() && save();
  if (!fullScreen_) {
    if (target.empty())
      Box(MessageText(noNumberRow, Language()), errorRow);
    else
      Box(target, saved ? savedRow : errorRow);
  }
}

void MainWindow::QuickSnapshotCommand() {
  QuickFileCommand(
      ".mrx", [this] { return !QuickSnapshot(machine()).empty(); }, kMessageSnapshotSaved, kMessageSnapshotNumbersUsed,
      kMessageSnapshotError);
}

void MainWindow::QuickScreenshotCommand() {
  QuickFileCommand(
      ".bmp", [this] { return !QuickScreenshot(machine()).empty(); }, kMessageScreenshotSaved,
      kMessageScreenshotNumbersUsed, kMessageScreenshotError);
}

void MainWindow::QuickRestoreCommand() {
  const std::optional<SnapshotResult> result = QuickRestore(machine());
  if (!result) return;
  AfterSnapshotRestore();
  // No box when it worked; a quick snapshot deleted since says so.
  if (*result == SnapshotResult::kCannotOpen && !fullScreen_) Box(machine().quickRestorePath, kMessageSnapshotError);
}

void MainWindow::ScreenshotToFile() {
  Machine& m = machine();
  std::string path = m.programDirectory + "korvane.bmp";
  if (!ChooseFile(FileKind::kScreenshot, path)) return;
  // A file that could not be written says so instead of claiming success.
  Box(path, WriteScreenshot(m, path) ? kMessageScreenshotSaved : kMessageScreenshotError);
}

void MainWindow::SnapshotToFile() {
  Machine& m = machine();
  std::string path = m.programDirectory + "korvane.mrx";
  if (!ChooseFile(FileKind::kSnapshot, path)) return;
  Box(path, SaveSnapshot(m, path) == SnapshotResult::kOk ? kMessageSnapshotSaved : kMessageSnapshotError);
}

void MainWindow::RestoreSnapshotFromFile() {
  Machine& m = machine();
  std::string path = m.programDirectory + "korvane.mrx";
  if (!ChooseFile(FileKind::kSnapshot, path)) return;
  const SnapshotResult result = RestoreSnapshot(m, path);
  AfterSnapshotRestore();
  // A refused file has its own warning already.
  if (result == SnapshotResult::kOk) Box(path, kMessageSnapshotLoaded);
  if (result == SnapshotResult::kCannotOpen) Box(path, kMessageSnapshotError);
}

void MainWindow::AfterSnapshotRestore() {
  Machine& m = machine();
  // The window follows the restored full-screen flag, so the two never
  // disagree about which boxes to show.
  const bool restoredFullScreen = m.fullScreen != 0;
  fullScreen_ = !restoredFullScreen;
  SetFullScreen(restoredFullScreen);
  RefreshStatusBar();
  RefreshMenuState();
  RefreshTapeUnit();
}

// A hard reset or a restore may bring another tape, or none: the library
// calls no tape refresh for it.
void MainWindow::RefreshTapeUnit() {
  ShowTapeCounter();
  ShowTapeContents();
  ShowRecordKey();
}

// --- Files from outside ------------------------------------------------------------

void MainWindow::LoadTapeCommand() {
  Machine& m = machine();
  if (!m.tape.fileName.empty()) {
    UnloadTape(m);
    if (m.tape.loaded) return;  // it could not be written back: it stays, and said so
  }
  std::string path = m.tape.directory;
  if (ChooseFile(FileKind::kTape, path)) LoadTapeFile(m, path);
}

void MainWindow::LoadDiskCommand(int drive) {
  Machine& m = machine();
  DiskDrive& disk = m.disks[drive];
  if (!disk.fileName.empty()) {
    UnloadDisk(m, drive);
    if (!disk.fileName.empty()) return;  // kept with its unsaved changes
  }
  std::string path = disk.directory;
  if (ChooseFile(drive == 0 ? FileKind::kDisk0 : FileKind::kDisk1, path)) LoadDiskFile(m, drive, path);
}

void MainWindow::OpenFiles(const QStringList& paths) {
  int nextDrive = 0;
  for (const QString& given : paths) {
    const std::string path = QFileInfo(given).absoluteFilePath().toStdString();
    switch (DroppedFileKindOf(path)) {
      case DroppedFileKind::kTape:
        LoadTapeFile(machine(), path);
        break;
      case DroppedFileKind::kDisk:
        if (!HasDiskDrives(machine().settings.machineType)) {
          PostWarning(kMessageNoDiskDrive);
          break;
        }
        LoadDiskFile(machine(), std::min(nextDrive++, 1), path);
        break;
      case DroppedFileKind::kSnapshot:
        if (RestoreSnapshot(machine(), path) == SnapshotResult::kCannotOpen) Box(path, kMessageSnapshotError);
        AfterSnapshotRestore();
        break;
      case DroppedFileKind::kUnknown:
        PostWarning(kMessageUnknownFileKind);
        break;
    }
  }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!event->mimeData()->hasUrls()) return;
  for (const QUrl& url : event->mimeData()->urls())
    if (!url.isLocalFile()) return;
  event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls()) paths << url.toLocalFile();
  event->acceptProposedAction();
  OpenFiles(paths);
}

// --- Exit ----------------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
  if (inStep_) {
    // A signal or the close box reached us inside a step (the disk copy's
    // wait): media are written back once the step is over, not half-way.
    event->ignore();
    QTimer::singleShot(20, this, &QWidget::close);
    return;
  }
  if (isFullScreen()) showNormal();
  Shutdown();
  event->accept();
  QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void MainWindow::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  timer_.stop();
  Machine& m = machine();
  SaveSettings(m);
  FlushDisk(m, 0);
  FlushDisk(m, 1);
  FlushTape(m);
  ClosePrinter(m);
  for (QDialog* window : {help_.data(), aliceKeyboard_.data(), mc10Keyboard_.data()})
    if (window) window->close();
  for (QDialog* window : std::initializer_list<QDialog*>{tapeUnit_, keyboardSimulation_, keyboardCustomisation_, debugger_})
    if (window) window->close();
}

}  // namespace korvane::ui

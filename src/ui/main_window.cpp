#include "ui/main_window.h"

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QVBoxLayout>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/front_end.h"
#include "core/messages.h"
#include "core/warning_text.h"
#include "core/warnings.h"
#include "devices/disk.h"
#include "devices/joystick.h"
#include "devices/keyboard.h"
#include "devices/printer.h"
#include "devices/tape.h"
#include "files/paths.h"
#include "files/snapshot.h"
#include "ui/about_dialog.h"
#include "ui/app_icon.h"
#include "ui/debugger_window.h"
#include "ui/file_kinds.h"
#include "ui/help_window.h"
#include "ui/keyboard_customisation_window.h"
#include "ui/keyboard_picture_window.h"
#include "ui/keyboard_simulation_dialog.h"
#include "ui/row_text.h"
#include "ui/scan_codes.h"
#include "ui/screen_widget.h"
#include "ui/settings_dialog.h"
#include "ui/status_bar.h"
#include "ui/tape_unit_dialog.h"
#include "ui/version.h"
#include "video/screenshot.h"

namespace korvane::ui {
namespace {

// The popups' titles, in the menu bar's order.
constexpr int kMenuTitles[] = {kMessageMenuFile, kMessageMenuView, kMessageMenuOptions, kMessageMenuTools,
                               kMessageMenuHelp};
constexpr const char* kMenuNames[] = {"fileMenu", "viewMenu", "optionsMenu", "toolsMenu", "helpMenu"};
// The View menu's zooms, in percent of the picture's own size.
constexpr int kZoomSteps[] = {100, 200, 300};
constexpr int kSeparator = 0;

}  // namespace

MainWindow::MainWindow(std::unique_ptr<Boxes> boxes, QWidget* parent)
    : QMainWindow(parent), controller_(std::make_unique<EmulatorController>(std::move(boxes))) {
  setObjectName("Korvane");
  setWindowIcon(KorvaneIcon());
  setAcceptDrops(true);
  controller_->SetWindowKeys(&MainWindow::KeepsKey);
  BuildMenu();
  BuildCentralWidget();
  ConnectController();
}

MainWindow::~MainWindow() {
  // The windows that use the machine go first, while it still exists.
  for (QDialog* child : findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
    disconnect(child, nullptr, this, nullptr);
    delete child;
  }
  controller_->ThawPause();
  disconnect(controller_.get(), nullptr, this, nullptr);  // nothing may reach a half-destroyed window
}

// --- Building the window ----------------------------------------------------

// --- The commands ------------------------------------------------------------------

// Every command of the window: its menu item (the popup, its label row and
// the number that fills "%i"), the key that runs it, and what it does. A
// command with no popup is a key only; a menu item whose key runs a quick
// variant of it (F12 the quick screenshot for "Save screenshot...") shows
// that key as a hint. A kSeparator command stands for a menu separator.
struct MainWindow::CommandEntry {
  int command;
  const char* objectName;
  int popup;  // index in kMenuTitles, or -1
  int row;
  int number;
  QKeySequence key;
  QKeySequence hint;
  void (*run)(MainWindow& w);
};

const std::vector<MainWindow::CommandEntry>& MainWindow::Commands() {
  using W = MainWindow;
  constexpr int kFile = 0, kView = 1, kOptions = 2, kTools = 3, kHelpMenu = 4, kNoMenu = -1;
  static const std::vector<CommandEntry> kCommands = {
      {kLoadTape, "loadTape", kFile, kMessageMenuLoadTape, -1, {}, {},
       [](W& w) { w.controller_->LoadTapeCommand(); }},
      {kLoadAndRunTape, "loadAndRunTape", kFile, kMessageMenuLoadAndRunTape, -1, QKeySequence(Qt::CTRL | Qt::Key_O), {},
       [](W& w) { w.controller_->LoadAndRunTapeCommand(); }},
      {kUnloadTape, "unloadTape", kFile, kMessageMenuUnloadTape, -1, {}, {}, [](W& w) { UnloadTape(w.machine()); }},
      {kLoadDisk0, "loadDisk0", kFile, kMessageMenuLoadDisk, 0, {}, {},
       [](W& w) { w.controller_->LoadDiskCommand(0); }},
      {kUnloadDisk0, "unloadDisk0", kFile, kMessageMenuUnloadDisk, 0, {}, {},
       [](W& w) { UnloadDisk(w.machine(), 0); }},
      {kLoadDisk1, "loadDisk1", kFile, kMessageMenuLoadDisk, 1, {}, {},
       [](W& w) { w.controller_->LoadDiskCommand(1); }},
      {kUnloadDisk1, "unloadDisk1", kFile, kMessageMenuUnloadDisk, 1, {}, {},
       [](W& w) { UnloadDisk(w.machine(), 1); }},
      {kSeparator, "", kFile, 0, -1, {}, {}, nullptr},
      {kScreenshotToFile, "screenshotToFile", kFile, kMessageMenuScreenshot, -1, {}, {},
       [](W& w) { w.ScreenshotToFile(); }},
      {kSnapshotToFile, "snapshotToFile", kFile, kMessageMenuSaveSnapshot, -1, {}, {},
       [](W& w) { w.SnapshotToFile(); }},
      {kRestoreSnapshot, "restoreSnapshot", kFile, kMessageMenuRestoreSnapshot, -1, {}, {},
       [](W& w) { w.RestoreSnapshotFromFile(); }},
      // The quick keys, each on an item of its own: the items above open dialogs.
      {kQuickScreenshot, "quickScreenshot", kFile, kMessageMenuQuickScreenshot, -1, QKeySequence(Qt::Key_F12), {},
       [](W& w) { w.QuickScreenshotCommand(); }},
      {kQuickSnapshot, "quickSnapshot", kFile, kMessageMenuQuickSnapshot, -1, QKeySequence(Qt::Key_F11), {},
       [](W& w) { w.QuickSnapshotCommand(); }},
      {kQuickRestore, "quickRestore", kFile, kMessageMenuQuickRestore, -1, QKeySequence(Qt::Key_F8), {},
       [](W& w) { w.QuickRestoreCommand(); }},
      {kSimulateKeyboard, "simulateKeyboard", kFile, kMessageMenuSimulateKeyboard, -1, {}, {},
       [](W& w) { w.OpenKeyboardSimulation(); }},
      {kSeparator, "", kFile, 0, -1, {}, {}, nullptr},
      {kPauseCommand, "pause", kFile, kMessageMenuPause, -1, QKeySequence(Qt::Key_Pause), {},
       [](W& w) {
         w.controller_->TogglePause();
         // A frozen pause keeps its mark whatever Qt did to the check box.
         w.Action(kPauseCommand)->setChecked(w.controller_->Paused());
       }},
      // Esc in full screen leaves it, as everywhere else on the desktop; only
      // in a window is it the machine's reset button.
      {kResetProgram, "resetProgram", kFile, kMessageMenuResetProgram, -1, QKeySequence(Qt::Key_Escape), {},
       [](W& w) {
         if (w.fullScreen_)
           w.SetFullScreen(false);
         else
           ProcessorReset(w.machine());
       }},
      {kHardResetCommand, "hardReset", kFile, kMessageMenuHardReset, -1, {}, QKeySequence(Qt::Key_ScrollLock),
       [](W& w) { w.controller_->HardReset(); }},
      {kSeparator, "", kFile, 0, -1, {}, {}, nullptr},
      {kExit, "exit", kFile, kMessageMenuExit, -1, QKeySequence(Qt::CTRL | Qt::Key_Q), {}, [](W& w) { w.close(); }},
      // Page Up enters full screen and Page Down or Esc leaves it; the item
      // toggles.
      {kFullScreenToggle, "fullScreen", kView, kMessageMenuFullScreen, -1, {}, QKeySequence(Qt::Key_PageUp),
       [](W& w) { w.SetFullScreen(!w.fullScreen_); }},
      {kSeparator, "", kView, 0, -1, {}, {}, nullptr},
      {kZoom100, "zoom100", kView, kMessageMenuZoom, kZoomSteps[0], {}, {}, [](W& w) { w.SetZoom(kZoomSteps[0]); }},
      {kZoom200, "zoom200", kView, kMessageMenuZoom, kZoomSteps[1], {}, {}, [](W& w) { w.SetZoom(kZoomSteps[1]); }},
      {kZoom300, "zoom300", kView, kMessageMenuZoom, kZoomSteps[2], {}, {}, [](W& w) { w.SetZoom(kZoomSteps[2]); }},
      {kIntegerScalingCommand, "integerScaling", kView, kMessageIntegerScaling, -1, {}, {},
       [](W& w) {
         w.controller_->view().integerScaling = w.Action(kIntegerScalingCommand)->isChecked();
         w.ResizeMainWindow();
       }},
      {kSettings, "settings", kOptions, kMessageMenuSettings, -1, {}, {}, [](W& w) { w.RunSettings(); }},
      {kKeyboardCustomisation, "keyboardCustomisation", kOptions, kMessageMenuKeyboard, -1, {}, {},
       [](W& w) { w.OpenKeyboardCustomisation(); }},
      {kDebugger, "debugger", kTools, kMessageMenuDebugger, -1, QKeySequence(Qt::Key_F9), {},
       [](W& w) { w.OpenDebugger(); }},
      {kTapeUnit, "tapeUnit", kTools, kMessageMenuTapeUnit, -1, {}, {},
       [](W& w) { w.OpenModeless<TapeUnitDialog>(w.tapeUnit_, *w.controller_); }},
      // Tab holds it while down (see HandleKeyPress); the item latches it.
      {kFastForward, "fastForward", kTools, kMessageMenuFastForward, -1, {}, QKeySequence(Qt::Key_Tab),
       [](W& w) { w.controller_->SetFastForward(w.Action(kFastForward)->isChecked()); }},
      {kHelp, "help", kHelpMenu, kMessageMenuKorvaneHelp, -1, {}, {},
       [](W& w) { w.OpenModeless<HelpWindow>(w.help_, w.controller_->Language()); }},
      {kAbout, "about", kHelpMenu, kMessageMenuAbout, -1, {}, {}, [](W& w) { w.ShowAbout(); }},
      {kSeparator, "", kHelpMenu, 0, -1, {}, {}, nullptr},
      {kAliceKeyboard, "aliceKeyboard", kHelpMenu, kMessageMenuAliceKeyboard, -1, {}, {},
       [](W& w) { w.OpenKeyboardPicture(w.aliceKeyboard_, kAlice4K); }},
      {kMc10Keyboard, "mc10Keyboard", kHelpMenu, kMessageMenuMc10Keyboard, -1, {}, {},
       [](W& w) { w.OpenKeyboardPicture(w.mc10Keyboard_, kMc10); }},
      // Keys of their own.
      {kBlankThenHardReset, "blankThenHardReset", kNoMenu, 0, -1, QKeySequence(Qt::Key_ScrollLock), {},
       [](W& w) { w.controller_->BlankThenHardReset(); }},
      {kEnterFullScreen, "enterFullScreen", kNoMenu, 0, -1, QKeySequence(Qt::Key_PageUp), {},
       [](W& w) { w.SetFullScreen(true); }},
      {kLeaveFullScreen, "leaveFullScreen", kNoMenu, 0, -1, QKeySequence(Qt::Key_PageDown), {},
       [](W& w) { w.SetFullScreen(false); }},
  };
  return kCommands;
}

// A key of its own (F11, Esc) runs its command whatever else is held; a
// Ctrl combination (Ctrl+O) only with Ctrl, so the O key still types O.
const MainWindow::CommandEntry* MainWindow::CommandForKey(int qtKey, Qt::KeyboardModifiers modifiers) {
  for (const CommandEntry& entry : Commands()) {
    if (entry.key.isEmpty() || entry.key[0].key() != qtKey) continue;
    const Qt::KeyboardModifiers wanted = entry.key[0].keyboardModifiers();
    if (wanted == Qt::NoModifier || (modifiers & wanted) == wanted) return &entry;
  }
  return nullptr;
}

bool MainWindow::KeepsKey(int qtKey) { return qtKey == Qt::Key_Tab || CommandForKey(qtKey, Qt::NoModifier); }

void MainWindow::SetZoom(int percent) {
  ViewSettings& view = controller_->view();
  view.zoomWidth = view.zoomHeight = percent;
  if (fullScreen_) SetFullScreen(false);
  ResizeMainWindow();
}

// The View menu's marks follow full screen, the zoom and whole multiples,
// however they changed (a key, the settings, a snapshot, a dragged border).
void MainWindow::RefreshViewMenu() {
  const ViewSettings& view = controller_->view();
  actions_.at(kFullScreenToggle)->setChecked(fullScreen_);
  actions_.at(kIntegerScalingCommand)->setChecked(view.integerScaling);
  const int commands[] = {kZoom100, kZoom200, kZoom300};
  for (size_t i = 0; i < std::size(kZoomSteps); ++i)
    actions_.at(commands[i])->setChecked(view.zoomWidth == kZoomSteps[i] && view.zoomHeight == kZoomSteps[i]);
}

void MainWindow::BuildMenu() {
  for (size_t popup = 0; popup < std::size(kMenuTitles); ++popup) {
    QMenu* menu = menuBar()->addMenu(QString());
    menu->setObjectName(kMenuNames[popup]);
    menus_[popup] = menu;
    // A menu closed with Esc would leave the menu bar holding the keyboard,
    // and the next key would open or move its menus instead of reaching the
    // machine: the picture takes the keys back as soon as a menu closes.
    connect(menu, &QMenu::aboutToHide, this, [this] {
      QTimer::singleShot(0, this, [this] {
        if (!QApplication::activePopupWidget()) screen_->setFocus(Qt::OtherFocusReason);
      });
    });
  }
  for (const CommandEntry& entry : Commands()) {
    if (entry.command == kSeparator) {
      menus_[entry.popup]->addSeparator();
      continue;
    }
    auto* action = new QAction(this);
    action->setObjectName(entry.objectName);
    // A held shortcut does its work once: a held F12 is not 99 screenshots.
    action->setAutoRepeat(false);
    if (!entry.key.isEmpty()) action->setShortcut(entry.key);
    // The window holds every action too, so that the keys work in full
    // screen, where the menu bar is hidden.
    addAction(action);
    if (entry.popup >= 0) menus_[entry.popup]->addAction(action);
    const auto run = entry.run;
    connect(action, &QAction::triggered, this, [this, run] { run(*this); });
    actions_[entry.command] = action;
  }
  // File > Recent files, after the media commands.
  recentMenu_ = new QMenu(this);
  recentMenu_->setObjectName("recentFilesMenu");
  const QList<QAction*> fileItems = menus_[0]->actions();
  const auto afterMedia = std::find(fileItems.begin(), fileItems.end(), actions_[kUnloadDisk1]);
  menus_[0]->insertMenu(afterMedia + 1 < fileItems.end() ? *(afterMedia + 1) : nullptr, recentMenu_);
  connect(recentMenu_, &QMenu::aboutToShow, this, &MainWindow::FillRecentFilesMenu);
  actions_[kPauseCommand]->setCheckable(true);
  actions_[kFastForward]->setCheckable(true);
  for (int command : {kFullScreenToggle, kZoom100, kZoom200, kZoom300, kIntegerScalingCommand})
    actions_[command]->setCheckable(true);
  connect(menus_[1], &QMenu::aboutToShow, this, [this] {
    ZoomFromWindow();
    RefreshViewMenu();
  });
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

void MainWindow::ConnectController() {
  EmulatorController& c = *controller_;
  connect(&c, &EmulatorController::frameReady, this, &MainWindow::PresentFrame);
  connect(&c, &EmulatorController::changed, this, &MainWindow::FollowChange);
  connect(&c, &EmulatorController::pauseChanged, this, [this](bool paused) {
    actions_.at(kPauseCommand)->setChecked(paused);
    RefreshStatusBar();
  });
  connect(&c, &EmulatorController::warning, this, &MainWindow::ShowWarningBox);
  connect(&c, &EmulatorController::fileOpened, this, &MainWindow::RememberOpenedFile);
}

// --- Start-up ------------------------------------------------------------------

void MainWindow::Start(StartOptions options) {
  reportFirstFrame_ = options.reportFirstFrame;
  startedAt_ = options.startedAt.isValid() ? options.startedAt : QElapsedTimer();
  if (!startedAt_.isValid()) startedAt_.start();
  version_ = VersionString();
  if (!controller_->LoadStartSettings(options)) ShowAbout();
  desktop_ = ReadDesktopState(DesktopStatePath());
  ApplyLanguage();
  controller_->OpenDevices(options);
  NoteStartProblems();
  ResizeMainWindow();
  PlaceWindow();
  controller_->StartRunning(options.startTimer);
  RefreshMenuState();
}

// What the start found that the user should know, said once in the status
// bar: a run without sound, a program directory nothing can be written to.
void MainWindow::NoteStartProblems() {
  QStringList notes;
  if (!controller_->SoundProblem().isEmpty()) notes << Text(kMessageNoSound).replace("%s", controller_->SoundProblem());
  const std::string& directory = machine().programDirectory;
  if (::access(directory.c_str(), W_OK) != 0 && errno != ENOENT)
    notes << Text(kMessageProgramFolderReadOnly).replace("%s", QString::fromStdString(directory));
  if (!notes.isEmpty()) ShowNote(notes.join("  "));
}

// "Korvane — MC-10 16K — PENGUINO": the machine, and the tape it runs, so
// that a window among others says what it is.
QString MainWindow::TitleText() const {
  static constexpr const char* kBaseNames[] = {"MC-10", "Alice 4K", "Alice 32", "Alice 90"};
  const Machine& m = controller_->machine();
  const int type = m.settings.machineType;
  QString title = QStringLiteral("Korvane");
  if (IsValidMachineType(type)) {
    title += QString::fromUtf8(" \u2014 ") + kBaseNames[type & 3];
    if (type >= 8)
      title += " 32K + FD";
    else if (type >= 4)
      title += " 16K";
  }
  // The tape by the name the user chose it by (a listing's, not its .k7's).
  const QString program =
      m.tape.loaded ? QFileInfo(QString::fromStdString(ShownTapeName(m.tape))).completeBaseName() : QString();
  if (!program.isEmpty()) title += QString::fromUtf8(" \u2014 ") + program;
  return title;
}

void MainWindow::RefreshTitle() { setWindowTitle(TitleText()); }

// --- Language ------------------------------------------------------------------

QString MainWindow::Text(int row) const { return controller_->Text(row); }

void MainWindow::ApplyLanguage() {
  // Qt speaks English by itself; Debian's qt6-translations-l10n has its French.
  QCoreApplication::removeTranslator(&qtTexts_);
  if (controller_->machine().settings.language != kEnglish &&
      qtTexts_.load(QStringLiteral("qtbase_fr"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&qtTexts_);
  RefreshTitle();
  for (size_t popup = 0; popup < std::size(kMenuTitles); ++popup) menus_[popup]->setTitle(Text(kMenuTitles[popup]));
  recentMenu_->setTitle(Text(kMessageMenuRecentFiles));
  FillRecentFilesMenu();
  for (const CommandEntry& entry : Commands()) {
    if (entry.popup < 0 || entry.command == kSeparator) continue;
    QString label = Text(entry.row);
    if (entry.number >= 0) label.replace("%i", QString::number(entry.number));
    // Qt writes the shortcut of the action beside it; a hint goes the same way.
    if (!entry.hint.isEmpty()) label += '\t' + entry.hint.toString(QKeySequence::NativeText);
    actions_.at(entry.command)->setText(label);
  }
  // The working windows follow a change of language at once.
  if (tapeUnit_) tapeUnit_->ApplyLanguage();
  if (keyboardSimulation_) keyboardSimulation_->ApplyLanguage();
  if (keyboardCustomisation_) keyboardCustomisation_->ApplyLanguage();
  if (debugger_) debugger_->ApplyLanguage();
}

// --- Following the controller ----------------------------------------------------

// The whole frame: the EF9345 renderer draws MAT bit 7's double height
// into it, so the screenshots show the same picture. A frame the renderers
// left as it was (a machine waiting at its prompt) costs neither a copy nor
// a repaint. The status bar follows every frame.
void MainWindow::PresentFrame() {
  if (TakeChangedFrame(machine())) screen_->Present(machine().frame);
  RefreshStatusBar();
}

void MainWindow::FollowChange(unsigned what) {
  if (what & kChangeLanguage) ApplyLanguage();
  if (what & (kChangeMedia | kChangeMachine | kChangeProgramStart)) RefreshTitle();
  if (what & kChangeProgramStart) FollowProgramStart();
  if (what & kChangeSpeed) {
    actions_.at(kFastForward)->setChecked(controller_->FastForwardLatched());
    RefreshStatusBar();
  }
  if (what & kChangeWindowSize) ResizeMainWindow();
  if (what & kChangeMedia) ForgetStartNote(machine());
  if (what & (kChangeMedia | kChangeMachine)) {
    RefreshMenuState();
    RefreshTapeUnit();
  } else if (what & kChangeTapePosition) {
    ShowTapeCounter();
  }
  if (what & kChangeMenuState) RefreshMenuState();
  if (what & (kChangeMedia | kChangeMachine | kChangeTapePosition)) RefreshStatusBar();
  for (int drive = 0; drive < 2; ++drive)
    if (what & DiskActivityChange(drive)) ShowDiskActivity(drive);
}

void MainWindow::RefreshStatusBar() {
  if (fullScreen_) return;
  const Machine& m = machine();
  const StatusTexts status = StatusLine(m, controller_->Speed());
  status_->SetPart(0, QString::fromStdString(status.machine));
  status_->SetPart(1, QString::fromStdString(status.tapeCounter));
  status_->SetPart(2, QString::fromStdString(status.tapeName));
  for (int drive = 0; drive < 2; ++drive) status_->SetPart(3 + drive, QString::fromStdString(status.disks[drive]));
  // What the last program start said is a note, not the tape's field; the
  // latest note wins.
  const QString startNote = m.programStart.note.row ? QString::fromStdString(status.tape) : QString();
  status_->SetNote(note_.isEmpty() ? startNote : note_);
  RefreshStatusToolTips();
}

// What each field and mark means, and a medium's whole path, which the
// field shows by its file name only.
void MainWindow::RefreshStatusToolTips() {
  const Machine& m = machine();
  const auto markTip = [this](const MediumFile& medium) {
    return Text(medium.writeProtect ? kMessageTipReadOnly : kMessageTipWritable);
  };
  status_->SetPartToolTip(0, Text(kMessageTipMachine));
  status_->SetPartToolTip(1, m.tape.loaded ? Text(kMessageTipTapeCounter) : QString());
  status_->SetPartToolTip(2, m.tape.loaded ? QString::fromStdString(MediumPath(m.tape)) + "\n" + markTip(m.tape)
                                           : QString());
  for (int drive = 0; drive < 2; ++drive) {
    const DiskDrive& disk = m.disks[drive];
    status_->SetPartToolTip(3 + drive, disk.fileName.empty() ? QString()
                                                             : QString::fromStdString(MediumPath(disk)) + "\n" +
                                                                   markTip(disk) + "\n" + Text(kMessageTipDiskHead));
  }
}

void MainWindow::ShowNote(const QString& text) {
  note_ = text;
  RefreshStatusBar();
}

// What the start said (a machine changed to run it, a program the monitor
// could only list) stays in the status bar until the next start or medium.
void MainWindow::FollowProgramStart() {
  const Machine& m = machine();
  note_.clear();  // the start's own note is the latest
  if (reportFirstFrame_ && m.programStart.outcome == StartOutcome::kRunning)
    std::fprintf(stderr, "korvane: program started after %lld ms\n", startedAt_.elapsed());
  RefreshStatusBar();
}

void MainWindow::ShowDiskActivity(int drive) {
  status_->SetPart(3 + drive, QString::fromStdString(DiskStatus(machine(), drive)));
}

void MainWindow::ShowTapeCounter() {
  if (tapeUnit_) tapeUnit_->ShowTapeCounter();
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
  const ViewSettings& view = controller_->view();
  screen_->SetIntegerScaling(view.integerScaling);
  if (fullScreen_) return;
  int width = (kFrameWidth * view.zoomWidth / 3 + 50) / 100;
  const int menuHeight = menuBar()->isVisible() || !isVisible() ? menuBar()->sizeHint().height() : 0;
  int height = (kFrameHeight * view.zoomHeight + 50) / 100 + menuHeight + status_->height();
  // A zoom larger than the screen's free area is held to what fits, title
  // bar and frame included.
  if (const QScreen* display = QWidget::screen()) {
    const QSize room = display->availableGeometry().size() - (frameGeometry().size() - geometry().size());
    width = std::min(width, room.width());
    height = std::min(height, room.height());
  }
  resize(width, height);
  // The layout settles the picture's size at once, so ZoomFromWindow reads
  // back what was asked for.
  if (centralWidget()->layout()) centralWidget()->layout()->activate();
}

void MainWindow::ZoomFromWindow() {
  ViewSettings& view = controller_->view();
  view.zoomWidth = (screen_->width() * 100 + 168) / 336;
  view.zoomHeight = (screen_->height() * 100 + 135) / 270;
}

// --- Boxes ---------------------------------------------------------------------

void MainWindow::Box(const std::string& text, int captionRow) {
  controller_->boxes().Message(nullptr, BoxIcon::kNone, Text(captionRow), QString::fromStdString(text));
  TakeFocusBack();
}

// Warnings the emulated program brings about as it runs, where a reset or
// other settings may help; a file that could not be read or written is no
// such thing.
namespace {
bool ComesFromTheRunningMachine(int row) {
  switch (row) {
    case kMessageIllegalOpcode:
    case kMessageEndOfTape:
    case kMessageNoTapeUnit:
    case kMessageTapeWriteProtected:
    case kMessageTypingGaveUp:
      return true;
    default:
      return false;
  }
}
}  // namespace

void MainWindow::ShowWarningBox(const Warning& warning) {
  if (controller_->InStep()) {
    // Never from inside an instruction: try again once the step is over.
    QTimer::singleShot(10, this, [this, warning] { ShowWarningBox(warning); });
    return;
  }
  const int row = warning.row;
  const Machine& m = machine();
  // The row filled with what it names: a file and its size, a listing line.
  QString text = QString::fromStdString(WarningMessage(warning, controller_->Language()));
  // A medium not written back (at a hard reset, a load) says why.
  if (row == kMessageWriteFailed) {
    for (const MediumFile* medium : {static_cast<const MediumFile*>(&m.tape), static_cast<const MediumFile*>(&m.disks[0]),
                                     static_cast<const MediumFile*>(&m.disks[1])}) {
      if (medium->writeError == 0 || !text.contains(QString::fromStdString(MediumPath(*medium)))) continue;
      text += "\n(" + QString::fromLocal8Bit(std::strerror(medium->writeError)) + ")";
      break;
    }
  }
  // A refused CSAVE names its tape and says where protection is lifted.
  if (row == kMessageTapeWriteProtected && m.tape.loaded)
    text = Text(kMessageTapeWriteProtectedFile).replace("%s", QString::fromStdString(MediumPath(m.tape)));
  if (row == kMessageIllegalOpcode)
    text += QString::asprintf("\nCode=%02x\nPC=%04x", m.lastIllegal.opcode, m.lastIllegal.address);
  if (ComesFromTheRunningMachine(row)) text += "\n\n" + Text(kMessageWarningAdvice);
  // One box at a time: a warning that comes while one is open waits its
  // turn, unless the same text is open or waiting already (a machine that
  // refuses every byte of a CSAVE says so once).
  if (warningBoxOpen_) {
    if (text != openWarning_ && !waitingWarnings_.contains(text)) waitingWarnings_.append(text);
    return;
  }
  warningBoxOpen_ = true;
  for (openWarning_ = text;; openWarning_ = waitingWarnings_.takeFirst()) {
    controller_->boxes().Message(nullptr, BoxIcon::kWarning, Text(kMessageWarningCaption), openWarning_, true);
    RefreshStatusBar();
    if (waitingWarnings_.isEmpty()) break;
  }
  openWarning_.clear();
  warningBoxOpen_ = false;
  TakeFocusBack();
}

// --- Keys ----------------------------------------------------------------------

namespace {

// The one character a key gives in the PC's layout, or 0 (a dead key, a
// key with no text, a composed sequence).
uint32_t CharacterOf(const QKeyEvent* event) {
  const QList<uint> codePoints = event->text().toUcs4();
  return codePoints.size() == 1 ? codePoints.first() : 0;
}

}  // namespace

void MainWindow::HandleKeyPress(QKeyEvent* event) {
  if (IsSystemKey(event)) {
    if (event->key() == Qt::Key_F10 && !menuBar()->actions().isEmpty())
      menuBar()->setActiveAction(menuBar()->actions().first());
    event->ignore();
    return;
  }
  // The keys the window keeps for itself come as their actions' shortcuts;
  // one that reaches the picture all the same (with another modifier, or
  // sent by a test) runs its command here. Their key-downs never reach the
  // machine and never end a pause; their key-ups pass through like any other.
  // Tab runs the machine fast-forward for as long as it is held.
  if (event->key() == Qt::Key_Tab) {
    if (!event->isAutoRepeat()) controller_->HoldFastForward(true);
    return;
  }
  if (const CommandEntry* entry = CommandForKey(event->key(), event->modifiers())) {
    // A held shortcut does its work once: a held F12 is not 99 screenshots.
    if (!event->isAutoRepeat()) entry->run(*this);
    return;
  }
  controller_->SetPaused(false);
  const int scanWord = ScanWordFromNativeScanCode(event->nativeScanCode());
  if (scanWord < 0) return;
  if (machine().settings.typeByCharacter && KeyEventByCharacter(machine(), scanWord, CharacterOf(event), true)) return;
  KeyEvent(machine(), scanWord, true);
}

void MainWindow::HandleKeyRelease(QKeyEvent* event) {
  // Only key-downs repeat; a repeat's release is not the key going up.
  if (event->isAutoRepeat() || IsSystemKey(event)) return;
  if (event->key() == Qt::Key_Tab) {
    controller_->HoldFastForward(false);
    return;
  }
  const int scanWord = ScanWordFromNativeScanCode(event->nativeScanCode());
  if (scanWord < 0) return;
  // A key that went down by character comes up so, whatever the setting
  // says now.
  if (KeyEventByCharacter(machine(), scanWord, CharacterOf(event), false)) return;
  KeyEvent(machine(), scanWord, false);
}

void MainWindow::changeEvent(QEvent* event) {
  // A key released while another window has the focus never reaches us:
  // losing the focus lets go of every key rather than leave one stuck.
  if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
    ReleaseAllKeys(machine().keys);
    controller_->HoldFastForward(false);
  }
  QMainWindow::changeEvent(event);
}

// --- Full screen -----------------------------------------------------------------

void MainWindow::SetFullScreen(bool fullScreen) {
  if (fullScreen == fullScreen_) return;
  // The window comes back there, and is remembered there if the run
  // ends in full screen.
  if (fullScreen) positionBeforeFullScreen_ = pos();
  fullScreen_ = fullScreen;
  controller_->view().fullScreen = fullScreen;
  menuBar()->setVisible(!fullScreen);
  status_->setVisible(!fullScreen);
  if (fullScreen) {
    showFullScreen();
  } else {
    showNormal();
    RefreshStatusBar();
  }
  RefreshViewMenu();
}

// --- Commands --------------------------------------------------------------------

QAction* MainWindow::Action(int command) const {
  auto found = actions_.find(command);
  return found == actions_.end() ? nullptr : found->second;
}

void MainWindow::RunCommand(int command) {
  for (const CommandEntry& entry : Commands())
    if (entry.command == command && entry.run) entry.run(*this);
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
  controller_->FreezePause();
  OpenModeless<DebuggerWindow>(debugger_, *controller_);
  connect(debugger_.data(), &QObject::destroyed, this, [this] {
    debugger_ = nullptr;  // it is going: the pause is free again
    controller_->ThawPause();
  });
}

void MainWindow::OpenKeyboardSimulation() {
  if (keyboardSimulation_) return;
  OpenModeless<KeyboardSimulationDialog>(keyboardSimulation_, *controller_);
  RefreshMenuState();
  connect(keyboardSimulation_.data(), &QObject::destroyed, this, [this] {
    keyboardSimulation_ = nullptr;  // it is going; the menu must not wait for that
    StopKeyboardSimulation(machine());
    RefreshMenuState();
  });
}

void MainWindow::OpenKeyboardCustomisation() {
  const bool opening = !keyboardCustomisation_;
  OpenModeless<KeyboardCustomisationWindow>(keyboardCustomisation_, *controller_);
  keyboardCustomisation_->Initialise();
  if (!opening) return;
  connect(keyboardCustomisation_.data(), &QObject::destroyed, this, [this] {
    keyboardCustomisation_ = nullptr;
    RefreshMenuState();
  });
}

// A click on the picture's key is the key: both machines share the matrix,
// so either picture plays on whichever machine runs.
void MainWindow::OpenKeyboardPicture(QPointer<QDialog>& handle, int baseModel) {
  const bool opening = !handle;
  OpenModeless<KeyboardPictureWindow>(handle, baseModel, controller_->Language());
  if (!opening) return;
  static_cast<KeyboardPictureWindow*>(handle.data())->onKey = [this](int code, bool pressed) {
    if (pressed) controller_->SetPaused(false);
    QueueMachineKey(machine(), code, pressed);
  };
}

void MainWindow::RunSettings() {
  // A window resized by dragging shows its real zoom in the dialog, and
  // keeps it in the settings even if the dialog is then cancelled.
  ZoomFromWindow();
  SettingsDialog settings(*controller_, this);
  controller_->boxes().RunModal(settings);
  TakeFocusBack();
}

// A box or dialog closed with the mouse leaves the keyboard where the window
// manager puts it (under openbox: the closed box's window). The machine's
// keys belong to the picture, so the main window asks for them back.
void MainWindow::TakeFocusBack() {
  activateWindow();
  raise();
  screen_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::ShowAbout() {
  AboutDialog about(controller_->Language(), QString::fromStdString(version_), this);
  about.SetIcon(KorvaneIcon().pixmap(64, 64));
  about.SetProgramDirectory(QString::fromStdString(machine().programDirectory));
  controller_->boxes().RunModal(about);
}

// F11 and F12 save under the next free number of the program directory,
// with the processor paused meanwhile. The file saved is a note in the
// status bar; a file not written, or all 99 numbers taken, is a box that
// says why (none in full screen, where nobody would see it).
void MainWindow::QuickFileCommand(const char* extension, const std::function<bool()>& save, int noNumberRow,
                                  int errorRow) {
  PauseHold hold(machine());
  const std::string target = NextNumberedFile(machine().programDirectory, extension);
  errno = 0;
  const bool saved = !target.empty() && save();
  const int error = errno;
  if (saved) {
    ShowNote(Text(kMessageMenuQuickNote).replace("%s", QString::fromStdString(target)));
    return;
  }
  if (fullScreen_) return;
  if (target.empty())
    Box(MessageText(noNumberRow, controller_->Language()), errorRow);
  else
    Box(NotWrittenText(target, error).toStdString(), errorRow);
}

// "korvane03.bmp was not written: Read-only file system".
QString MainWindow::NotWrittenText(const std::string& path, int error) const {
  const QString reason = error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : QString("?");
  const QString file = QString::fromStdString(path);
  QString text = Text(kMessageWhyNotWritten);
  const qsizetype first = text.indexOf("%s");
  text.replace(first, 2, file);
  text.replace(text.indexOf("%s", first + file.size()), 2, reason);
  return text;
}

void MainWindow::QuickSnapshotCommand() {
  QuickFileCommand(
      ".mrx", [this] { return !QuickSnapshot(machine(), controller_->view()).empty(); },
      kMessageSnapshotNumbersUsed, kMessageSnapshotError);
}

void MainWindow::QuickScreenshotCommand() {
  QuickFileCommand(
      ".bmp", [this] { return !QuickScreenshot(machine()).empty(); }, kMessageScreenshotNumbersUsed,
      kMessageScreenshotError);
}

// The newest quick snapshot of the program directory: the one F11 saved
// last, in this run or an earlier one.
std::string MainWindow::NewestQuickSnapshot() const {
  const Machine& m = controller_->machine();
  if (!m.quickRestorePath.empty()) return m.quickRestorePath;
  std::string newest;
  std::filesystem::file_time_type newestTime{};
  for (int number = 1; number <= 99; ++number) {
    char name[16];
    std::snprintf(name, sizeof name, "korvane%02d.mrx", number);
    const std::string path = m.programDirectory + name;
    std::error_code error;
    const auto time = std::filesystem::last_write_time(path, error);
    if (error || !std::filesystem::is_regular_file(path, error)) continue;
    if (newest.empty() || time > newestTime) {
      newest = path;
      newestTime = time;
    }
  }
  return newest;
}

void MainWindow::QuickRestoreCommand() {
  machine().quickRestorePath = NewestQuickSnapshot();
  if (machine().quickRestorePath.empty()) {
    ShowNote(Text(kMessageNoQuickSnapshot).replace("%s", QString::fromStdString(machine().programDirectory)));
    return;
  }
  const std::optional<SnapshotResult> result = QuickRestore(machine(), controller_->view());
  if (!result) return;
  AfterSnapshotRestore();
  // No box when it worked; a quick snapshot deleted since says so.
  if (*result == SnapshotResult::kCannotOpen && !fullScreen_) Box(machine().quickRestorePath, kMessageSnapshotError);
}

void MainWindow::ScreenshotToFile() {
  Machine& m = machine();
  std::string path = controller_->FolderFor(FileKind::kScreenshot, m.programDirectory) + "korvane.bmp";
  if (!controller_->ChooseFile(FileKind::kScreenshot, path, true)) return;
  // A file that could not be written says why instead of claiming success.
  errno = 0;
  if (WriteScreenshot(m, path))
    Box(path, kMessageScreenshotSaved);
  else
    Box(NotWrittenText(path, errno).toStdString(), kMessageScreenshotError);
}

void MainWindow::SnapshotToFile() {
  Machine& m = machine();
  std::string path = controller_->FolderFor(FileKind::kSnapshot, m.programDirectory) + "korvane.mrx";
  if (!controller_->ChooseFile(FileKind::kSnapshot, path, true)) return;
  errno = 0;
  const SnapshotResult result = SaveSnapshot(m, path, controller_->view());
  const int error = errno;
  if (result == SnapshotResult::kOk) RememberOpenedFile(QString::fromStdString(path));
  if (result == SnapshotResult::kOk)
    Box(path, kMessageSnapshotSaved);
  else
    Box(NotWrittenText(path, error).toStdString(), kMessageSnapshotError);
}

void MainWindow::RestoreSnapshotFromFile() {
  Machine& m = machine();
  std::string path = controller_->FolderFor(FileKind::kSnapshot, m.programDirectory) + "korvane.mrx";
  if (!controller_->ChooseFile(FileKind::kSnapshot, path)) return;
  const SnapshotResult result = RestoreSnapshot(m, path, controller_->view());
  AfterSnapshotRestore();
  if (result == SnapshotResult::kOk) RememberOpenedFile(QString::fromStdString(path));
  // A refused file has its own warning already.
  if (result == SnapshotResult::kOk) Box(path, kMessageSnapshotLoaded);
  if (result == SnapshotResult::kCannotOpen) Box(path, kMessageSnapshotError);
}

void MainWindow::AfterSnapshotRestore() {
  // The window follows the restored full-screen flag, so the two never
  // disagree about which boxes to show.
  const bool restoredFullScreen = controller_->view().fullScreen;
  fullScreen_ = !restoredFullScreen;
  SetFullScreen(restoredFullScreen);
  RefreshStatusBar();
  RefreshMenuState();
  RefreshTapeUnit();
}

// A load, a hard reset or a restore may bring another tape, or none.
void MainWindow::RefreshTapeUnit() {
  if (!tapeUnit_) return;
  tapeUnit_->ShowTapeCounter();
  tapeUnit_->ShowTapeContents();
  tapeUnit_->ShowRecordKey();
}

// --- Files from outside ------------------------------------------------------------

void MainWindow::OpenFiles(const QStringList& paths, bool run) {
  // Tapes to run wait for the disks: the start's hard reset then finds
  // them in their drives. Tape files given together make one tape.
  std::vector<std::string> files, tapesToRun;
  for (const QString& given : paths) {
    const std::string path = QFileInfo(given).absoluteFilePath().toStdString();
    // A name mistyped on the command line is not a new medium: making one
    // is the file dialog's job, which asks first.
    if (!QFileInfo::exists(given)) {
      PostWarningAbout(machine(), kMessageFileNotFound, path);
      continue;
    }
    (run && IsTapeKind(FileExtensionKindOf(path)) ? tapesToRun : files).push_back(path);
  }
  bool restored = false;
  for (const OpenedFile& file : korvane::OpenFiles(machine(), files, controller_->view())) {
    if (file.snapshot) {
      if (*file.snapshot == SnapshotResult::kCannotOpen) Box(file.path, kMessageSnapshotError);
      restored = true;
    }
    if (file.opened) RememberOpenedFile(QString::fromStdString(file.path));
  }
  if (restored) AfterSnapshotRestore();
  if (!tapesToRun.empty()) controller_->RunTapeFiles(tapesToRun);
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
  // Dropped with Ctrl held, a tape's program runs.
  OpenFiles(paths, event->modifiers() & Qt::ControlModifier);
}

// --- Recent files and the window's place -----------------------------------------

std::string MainWindow::DesktopStatePath() const { return controller_->machine().programDirectory + kDesktopStateFile; }

void MainWindow::RememberOpenedFile(const QString& path) {
  AddRecentFile(desktop_, QFileInfo(path).absoluteFilePath().toStdString());
}

void MainWindow::FillRecentFilesMenu() {
  recentMenu_->clear();
  if (desktop_.recentFiles.empty()) {
    recentMenu_->addAction(Text(kMessageNoRecentFiles))->setEnabled(false);
    return;
  }
  int number = 0;
  for (const std::string& path : desktop_.recentFiles) {
    QString label = QString::fromStdString(path).replace('&', "&&");
    // The first nine take their number as the key.
    QAction* item = recentMenu_->addAction(QString("&%1  %2").arg(++number).arg(label));
    connect(item, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
  }
}

void MainWindow::OpenRecentFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) {
    // A medium would be created empty under the old name: say it is gone.
    RemoveRecentFile(desktop_, path);
    PostWarningAbout(machine(), kMessageRecentFileGone, path);
    return;
  }
  OpenFiles({QString::fromStdString(path)});
}

// Back where the last run left it, provided that place is still on a screen
// (a monitor unplugged since would hide the window).
void MainWindow::PlaceWindow() {
  if (!desktop_.position) return;
  const QPoint corner(desktop_.position->x, desktop_.position->y);
  if (QGuiApplication::screenAt(corner + QPoint(32, 32))) move(corner);
}

void MainWindow::SaveDesktopState() {
  // Read-only settings (another Korvane writes them): nothing is written.
  if (!machine().settingsReadOnly) WriteDesktopState(DesktopStatePath(), desktop_);
}

// --- Exit ----------------------------------------------------------------------------

void MainWindow::closeEvent(QCloseEvent* event) {
  if (controller_->InStep()) {
    // A signal or the close box reached us inside a step (the disk copy's
    // wait): media are written back once the step is over, not half-way.
    event->ignore();
    QTimer::singleShot(20, this, &QWidget::close);
    return;
  }
  // The window's size goes to korvane.ini with the zoom, its place and
  // full screen beside it. A window never shown or minimised has no size
  // of the user's.
  if (!fullScreen_ && isVisible() && !isMinimized()) ZoomFromWindow();
  const QPoint position = fullScreen_ ? positionBeforeFullScreen_ : pos();
  desktop_.position = WindowPosition{position.x(), position.y()};
  desktop_.fullScreen = fullScreen_;
  if (isFullScreen()) showNormal();
  controller_->Shutdown();
  SaveDesktopState();
  for (QDialog* window : {help_.data(), aliceKeyboard_.data(), mc10Keyboard_.data()})
    if (window) window->close();
  for (QDialog* window :
       std::initializer_list<QDialog*>{tapeUnit_, keyboardSimulation_, keyboardCustomisation_, debugger_})
    if (window) window->close();
  event->accept();
  QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

}  // namespace korvane::ui

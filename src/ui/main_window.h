// Korvane's main window: the picture, the menu and its commands, the
// status bar, the keys, full screen and dropped files. The running machine
// is its EmulatorController's; the working windows take the controller too.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QTranslator>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/boxes.h"
#include "ui/desktop_state.h"
#include "ui/emulator_controller.h"

class QDialog;

namespace korvane::ui {

class DebuggerWindow;
class KeyboardCustomisationWindow;
class KeyboardSimulationDialog;
class ScreenWidget;
class StatusBar;
class TapeUnitDialog;

// Menu command numbers.
enum Command : int {
  kLoadTape = 9001,
  kUnloadTape = 9002,
  kLoadAndRunTape = 9007,
  kLoadDisk0 = 9003,
  kUnloadDisk0 = 9004,
  kLoadDisk1 = 9005,
  kUnloadDisk1 = 9006,
  kScreenshotToFile = 9010,
  kSnapshotToFile = 9011,
  kRestoreSnapshot = 9012,
  kSimulateKeyboard = 9013,
  kPauseCommand = 9020,
  kResetProgram = 9021,
  kHardResetCommand = 9022,
  kExit = 9099,
  kSettings = 9101,
  kKeyboardCustomisation = 9102,
  kDebugger = 9201,
  kTapeUnit = 9202,
  kFastForward = 9203,
  kHelp = 9301,
  kAbout = 9302,
  kAliceKeyboard = 9303,
  kMc10Keyboard = 9304,
  // Keys with no menu item.
  kQuickRestore = 9401,
  kQuickSnapshot = 9402,
  kQuickScreenshot = 9403,
  kBlankThenHardReset = 9404,
  kEnterFullScreen = 9405,
  kLeaveFullScreen = 9406,
  // The View menu.
  kFullScreenToggle = 9110,
  kZoom100 = 9111,
  kZoom200 = 9112,
  kZoom300 = 9113,
  kIntegerScalingCommand = 9114,
};

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(std::unique_ptr<Boxes> boxes = MakeQtBoxes(), QWidget* parent = nullptr);
  ~MainWindow() override;

  // The start-up sequence: settings (the About box on a first run), language,
  // sound, joysticks, window size, timer, hard reset, menu.
  void Start(StartOptions options = {});

  // Files by their extension, as dropped on the window or named on the
  // command line: tapes, disk images (the first into drive 0, the next into
  // drive 1) and snapshots. With `run`, the program on the (last) tape is
  // then started, once the other files are in.
  void OpenFiles(const QStringList& paths, bool run = false);

  void RunCommand(int command);
  // The keys the window keeps for its commands (Tab for fast-forward): their
  // presses never reach the machine.
  static bool KeepsKey(int qtKey);

  // What korvane-desktop.ini brought: the window starts full screen.
  bool RemembersFullScreen() const { return desktop_.fullScreen; }
  const DesktopState& desktopState() const { return desktop_; }
  QMenu* recentFilesMenu() const { return recentMenu_; }

  void ApplyLanguage();
  void ZoomFromWindow();
  void SetFullScreen(bool fullScreen);
  bool IsFullScreen() const { return fullScreen_; }
  void RefreshStatusBar();
  // A line on what just happened, at the status bar's right end until the
  // next one.
  void ShowNote(const QString& text);
  void RefreshMenuState();
  void ShowDiskActivity(int drive);
  void ShowRecordKey();
  void ResizeMainWindow();

  EmulatorController& controller() { return *controller_; }
  QAction* Action(int command) const;
  StatusBar* statusBarWidget() const { return status_; }
  ScreenWidget* screen() const { return screen_; }
  const std::string& version() const { return version_; }
  bool DebuggerOpen() const;
  // The windows of this kind now open, or null.
  TapeUnitDialog* tapeUnit() const;
  KeyboardSimulationDialog* keyboardSimulation() const;
  KeyboardCustomisationWindow* keyboardCustomisation() const;
  DebuggerWindow* debugger() const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildMenu();
  void BuildCentralWidget();
  void ConnectController();
  void NoteStartProblems();

  void PresentFrame();
  void FollowChange(unsigned what);
  void FollowProgramStart();
  void ShowWarningBox(const korvane::Warning& warning);
  void ShowTapeCounter();
  void RefreshTapeUnit();

  void HandleKeyPress(QKeyEvent* event);
  void HandleKeyRelease(QKeyEvent* event);
  struct CommandEntry;
  static const std::vector<CommandEntry>& Commands();
  static const CommandEntry* CommandForKey(int qtKey, Qt::KeyboardModifiers modifiers);
  void SetZoom(int percent);
  void RefreshViewMenu();
  QString TitleText() const;
  void RefreshTitle();
  void TakeFocusBack();
  void OpenKeyboardPicture(QPointer<QDialog>& handle, int baseModel);

  void QuickFileCommand(const char* extension, const std::function<bool()>& save, int noNumberRow, int errorRow);
  QString NotWrittenText(const std::string& path, int error) const;
  std::string NewestQuickSnapshot() const;
  void RefreshStatusToolTips();
  void QuickSnapshotCommand();
  void QuickScreenshotCommand();
  void QuickRestoreCommand();
  void ScreenshotToFile();
  void SnapshotToFile();
  void RestoreSnapshotFromFile();
  void AfterSnapshotRestore();
  void OpenDebugger();
  void OpenKeyboardSimulation();
  void OpenKeyboardCustomisation();
  void RunSettings();
  template <typename Window, typename Handle, typename... Args>
  void OpenModeless(QPointer<Handle>& handle, Args&&... args);
  void ShowAbout();

  // File > Recent files: a file opened goes first; a click opens it again.
  void RememberOpenedFile(const QString& path);
  void FillRecentFilesMenu();
  void OpenRecentFile(const std::string& path);
  std::string DesktopStatePath() const;
  void PlaceWindow();
  void SaveDesktopState();

  void Box(const std::string& text, int captionRow);
  QString Text(int row) const;
  Machine& machine() { return controller_->machine(); }

  std::unique_ptr<EmulatorController> controller_;
  std::string version_;
  // Qt's own texts (file dialogs, the buttons of the boxes) in French.
  QTranslator qtTexts_;

  ScreenWidget* screen_ = nullptr;
  StatusBar* status_ = nullptr;
  std::map<int, QAction*> actions_;
  std::array<QMenu*, 5> menus_{};
  QString note_;  // the status bar's line about the last thing done

  bool warningBoxOpen_ = false;
  QString openWarning_;          // the text of the box open
  QStringList waitingWarnings_;  // the texts that came meanwhile, in order
  bool fullScreen_ = false;
  QPoint positionBeforeFullScreen_;
  DesktopState desktop_;
  QMenu* recentMenu_ = nullptr;
  bool reportFirstFrame_ = false;
  QElapsedTimer startedAt_;

  QPointer<QDialog> help_;
  QPointer<QDialog> aliceKeyboard_;
  QPointer<QDialog> mc10Keyboard_;
  QPointer<TapeUnitDialog> tapeUnit_;
  QPointer<KeyboardSimulationDialog> keyboardSimulation_;
  QPointer<KeyboardCustomisationWindow> keyboardCustomisation_;
  QPointer<DebuggerWindow> debugger_;
};

}  // namespace korvane::ui

// Korvane's main window: the picture, the menu, the status bar, the keys,
// and the 1 ms timer that runs the emulation one audio buffer at a time. It
// is the emulation's Host: every warning, frame and change of the library
// arrives here, and every file dialog starts here.
#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/audio.h"
#include "core/host.h"
#include "core/machine.h"
#include "ui/boxes.h"

class QDialog;

namespace korvane::ui {

class DebuggerWindow;
class KeyboardCustomisationWindow;
class KeyboardSimulationDialog;
class ScreenWidget;
class SdlJoysticks;
class StatusBar;
class TapeUnitDialog;

struct StartOptions {
  // Home of korvane.ini, korvane.key, the quick files and rom/; empty: the
  // current directory, as a user starts Korvane.
  std::string programDirectory;
  // Where the ROM images missing from rom/ are looked for next (the
  // installed package's folder); none when empty.
  std::string sharedRomDirectory;
  // Replaces the sound device (tests); otherwise SDL's, or the host clock
  // when no device opens.
  std::unique_ptr<AudioSink> audioSink;
  bool openJoysticks = true;
  bool startTimer = true;
  // Prints on stderr how long after `startedAt` the first frame was painted.
  bool reportFirstFrame = false;
  // Prints on stderr, every few seconds, how much emulated time the sound
  // buffers carried against the wall clock.
  bool reportPace = false;
  QElapsedTimer startedAt;
};

// Menu command numbers.
enum Command : int {
  kLoadTape = 9001,
  kUnloadTape = 9002,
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
  kHelp = 9301,
  kAbout = 9302,
  kAliceKeyboard = 9303,
  kMc10Keyboard = 9304,
};

class MainWindow : public QMainWindow, public Host {
  Q_OBJECT

 public:
  // Marks an emulation step on the stack for as long as it lives. Whatever
  // a nested event loop brings meanwhile (a posted warning, the close
  // request, the timer's next tick) waits for the step to end. Anything
  // that runs the machine outside the timer (the debugger) holds one.
  class EmulationStep {
   public:
    explicit EmulationStep(MainWindow& window) : window_(window), outer_(window.inStep_) { window.inStep_ = true; }
    ~EmulationStep() { window_.inStep_ = outer_; }
    EmulationStep(const EmulationStep&) = delete;
    EmulationStep& operator=(const EmulationStep&) = delete;

   private:
    MainWindow& window_;
    bool outer_;
  };

  explicit MainWindow(std::unique_ptr<Boxes> boxes = MakeQtBoxes(), QWidget* parent = nullptr);
  ~MainWindow() override;

  // The start-up sequence: settings (the About box on a first run), language,
  // sound, joysticks, window size, timer, hard reset, menu.
  void Start(StartOptions options = {});

  // Files by their extension, as dropped on the window or named on the
  // command line: tapes, disk images (the first into drive 0, the next into
  // drive 1) and snapshots.
  void OpenFiles(const QStringList& paths);

  // One tick of the 1 ms timer.
  void Tick();
  void RunCommand(int command);

  void ApplyLanguage();
  void ZoomFromWindow();
  void SetFullScreen(bool fullScreen);
  bool IsFullScreen() const { return fullScreen_; }
  bool AskConfirmation(int row);
  // The hard reset of the Hard reset command, with a box for ROM images
  // that could not be used.
  void HardResetMachine();
  void ShowFatalError(int row);
  void ShowWarningBox(int row);

  Machine& machine() { return *machine_; }
  QAction* Action(int command) const;
  StatusBar* statusBarWidget() const { return status_; }
  ScreenWidget* screen() const { return screen_; }
  const std::string& version() const { return version_; }
  bool IsBlanking() const { return blanking_; }
  Boxes& boxes() { return *boxes_; }
  // A MessageTable row in the current language.
  QString Text(int row) const;
  bool DebuggerOpen() const;
  // The windows of this kind now open, or null.
  TapeUnitDialog* tapeUnit() const;
  KeyboardSimulationDialog* keyboardSimulation() const;
  KeyboardCustomisationWindow* keyboardCustomisation() const;
  DebuggerWindow* debugger() const;

  // The user's pause; frozen while the debugger is open.
  bool Paused() const { return IsPaused(*machine_); }
  void SetPaused(bool paused);

  void RefreshStatusBar();
  void RefreshMenuState();
  void ShowDiskActivity(int drive);
  void ShowTapeCounter();
  void ShowTapeContents();
  void ShowRecordKey();
  void ResizeMainWindow();
  // Asks the user for a file. Returns false when cancelled. On entry `path`
  // holds the proposed name or starting folder, on success the chosen path.
  bool ChooseFile(FileKind kind, std::string& path);
  // The Load tape and Load disk commands: the medium goes first, so that
  // cancelling the dialog leaves the unit empty, then the chosen file loads.
  void LoadTapeCommand();
  void LoadDiskCommand(int drive);

  // Host.
  void PostWarning(int row) override;
  void PresentFrame() override;
  void MachineChanged(unsigned what) override;
  void Sleep(int milliseconds) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildMenu();
  void BuildCentralWidget();
  void OpenAudio(StartOptions& options);

  void HandleKeyPress(QKeyEvent* event);
  void HandleKeyRelease(QKeyEvent* event);
  struct Shortcut;
  static const Shortcut kShortcuts[];
  static const Shortcut* FindShortcut(int qtKey);
  void TogglePause();
  void ResetProgram();
  void EnterFullScreen();
  void LeaveFullScreen();
  void PollJoysticks();
  void CountPace();

  void BlankThenHardReset();
  void QuickFileCommand(const char* extension, const std::function<bool()>& save, int savedRow, int noNumberRow,
                        int errorRow);
  void QuickSnapshotCommand();
  void QuickScreenshotCommand();
  void QuickRestoreCommand();
  void ScreenshotToFile();
  void SnapshotToFile();
  void RestoreSnapshotFromFile();
  void AfterSnapshotRestore();
  void RefreshTapeUnit();
  void OpenDebugger();
  void OpenKeyboardSimulation();
  void OpenKeyboardCustomisation();
  void RunSettings();
  template <typename Window, typename Handle, typename... Args>
  void OpenModeless(QPointer<Handle>& handle, Args&&... args);
  void ShowAbout();
  void Shutdown();

  void Box(const std::string& text, int captionRow);
  int Language() const;

  std::unique_ptr<Machine> machine_;
  std::unique_ptr<Boxes> boxes_;
  std::unique_ptr<AudioSink> audio_;
  std::unique_ptr<SdlJoysticks> joysticks_;
  std::string version_;

  ScreenWidget* screen_ = nullptr;
  StatusBar* status_ = nullptr;
  std::map<int, QAction*> actions_;
  std::array<QMenu*, 4> menus_{};
  std::array<QString, 2> diskTexts_;

  QTimer timer_;
  int ticks_ = 0;
  bool warningBoxOpen_ = false;
  bool inStep_ = false;       // an emulation step is on the stack
  bool blanking_ = false;     // Scroll Lock's black second
  bool fullScreen_ = false;
  bool shutDown_ = false;
  bool reportFirstFrame_ = false;
  QElapsedTimer startedAt_;
  bool reportPace_ = false;
  QElapsedTimer paceClock_;
  int paceBuffers_ = 0;

  QPointer<QDialog> help_;
  QPointer<QDialog> aliceKeyboard_;
  QPointer<QDialog> mc10Keyboard_;
  QPointer<TapeUnitDialog> tapeUnit_;
  QPointer<KeyboardSimulationDialog> keyboardSimulation_;
  QPointer<KeyboardCustomisationWindow> keyboardCustomisation_;
  QPointer<DebuggerWindow> debugger_;
  // The debugger holds the pause while it is open and gives the user's
  // pause back as it found it.
  std::unique_ptr<PauseHold> debuggerHold_;
  bool pausedBeforeDebugger_ = false;
};

}  // namespace korvane::ui

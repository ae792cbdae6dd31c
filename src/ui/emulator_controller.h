// The running machine on the desktop. The controller owns the Machine, the
// timer that runs it one audio buffer at a time, the sound output, the
// joysticks, the start-up and the orderly shutdown, and the boxes every
// window asks through. It is the emulation's Host and turns its calls into
// signals; the main window, the dialogs and the debugger connect to them and
// call its methods, never one another.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/audio.h"
#include "core/host.h"
#include "core/machine.h"
#include "devices/unsaved_media.h"
#include "ui/boxes.h"

namespace korvane::ui {

class SdlJoysticks;

// Changes of the desktop's own that travel with the library's Change bits
// in EmulatorController::changed.
enum DesktopChange : unsigned {
  kChangeLanguage = 1u << 16,  // the settings chose the other language
  kChangeMenuState = 1u << 17, // a window that grays commands opened or closed
  kChangeSpeed = 1u << 18,     // fast-forward began, ended or measured its speed
};

struct StartOptions {
  // Home of korvane.ini, korvane.key, the quick files and rom/; empty: the
  // current directory, as a user starts Korvane.
  std::string programDirectory;
  // Where ROM images missing from rom/ are looked for next (an installed
  // Korvane's shared folder); empty: nowhere else.
  std::string sharedRomDirectory;
  // The command line's choices, over those of korvane.ini: a machine (at
  // its own speed) and a language are kept as the settings would keep
  // them; another ROM folder holds for this run.
  std::optional<int> machineType;
  std::optional<int> language;
  std::string romDirectory;
  // The user's locale (LANG, LC_MESSAGES), which chooses the language of a
  // first run; empty: the system's.
  QString localeName;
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

// French for a French locale (fr, fr_FR, fr_CA.UTF-8...), English for any other.
int LanguageForLocale(const QString& localeName);

class EmulatorController : public QObject, private Host {
  Q_OBJECT

 public:
  // Marks an emulation step on the stack for as long as it lives. Whatever
  // a nested event loop brings meanwhile (a posted warning, the close
  // request, the timer's next tick) waits for the step to end. Anything
  // that runs the machine outside the timer (the debugger) holds one.
  class EmulationStep {
   public:
    explicit EmulationStep(EmulatorController& controller)
        : controller_(controller), outer_(controller.inStep_) {
      controller.inStep_ = true;
    }
    ~EmulationStep() { controller_.inStep_ = outer_; }
    EmulationStep(const EmulationStep&) = delete;
    EmulationStep& operator=(const EmulationStep&) = delete;

   private:
    EmulatorController& controller_;
    bool outer_;
  };

  explicit EmulatorController(std::unique_ptr<Boxes> boxes, QObject* parent = nullptr);
  ~EmulatorController() override;

  // Start-up, in the order the window needs between the steps: the
  // directories and the settings (false on a first run, with no korvane.ini),
  // then sound and joysticks, then the timer and the first hard reset.
  bool LoadStartSettings(const StartOptions& options);
  void OpenDevices(StartOptions& options);
  // Why no sound device opened (the machine then runs silent, paced by the
  // clock); empty with sound.
  const QString& SoundProblem() const { return soundProblem_; }
  void StartRunning(bool startTimer);

  // Timer stopped, changed media written back, settings saved, printer
  // closed. Once only; warnings are shown at once from then on. A medium
  // that cannot be written asks the user what becomes of its changes (see
  // SettleUnsavedMedium) before anything else ends.
  void Shutdown();
  bool IsShutDown() const { return shutDown_; }

  // One tick of the timer: every sound buffer the output has free at real
  // time, a slice of fast-forward, or a chunk of typing.
  void Tick();
  bool InStep() const { return inStep_; }

  Machine& machine() { return *machine_; }
  const Machine& machine() const { return *machine_; }

  // The PC keys the main window keeps for its own commands, which a
  // machine key may not be given: the window says which, the keyboard
  // customisation asks here.
  void SetWindowKeys(std::function<bool(int qtKey)> keeps) { windowKeeps_ = std::move(keeps); }
  bool WindowKeepsKey(int qtKey) const { return windowKeeps_ && windowKeeps_(qtKey); }
  Boxes& boxes() { return *boxes_; }
  // How the main window shows the machine: the zoom and whole multiples
  // korvane.ini keeps, and full screen, which snapshots keep.
  ViewSettings& view() { return view_; }
  const ViewSettings& view() const { return view_; }
  int Language() const { return machine_->settings.language; }
  // A MessageTable row in the current language.
  QString Text(int row) const;

  // The user's pause. Frozen while the debugger holds it: the debugger
  // gives the user's pause back as it found it.
  bool Paused() const { return IsPaused(*machine_); }
  void SetPaused(bool paused);
  void TogglePause();
  void FreezePause();
  void ThawPause();
  bool PauseFrozen() const { return frozenPause_ != nullptr; }

  // The hard reset of the Hard reset command, with a box for ROM images
  // that could not be used.
  void HardReset();
  // Scroll Lock: a black second, then the hard reset.
  void BlankThenHardReset();
  bool IsBlanking() const { return blanking_; }
  // An OK / Cancel box on the row's text, the machine paused meanwhile.
  bool AskConfirmation(int row);

  // Asks the user for a file. Returns false when cancelled. On entry `path`
  // holds the proposed name or starting folder, on success the chosen path.
  // A `save` asks before it replaces a file. The folder of a file chosen is
  // where the next choice of its kind starts.
  bool ChooseFile(FileKind kind, std::string& path, bool save = false);
  // Where the next choice of a snapshot, a screenshot or a binary starts:
  // the folder last chosen for its kind this run, else `fallback`.
  std::string FolderFor(FileKind kind, const std::string& fallback) const;
  // The Load tape and Load disk commands: the chosen file takes the unit's
  // medium's place; cancelling leaves the unit as it was.
  void LoadTapeCommand();
  void LoadDiskCommand(int drive);

  // Runs the program on a tape with no typing: the files are loaded as one
  // tape, in their order, or the tape in the unit is used, from the name
  // block at or after `from`. A BASIC program on a machine that cannot run
  // it runs on one that can (see korvane::RunTapeProgram). The machine
  // runs fast-forward until the program starts.
  void RunTapeFile(const std::string& path);
  void RunTapeFiles(const std::vector<std::string>& paths);
  void RunTapeProgram(int from = 0);
  // Load and run a tape...: the tape dialog, then RunTapeFile.
  void LoadAndRunTapeCommand();
  // Abandons a program start under way: nothing more is typed, and the
  // machine goes on at its own pace from where it is.
  void StopTapeProgram();

  // Fast-forward: as fast as the host allows, in silence, a frame painted
  // now and then. The menu toggle latches it; the key holds it while down;
  // a program start asks for it by itself.
  void SetFastForward(bool on);
  void HoldFastForward(bool held);
  bool FastForwardLatched() const { return fastLatched_; }
  bool FastForward() const;
  // Emulated seconds per wall second over the last measure: fast-forward's
  // speed, or the pace of real time where the host falls behind it; 0 at
  // full pace, and whenever the timer does not drive the machine.
  double Speed() const { return FastForward() ? speed_ : slowPace_; }

  // Tells every window that something changed outside the library (a
  // setting, the language, a window that grays commands).
  void Announce(unsigned what) { Q_EMIT changed(what); }

 Q_SIGNALS:
  void frameReady();
  // Change and DesktopChange bits.
  void changed(unsigned what);
  void pauseChanged(bool paused);
  // A warning, delivered after the call that posted it.
  void warning(const korvane::Warning& warning);
  // The keyboard simulation typed its next chunk.
  void typed();
  // A tape or disk the user chose in a file dialog was loaded.
  void fileOpened(const QString& path);

 private:
  // Host.
  void PostWarning(const Warning& warning) override;
  void PresentFrame() override;
  bool WantsFrame() override;
  void MachineChanged(unsigned what) override;
  void Sleep(int milliseconds) override;
  // A question of the library's, its row naming the file (AskAbout).
  bool Confirm(const Warning& question) override;

  // Writes the unit's changed medium back; while that fails, a box names
  // the file and why, and offers Retry, Save as... and Discard.
  void SettleUnsavedMedium(MediumUnit unit);

  void PollJoysticks();
  void NoteQueue(int freeBuffers);
  void CountPace();
  void MeasureRealTimePace();
  void ForgetRealTimePace();
  void RunFast();
  void FollowFastForward();
  void FollowTickRate();

  std::unique_ptr<Machine> machine_;

  std::function<bool(int)> windowKeeps_;
  ViewSettings view_;
  std::unique_ptr<Boxes> boxes_;
  std::unique_ptr<AudioSink> audio_;
  std::unique_ptr<SdlJoysticks> joysticks_;
  std::unique_ptr<PauseHold> frozenPause_;
  bool pausedBeforeFreeze_ = false;
  std::map<FileKind, std::string> lastFolders_;
  QString soundProblem_;

  QTimer timer_;
  QElapsedTimer joystickClock_;
  bool inStep_ = false;    // an emulation step is on the stack
  bool blanking_ = false;  // Scroll Lock's black second
  bool shutDown_ = false;
  bool reportPace_ = false;
  QElapsedTimer paceClock_;
  int paceBuffers_ = 0;
  bool soundQueued_ = false;  // since the output was opened or cleared
  int leastQueued_ = kAudioBufferCount;
  int underruns_ = 0;

  bool fastLatched_ = false;
  bool fastHeld_ = false;
  bool wasFast_ = false;
  QElapsedTimer paintClock_;  // fast-forward paints a frame this often
  QElapsedTimer speedClock_;  // and measures its speed over this time
  uint64_t speedCycles_ = 0;
  double speed_ = 0.0;
  // Real time's pace: the buffers filled since the clock started.
  QElapsedTimer realPaceClock_;
  int realPaceBuffers_ = 0;
  double slowPace_ = 0.0;
};

}  // namespace korvane::ui

#include "ui/emulator_controller.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/front_end.h"
#include "core/machine_table.h"
#include "core/warning_text.h"
#include "devices/disk.h"
#include "devices/joystick.h"
#include "devices/printer.h"
#include "devices/tape.h"
#include "files/paths.h"
#include "files/settings.h"
#include "ui/clock_audio_sink.h"
#include "ui/file_kinds.h"
#include "ui/row_text.h"
#include "ui/sdl_audio_output.h"
#include "ui/sdl_joysticks.h"
#include "video/frame_buffer.h"

namespace korvane::ui {
namespace {

constexpr int kBlankMilliseconds = 1000;
// At real time the timer wakes this often, a little more often than one
// buffer of sound plays (23 ms), and fills every buffer the sound output has
// handed back. The output holds kAudioBufferCount buffers (186 ms), so a
// wake-up that comes late on a busy host still finds sound queued; each
// wake-up is what the desktop costs at the prompt. Typing a text and
// fast-forward take the processor as often as it comes.
constexpr int kRealTimeTickMilliseconds = 20;
constexpr int kBusyTickMilliseconds = 1;
// Joysticks are read this often while one is connected; without one, SDL
// is asked now and then whether one was plugged in.
constexpr qint64 kJoystickPollMilliseconds = 5;
constexpr qint64 kHotplugPollMilliseconds = 250;
// Fast-forward: the machine runs this long per tick of the quick timer, so
// the window still answers; a frame is painted this often, and the speed
// measured over this time.
constexpr qint64 kFastSliceMilliseconds = 8;
constexpr qint64 kFastPaintMilliseconds = 40;
constexpr qint64 kSpeedMeasureMilliseconds = 500;
// Real time's pace is measured over this time, and shown below this share
// of it (one buffer more or less over the measure is 2 %).
constexpr qint64 kRealPaceMilliseconds = 1000;
constexpr double kSlowPace = 0.95;

}  // namespace

int LanguageForLocale(const QString& localeName) {
  return localeName.startsWith(QLatin1String("fr"), Qt::CaseInsensitive) ? kFrench : kEnglish;
}

EmulatorController::EmulatorController(std::unique_ptr<Boxes> boxes, QObject* parent)
    : QObject(parent), machine_(std::make_unique<Machine>()), boxes_(std::move(boxes)) {
  SetHost(*machine_, this);
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(kBusyTickMilliseconds);
  connect(&timer_, &QTimer::timeout, this, &EmulatorController::Tick);
}

EmulatorController::~EmulatorController() {
  timer_.stop();
  frozenPause_.reset();
  SetHost(*machine_, nullptr);  // nothing may call back into a half-destroyed controller
}

// --- Start-up and shutdown -------------------------------------------------------

bool EmulatorController::LoadStartSettings(const StartOptions& options) {
  Machine& m = machine();
  reportPace_ = options.reportPace;
  // No folder is remembered until korvane.ini names one: the file dialogs
  // then open in the current directory, and a first run writes no paths.
  SetProgramDirectory(m, options.programDirectory, MediaFolders::kNone);
  SetRomDirectories(m, m.programDirectory + "rom/", options.sharedRomDirectory);
  HoldSettings(m);
  const bool loaded = LoadSettings(m, view_);
  if (!options.romDirectory.empty()) SetRomDirectories(m, options.romDirectory, m.sharedRomDirectory);
  // A first run speaks the user's language; korvane.ini keeps it then.
  if (!loaded)
    SetLanguage(m, LanguageForLocale(options.localeName.isEmpty() ? QLocale::system().name() : options.localeName));
  if (options.language) SetLanguage(m, *options.language);
  if (options.machineType && *options.machineType != m.settings.machineType) SetMachineType(m, *options.machineType);
  return loaded;
}

void EmulatorController::OpenDevices(StartOptions& options) {
  if (options.audioSink) {
    audio_ = std::move(options.audioSink);
  } else {
    auto device = std::make_unique<SdlAudioOutput>();
    std::string error;
    if (device->Open(error)) {
      audio_ = std::move(device);
    } else {
      // Nothing is wrong with the machine: it goes on in silence, paced by
      // the clock, and the window says so once, without holding up the start.
      soundProblem_ = QString::fromStdString(error.empty() ? std::string("SDL") : error);
      audio_ = std::make_unique<ClockAudioSink>();
    }
  }
  joysticks_ = std::make_unique<SdlJoysticks>();
  if (options.openJoysticks) joysticks_->Open();
}

void EmulatorController::StartRunning(bool startTimer) {
  if (startTimer) {
    timer_.start();
    FollowTickRate();
  }
  HardReset();
}

void EmulatorController::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  timer_.stop();
  Machine& m = machine();
  // The media first: a Save as... there renames a medium, and the settings
  // keep the name it ends with.
  SettleUnsavedMedium(MediumUnit::kDisk0);
  SettleUnsavedMedium(MediumUnit::kDisk1);
  SettleUnsavedMedium(MediumUnit::kTape);
  SaveSettings(m, view_);
  ClosePrinter(m);
}

void EmulatorController::SettleUnsavedMedium(MediumUnit unit) {
  enum { kRetry, kSaveAs, kDiscard };
  Machine& m = machine();
  std::optional<WriteFailure> failure = WriteBackUnit(m, unit);
  while (failure) {
    const std::string reason = WriteFailureReason(*failure, Language());
    const QString text = QString::fromStdString(
        FillWarningText(MessageText(kMessageExitWriteFailed, Language()), std::nullopt, failure->path, reason));
    const int choice = boxes_->Choose(nullptr, BoxIcon::kWarning, Text(kMessageWarningCaption), text,
                                      {Text(kMessageRetry), Text(kMessageSaveAs), Text(kMessageDiscard)});
    if (choice == kRetry) {
      failure = WriteBackUnit(m, unit);
    } else if (choice == kSaveAs) {
      // Cancelled, the box comes back as it was.
      const MediumFile& medium = UnitMedium(m, unit);
      const FileKind kind = unit == MediumUnit::kTape    ? FileKind::kTape
                            : unit == MediumUnit::kDisk0 ? FileKind::kDisk0
                                                         : FileKind::kDisk1;
      FileRequest request = FileRequestFor(kind, medium.directory, Language());
      request.proposedName = QString::fromStdString(medium.fileName);
      request.createPrompt = false;
      request.save = true;
      if (std::optional<QString> path = boxes_->ChooseFile(request)) {
        failure = SaveUnitAs(m, unit, path->toStdString());
        // The medium lives on under its new name: Recent files follows it.
        if (!failure) Q_EMIT fileOpened(*path);
      }
    } else {
      DiscardUnitChanges(m, unit);
      failure.reset();
    }
  }
}

// --- The timer ---------------------------------------------------------------------

void EmulatorController::Tick() {
  // A nested event loop inside a step (a box, the disk copy's wait) must
  // not run the machine again; nor does the black second of Scroll Lock.
  if (inStep_ || blanking_ || !audio_) return;
  EmulationStep step(*this);
  PollJoysticks();
  Machine& m = machine();
  if (m.keyboardSimulation.state == SimulationState::kPending) {
    TypeNextChunk(m);
    Q_EMIT typed();
  }
  FollowFastForward();
  FollowTickRate();
  // Only the timer running the machine at the sound's pace counts for
  // real time's: not typing, fast-forward, a pause or a test's own ticks.
  const bool realTime = timer_.isActive() && m.keyboardSimulation.state == SimulationState::kIdle &&
                        !FastForward() && !IsPaused(m);
  if (!realTime) ForgetRealTimePace();
  if (m.keyboardSimulation.state != SimulationState::kIdle) return;
  if (FastForward() && !IsPaused(m)) {
    RunFast();
    return;
  }
  // Every free buffer, counted once: a buffer queued meanwhile is not
  // handed back before the next wake-up anyway.
  int free = audio_->FreeBuffers();
  if (reportPace_) NoteQueue(free);
  for (; free > 0 && !FastForward(); --free) {
    if (!FillAudioBuffer(m, *audio_)) break;
    soundQueued_ = true;
    if (reportPace_) CountPace();
    if (realTime) MeasureRealTimePace();
  }
}

// The quick ticks while the machine types or runs fast-forward, the slow
// ones otherwise.
void EmulatorController::FollowTickRate() {
  if (!timer_.isActive()) return;
  const bool busy = FastForward() || machine().keyboardSimulation.state != SimulationState::kIdle;
  const int interval = busy ? kBusyTickMilliseconds : kRealTimeTickMilliseconds;
  if (timer_.interval() == interval) return;
  timer_.setTimerType(busy ? Qt::PreciseTimer : Qt::CoarseTimer);
  timer_.setInterval(interval);
}

// --- Fast-forward ------------------------------------------------------------------

bool EmulatorController::FastForward() const {
  return fastLatched_ || fastHeld_ || ProgramStarting(machine_->programStart);
}

void EmulatorController::SetFastForward(bool on) {
  fastLatched_ = on;
  FollowFastForward();
}

void EmulatorController::HoldFastForward(bool held) {
  fastHeld_ = held;
  FollowFastForward();
}

// The sound stops at once when fast-forward begins, and comes back with
// nothing old queued when it ends: the next buffer is the next sound.
void EmulatorController::FollowFastForward() {
  const bool fast = FastForward();
  if (fast == wasFast_) return;
  wasFast_ = fast;
  if (audio_) audio_->Clear();
  soundQueued_ = false;
  speed_ = 0.0;
  speedCycles_ = 0;
  speedClock_.start();
  paintClock_.start();
  if (!fast) Q_EMIT frameReady();  // the last frame, whatever the paint clock said
  FollowTickRate();
  Q_EMIT changed(kChangeSpeed);
}

// One slice of fast-forward, in silence: a frame at a time (a program
// start under way still sees the machine in sample-sized steps, as finely
// as in real time).
void EmulatorController::RunFast() {
  Machine& m = machine();
  QElapsedTimer slice;
  slice.start();
  do {
    speedCycles_ += RunForCycles(m, CyclesPerPresentedFrame(m));
  } while (FastForward() && slice.elapsed() < kFastSliceMilliseconds);
  FollowFastForward();
  const qint64 elapsed = speedClock_.elapsed();
  if (FastForward() && elapsed >= kSpeedMeasureMilliseconds) {
    speed_ = double(speedCycles_) / (double(m.settings.frequencyKhz) * double(elapsed));
    if (reportPace_) std::fprintf(stderr, "korvane: fast-forward x%.1f over %.2f s\n", speed_, elapsed / 1000.0);
    speedCycles_ = 0;
    speedClock_.restart();
    Q_EMIT changed(kChangeSpeed);
  }
}

// How much sound the output still held when the timer woke: none at all,
// once sound has been queued, is a gap the listener hears.
void EmulatorController::NoteQueue(int freeBuffers) {
  leastQueued_ = std::min(leastQueued_, kAudioBufferCount - freeBuffers);
  if (soundQueued_ && freeBuffers >= kAudioBufferCount) ++underruns_;
}

void EmulatorController::CountPace() {
  constexpr qint64 kReportMilliseconds = 5000;
  if (!paceClock_.isValid()) paceClock_.start();
  ++paceBuffers_;
  const qint64 elapsed = paceClock_.elapsed();
  if (elapsed < kReportMilliseconds) return;
  const double emulated = paceBuffers_ * double(kAudioBufferSize) / kAudioSampleRate;
  std::fprintf(stderr,
               "korvane: pace %.1f%% (%.2f s of sound in %.2f s); at least %d of %d buffers queued, "
               "%d times none\n",
               100.0 * emulated * 1000 / elapsed, emulated, elapsed / 1000.0, leastQueued_, kAudioBufferCount,
               underruns_);
  paceBuffers_ = 0;
  leastQueued_ = kAudioBufferCount;
  underruns_ = 0;
  paceClock_.restart();
}

// The status bar shows the pace while the host cannot keep up with real
// time (the sound then has gaps), and nothing once it can again.
void EmulatorController::MeasureRealTimePace() {
  if (!realPaceClock_.isValid()) {
    realPaceClock_.start();
    realPaceBuffers_ = 0;
    return;
  }
  ++realPaceBuffers_;
  const qint64 elapsed = realPaceClock_.elapsed();
  if (elapsed < kRealPaceMilliseconds) return;
  const double pace = realPaceBuffers_ * double(kAudioBufferSize) * 1000.0 / (double(kAudioSampleRate) * elapsed);
  realPaceBuffers_ = 0;
  realPaceClock_.restart();
  const double shown = pace < kSlowPace ? pace : 0.0;
  if (shown == slowPace_) return;
  slowPace_ = shown;
  Q_EMIT changed(kChangeSpeed);
}

void EmulatorController::ForgetRealTimePace() {
  realPaceClock_.invalidate();
  if (slowPace_ == 0.0) return;
  slowPace_ = 0.0;
  Q_EMIT changed(kChangeSpeed);
}

void EmulatorController::PollJoysticks() {
  if (!joysticks_) return;
  const bool connected = joysticks_->Connected(1) || joysticks_->Connected(2);
  if (joystickClock_.isValid() &&
      joystickClock_.elapsed() < (connected ? kJoystickPollMilliseconds : kHotplugPollMilliseconds))
    return;
  joystickClock_.start();
  joysticks_->Poll([this](int pcJoystick, int x, int y) { JoystickMove(machine(), pcJoystick, x, y); },
                   [this](int pcJoystick, bool pressed) { JoystickButton(machine(), pcJoystick, pressed); });
}

// --- Host --------------------------------------------------------------------------

void EmulatorController::PostWarning(const Warning& posted) {
  // On the way out a posted box would never come: a medium that could not
  // be written back says so at once, naming its file.
  if (shutDown_) {
    Q_EMIT warning(posted);
    return;
  }
  QMetaObject::invokeMethod(this, [this, posted] { Q_EMIT warning(posted); }, Qt::QueuedConnection);
}

// In fast-forward only the frames painted are drawn.
bool EmulatorController::WantsFrame() { return !wasFast_ || paintClock_.elapsed() >= kFastPaintMilliseconds; }

void EmulatorController::PresentFrame() {
  // Fast-forward presents thousands of frames a second: only one now and
  // then is painted, so that painting does not slow it.
  if (wasFast_) {
    if (paintClock_.elapsed() < kFastPaintMilliseconds) return;
    paintClock_.restart();
  }
  Q_EMIT frameReady();
}

void EmulatorController::MachineChanged(unsigned what) {
  Q_EMIT changed(what);
  if (what & kChangePause) Q_EMIT pauseChanged(Paused());
}

void EmulatorController::Sleep(int milliseconds) {
  // The windows keep painting (the disk activity mark moves); user input
  // waits, so that no command runs in the middle of a step.
  QEventLoop loop;
  QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

// --- Texts and boxes ---------------------------------------------------------------

QString EmulatorController::Text(int row) const { return RowText(row, Language()); }

// The library's questions (may a snapshot's file be written, may unwritten
// changes be lost) cannot be taken back once answered yes: no is the
// answer a hurried Return or Space gives.
bool EmulatorController::Confirm(const Warning& question) {
  PauseHold hold(machine());
  return boxes_->Confirm(nullptr, Text(kMessageConfirmationCaption),
                         QString::fromStdString(WarningMessage(question, Language())), BoxIcon::kWarning,
                         BoxDefault::kCancel);
}

bool EmulatorController::AskConfirmation(int row) {
  PauseHold hold(machine());
  return boxes_->Confirm(nullptr, Text(kMessageConfirmationCaption), Text(row));
}

bool EmulatorController::ChooseFile(FileKind kind, std::string& path, bool save) {
  FileRequest request = FileRequestFor(kind, path, Language());
  request.save = save;
  if (save) request.createPrompt = false;
  if (kind == FileKind::kBinary && lastFolders_.count(kind)) request.startFolder = QString::fromStdString(lastFolders_[kind]);
  std::optional<QString> chosen = boxes_->ChooseFile(request);
  if (!chosen) return false;
  path = chosen->toStdString();
  lastFolders_[kind] = QFileInfo(*chosen).absolutePath().toStdString() + "/";
  return true;
}

std::string EmulatorController::FolderFor(FileKind kind, const std::string& fallback) const {
  const auto found = lastFolders_.find(kind);
  return found == lastFolders_.end() ? fallback : found->second;
}

// --- The pause ---------------------------------------------------------------------

void EmulatorController::SetPaused(bool paused) {
  if (frozenPause_) return;
  korvane::SetPaused(machine(), paused);
}

void EmulatorController::TogglePause() { SetPaused(!machine().pause.requested); }

void EmulatorController::FreezePause() {
  if (frozenPause_) return;
  pausedBeforeFreeze_ = machine().pause.requested;
  frozenPause_ = std::make_unique<PauseHold>(machine());
}

void EmulatorController::ThawPause() {
  if (!frozenPause_) return;
  // Whatever asked for a pause meanwhile (an invalid operation code met by
  // the debugger's steps) is dropped with the freeze.
  korvane::SetPaused(machine(), pausedBeforeFreeze_);
  frozenPause_.reset();
}

// --- Resets ------------------------------------------------------------------------

void EmulatorController::HardReset() {
  Machine& m = machine();
  korvane::HardReset(m);
  if (m.roms.warnings.empty()) return;
  QString text;
  for (const std::string& line : m.roms.warnings) text += QString::fromStdString(line) + "\n";
  m.roms.warnings.clear();
  boxes_->Message(nullptr, BoxIcon::kWarning, Text(kMessageWarningCaption), text.trimmed(), true);
}

void EmulatorController::BlankThenHardReset() {
  if (blanking_) return;
  Machine& m = machine();
  std::fill(m.frame.pixels.begin(), m.frame.pixels.end(), 0u);
  InvalidateFrameCache(m);
  Q_EMIT frameReady();
  blanking_ = true;
  QTimer::singleShot(kBlankMilliseconds, this, [this] {
    blanking_ = false;
    HardReset();
  });
}

// --- Media -------------------------------------------------------------------------

void EmulatorController::LoadTapeCommand() {
  Machine& m = machine();
  // The tape in the unit goes only for the file chosen (LoadTapeFile writes
  // it back first, and keeps it when it cannot).
  std::string path = m.tape.directory;
  if (ChooseFile(FileKind::kTape, path) && LoadTapeFile(m, path)) Q_EMIT fileOpened(QString::fromStdString(path));
}

void EmulatorController::RunTapeFile(const std::string& path) { RunTapeFiles({path}); }

void EmulatorController::RunTapeFiles(const std::vector<std::string>& paths) {
  if (!LoadTapeFiles(machine(), paths)) return;
  for (const std::string& path : paths) Q_EMIT fileOpened(QString::fromStdString(path));
  RunTapeProgram();
}

void EmulatorController::RunTapeProgram(int from) {
  korvane::RunTapeProgram(machine(), from);
  FollowFastForward();
}

void EmulatorController::StopTapeProgram() {
  Machine& m = machine();
  if (!ProgramStarting(m.programStart)) return;
  CancelProgramStart(m);
  StopKeyboardSimulation(m);
  FollowFastForward();
  Q_EMIT changed(kChangeProgramStart);
}

void EmulatorController::LoadAndRunTapeCommand() {
  std::string path = machine().tape.directory;
  if (ChooseFile(FileKind::kTape, path)) RunTapeFile(path);
}

void EmulatorController::LoadDiskCommand(int drive) {
  Machine& m = machine();
  // As for the tape: the disk in the drive stays until a file is chosen.
  std::string path = m.disks[drive].directory;
  if (ChooseFile(drive == 0 ? FileKind::kDisk0 : FileKind::kDisk1, path) && LoadDiskFile(m, drive, path))
    Q_EMIT fileOpened(QString::fromStdString(path));
}

}  // namespace korvane::ui

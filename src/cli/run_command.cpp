// `korvane-cli run`: one machine, set up like the desktop would, driven by
// the actions of the command line as fast as the host allows.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "cli/cli_host.h"
#include "cli/commands.h"
#include "core/front_end.h"
#include "core/machine.h"
#include "core/scheduler.h"
#include "files/paths.h"
#include "files/snapshot.h"
#include "files/wav_file.h"
#include "video/screen_text.h"
#include "video/screenshot.h"

namespace korvane::cli {
namespace {

constexpr double kSecondsPerCycleAt1Khz = 1e-3;

void ApplyWriteProtection(Machine& m, const RunOptions& options) {
  SetWriteProtection(m, !options.tapeWritable, !options.diskWritable);
}

// The sound of the run, one sample per sample period as the desktop's
// audio output takes it, when --audio asks for it: streamed into the file
// (an hour is 79 MB), up to the most a WAV file holds.
struct SoundRecording {
  std::string path;
  int volume = 4;
  std::unique_ptr<WavStreamWriter> writer;
  bool fullReported = false;

  void Add(Machine& m, uint8_t sample) {
    if (!writer || writer->Add(sample) || fullReported) return;
    fullReported = true;
    PostWarningAbout(m, kMessageSoundFileFull, path);
  }
};

// Where a run action ends: only the last timed action's last frames are
// drawn, the one the run ends in and the one before it (a screenshot takes
// the picture as it stands then); everything a program sees of the others
// still happens.
struct RunEnd {
  uint64_t cycles;  // the action's cycles, or its frames' bound
  uint64_t frames;  // UINT64_MAX for a run by cycles
  bool last;        // the last action that runs the machine
};

// The sample takes the level at the end of its period.
RunHooks Recording(Machine& m, CliHost& host, SoundRecording& sound, const RunEnd& end) {
  RunHooks hooks;
  if (sound.writer) hooks.afterStep = [&m, &sound] { sound.Add(m, SampleValue(m.memory.soundLevel, sound.volume)); };
  const uint64_t start = m.scheduler.totalCycles;
  hooks.beforeStep = [&m, &host, end, start](uint64_t framesRun) {
    const uint64_t elapsed = m.scheduler.totalCycles - start;
    const uint64_t lastFrames = 2 * CyclesPerPresentedFrame(m);
    host.drawFrames = end.last && (elapsed + lastFrames >= end.cycles || framesRun + 1 >= end.frames);
  };
  return hooks;
}

// The desktop's timer calls TypeNextChunk until the text is used up. Every
// step types at least one character or ends the typing, so the length of the
// text bounds the loop even if a step misbehaves.
void TypeUntilIdle(Machine& m, size_t length) {
  for (size_t step = 0; step < length + 2; ++step) {
    if (m.keyboardSimulation.state == SimulationState::kIdle) return;
    TypeNextChunk(m);
  }
  if (m.keyboardSimulation.state != SimulationState::kIdle) StopKeyboardSimulation(m);
}

// Typing runs no emulated time of the scheduler, so it adds no sound, as on
// the desktop, where the audio output pauses while a text is typed.
bool PerformAction(Machine& m, CliHost& host, SoundRecording& sound, const RunAction& action, bool last) {
  switch (action.kind) {
    case RunAction::Kind::kCycles:
      RunForCycles(m, action.count, Recording(m, host, sound, {action.count, UINT64_MAX, last}));
      host.drawFrames = true;
      return true;
    case RunAction::Kind::kFrames:
      RunForFrames(m, action.count, Recording(m, host, sound, {UINT64_MAX, action.count, last}));
      host.drawFrames = true;
      return true;
    case RunAction::Kind::kType:
      StartTypingText(m, action.text);
      TypeUntilIdle(m, action.text.size());
      return true;
    case RunAction::Kind::kTypeFile:
      if (!StartTypingFile(m, action.text)) {
        // Says why, naming the file.
        if (CheckReadable(action.text)) {
          std::fprintf(stderr, "korvane-cli: %s is larger than %zu MB\n", action.text.c_str(), kLargestTypedFile >> 20);
        }
        return false;
      }
      TypeUntilIdle(m, m.keyboardSimulation.text.size());
      return true;
  }
  return true;
}

// --run-tape: the tape's program started as the desktop starts it (on
// another machine when this one cannot run it, unless --machine chose
// it), the machine running meanwhile as the other actions do, in silence
// (the desktop mutes it). A tape without a program, a load the machine
// refused or a start that gave up has said why in its warning.
bool StartTapeProgramFirst(Machine& m, const RunOptions& options) {
  if (RunTapeProgram(m, 0, !options.machineGiven).kind == TapeProgramKind::kNone) return false;
  return FinishProgramStart(m);
}

bool CheckInputs(const RunOptions& options) {
  bool ok = true;
  for (const std::string* path : {&options.disk0, &options.disk1, &options.loadSnapshot}) {
    if (!path->empty() && !CheckReadable(*path)) ok = false;
  }
  for (const std::string& path : options.tapes)
    if (!CheckReadable(path)) ok = false;
  return ok;
}

bool CheckOutputs(const RunOptions& options) {
  bool ok = true;
  for (const std::string* path : {&options.dumpRam, &options.screenshot, &options.saveSnapshot, &options.audio}) {
    if (!path->empty() && !CheckWritable(*path)) ok = false;
  }
  return ok;
}

// errno still tells why the last write failed.
void ReportWriteFailure(const std::string& path) {
  std::fprintf(stderr, "korvane-cli: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
}

// The media named on the command line replace what a restored snapshot put
// in the tape unit and the drives; the snapshot's own images are dropped
// unwritten, since their files belong to another session.
void InsertNamedMedia(Machine& m, const RunOptions& options) {
  if (!options.tapes.empty()) InsertTape(m, options.tapes);
  const std::string* disks[2] = {&options.disk0, &options.disk1};
  for (int drive = 0; drive < 2; ++drive)
    if (!disks[drive]->empty()) InsertDisk(m, drive, *disks[drive]);
}

// Only media the user named reach their files: a snapshot's tape or disk
// the command line did not name stays in memory. False when a change could
// not be written (the warning has named the file).
bool FlushNamedMedia(Machine& m, const RunOptions& options) {
  bool ok = true;
  if (!options.tapes.empty()) {
    FlushTape(m);
    ok &= !HasUnsavedChanges(m.tape);
  }
  const std::string* disks[2] = {&options.disk0, &options.disk1};
  for (int drive = 0; drive < 2; ++drive) {
    if (disks[drive]->empty()) continue;
    FlushDisk(m, drive);
    ok &= !HasUnsavedChanges(m.disks[drive]);
  }
  return ok;
}

// A medium the library refused (a folder, a device, a tape over its limit)
// has said why in its warning; the run does not go on without it.
bool NamedMediaLoaded(const Machine& m, const RunOptions& options) {
  bool ok = true;
  auto refused = [&](const std::string& path) {
    std::fprintf(stderr, "korvane-cli: %s was not loaded\n", path.c_str());
    ok = false;
  };
  if (!options.tapes.empty() && !m.tape.loaded) refused(options.tapes[0]);
  if (!options.disk0.empty() && m.disks[0].fileName.empty()) refused(options.disk0);
  if (!options.disk1.empty() && m.disks[1].fileName.empty()) refused(options.disk1);
  return ok;
}

void SetUp(Machine& m, const RunOptions& options) {
  SetMachineType(m, options.machineType, options.frequencyKhz);
  SetLanguage(m, options.language);
  // The desktop's program directory: its key map, its ROM images, and the
  // printer file the machine appends to.
  const std::string home = FindProgramDirectory(options.home);
  MakeProgramDirectory(home);
  SetProgramDirectory(m, home);
  if (options.romDirectory) {
    SetRomDirectories(m, *options.romDirectory, "");
  } else {
    SetRomDirectories(m, m.programDirectory + "rom/", SystemRomDirectory());
  }
  NameTape(m, options.tapes);
  if (!options.disk0.empty()) NameDisk(m, 0, options.disk0);
  if (!options.disk1.empty()) NameDisk(m, 1, options.disk1);
}

void PrintStats(const Machine& m, double seconds) {
  const double emulatedSeconds = static_cast<double>(m.scheduler.totalCycles) * kSecondsPerCycleAt1Khz /
                                 m.settings.frequencyKhz;
  std::printf("cycles: %llu\n", static_cast<unsigned long long>(m.scheduler.totalCycles));
  std::printf("instructions: %llu\n", static_cast<unsigned long long>(m.scheduler.totalInstructions));
  std::printf("frames: %llu\n", static_cast<unsigned long long>(m.scheduler.framesPresented));
  std::printf("host seconds: %.3f\n", seconds);
  if (seconds > 0) std::printf("speed: %.1fx real time\n", emulatedSeconds / seconds);
}

bool WriteOutputs(Machine& m, const ViewSettings& view, const RunOptions& options, SoundRecording& sound,
                  double seconds) {
  bool ok = true;
  if (sound.writer && sound.writer->Finish() != WriteOutcome::kWritten) {
    ReportWriteFailure(options.audio);
    ok = false;
  }
  if (!options.dumpRam.empty()) {
    ok &= WriteWholeFile(options.dumpRam, m.memory.ram.data(), m.memory.ram.size());
  }
  if (!options.screenshot.empty() && !WriteScreenshot(m, options.screenshot)) {
    ReportWriteFailure(options.screenshot);
    ok = false;
  }
  if (options.printScreen) {
    for (const std::string& line : ScreenText(m)) std::printf("%s\n", line.c_str());
  }
  if (!options.saveSnapshot.empty()) {
    const SnapshotResult saved = SaveSnapshot(m, options.saveSnapshot, view);
    // A refusal (a path too long to keep) has said why in its warning.
    if (saved != SnapshotResult::kOk && saved != SnapshotResult::kRefused) ReportWriteFailure(options.saveSnapshot);
    ok &= saved == SnapshotResult::kOk;
  }
  if (options.stats) PrintStats(m, seconds);
  return ok;
}

}  // namespace

int RunMachine(const RunOptions& options) {
  if (!CheckInputs(options) || !CheckOutputs(options)) return 1;
  auto machine = std::make_unique<Machine>();  // large: keep it off the stack
  Machine& m = *machine;
  // No window here: a restored snapshot's zoom and full screen are only
  // carried to the snapshot saved at the end.
  ViewSettings view;
  CliHost host(options.language);
  SetHost(m, &host);
  SetUp(m, options);
  // Before the media load, which protects a read-only file whatever asked.
  ApplyWriteProtection(m, options);
  HardReset(m);
  for (const std::string& warning : m.roms.warnings) std::fprintf(stderr, "warning: %s\n", warning.c_str());

  bool ok = NamedMediaLoaded(m, options);
  if (ok && !options.loadSnapshot.empty()) {
    if (RestoreSnapshot(m, options.loadSnapshot, view) == SnapshotResult::kOk) {
      if (!m.memory.diskDrives && (!options.disk0.empty() || !options.disk1.empty())) {
        std::fprintf(stderr, "korvane-cli: %s\n", DiskDrivesMissing(m.memory.machineType).c_str());
        return 2;
      }
      ApplyWriteProtection(m, options);
      InsertNamedMedia(m, options);
      ok = NamedMediaLoaded(m, options);
    } else {
      std::fprintf(stderr, "korvane-cli: cannot restore the snapshot %s\n", options.loadSnapshot.c_str());
      ok = false;
    }
  }
  SoundRecording sound{options.audio, options.volume, nullptr};
  if (!options.audio.empty()) {
    sound.writer = std::make_unique<WavStreamWriter>(options.audio);
    if (!sound.writer->ok()) {
      ReportWriteFailure(options.audio);
      return 1;
    }
  }
  const auto start = std::chrono::steady_clock::now();
  size_t lastTimed = options.actions.size();
  for (size_t i = 0; i < options.actions.size(); ++i) {
    const RunAction::Kind kind = options.actions[i].kind;
    if (kind == RunAction::Kind::kCycles || kind == RunAction::Kind::kFrames) lastTimed = i;
  }
  // A program start that is the last of the run draws its frames.
  host.drawFrames = lastTimed == options.actions.size();
  if (ok && options.runTape) ok = StartTapeProgramFirst(m, options);
  host.drawFrames = true;
  for (size_t i = 0; i < options.actions.size() && ok; ++i) {
    ok = PerformAction(m, host, sound, options.actions[i], i == lastTimed);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (ok) ok = WriteOutputs(m, view, options, sound, seconds);

  // Changed media reach their files as when the desktop exits; one that
  // could not be written fails the run.
  if (!FlushNamedMedia(m, options)) ok = false;
  ClosePrinter(m);
  // Printed output lost is a failed write like any other (the warning
  // named the file).
  if (m.printer.failureReported) ok = false;
  std::fflush(stdout);
  return ok ? 0 : 1;
}

}  // namespace korvane::cli

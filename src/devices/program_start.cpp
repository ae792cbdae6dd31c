#include "devices/program_start.h"

#include <cstdio>
#include <utility>

#include "core/builtin_firmware.h"
#include "core/machine.h"
#include "core/warnings.h"
#include "video/screen_text.h"

namespace korvane {
namespace {

// The commands of each firmware, by what is on the tape. The monitor's call
// command takes the execution address; on BASIC it comes with the file.
struct StartMethod {
  const char* loadBasic;
  const char* runBasic;  // the monitor only lists
  const char* loadMachineCode;
  const char* runMachineCode;  // a printf format of the execution address
  bool runsBasic;
};

// Indexed by PromptFirmware.
constexpr StartMethod kStartMethods[] = {
    {"CLOAD", "RUN", "CLOADM", "EXEC", true},  // the machine's BASIC
    {"CLOAD", "RUN", "CLOADM", "EXEC", true},  // Korvane BASIC
    {"L", "B", "L", "G %04X", false},          // Korvane's monitor
};

constexpr char kEnter = '\r';
// The monitor's answer to a BASIC program larger than its area.
constexpr const char* kMonitorTooBig = "?PROGRAM TOO BIG";

uint64_t Milliseconds(const Machine& m, int milliseconds) {
  return static_cast<uint64_t>(m.settings.frequencyKhz) * static_cast<uint64_t>(milliseconds);
}

// The wait for the prompt starts afresh: nothing seen yet.
void StartWaiting(Machine& m, uint64_t limit) {
  ProgramStart& s = m.programStart;
  s.phase = StartPhase::kAwaitingPrompt;
  s.deadline = s.cycles + limit;
  s.keyRequestsSeen = m.scheduler.keyRequests;
  s.polling = false;
  s.tapePosition = m.tape.position;
}

// A load may read the rest of the tape; the other commands get the plain
// bound.
uint64_t StepLimit(const Machine& m, bool loads) {
  uint64_t limit = Milliseconds(m, kStepLimitSeconds * 1000);
  const int left = m.tape.length - m.tape.position;
  if (loads && left > 0) limit += static_cast<uint64_t>(left) * kLoadCyclesPerTapeByte;
  return limit;
}

// The machine waits at its prompt when it has kept asking for a key, with
// no long break and its tape standing still, for kPromptSettleMilliseconds.
bool AtPrompt(Machine& m) {
  ProgramStart& s = m.programStart;
  if (m.tape.position != s.tapePosition) {
    s.tapePosition = m.tape.position;
    s.polling = false;
    s.keyRequestsSeen = m.scheduler.keyRequests;
    return false;
  }
  if (m.scheduler.keyRequests != s.keyRequestsSeen) {
    s.keyRequestsSeen = m.scheduler.keyRequests;
    s.lastKeyRequestAt = s.cycles;
    if (!s.polling) {
      s.polling = true;
      s.pollingSince = s.cycles;
    }
  } else if (s.polling && s.cycles - s.lastKeyRequestAt > Milliseconds(m, kPromptPollGapMilliseconds)) {
    s.polling = false;
  }
  return s.polling && s.cycles - s.pollingSince >= Milliseconds(m, kPromptSettleMilliseconds);
}

void Finish(Machine& m, StartOutcome outcome) {
  m.programStart.phase = StartPhase::kIdle;
  m.programStart.outcome = outcome;
  WatchKeyRequests(m, false);
  m.host->MachineChanged(kChangeProgramStart);
}

// The tape by the name the user chose: a listing's, not its .k7's.
std::string TapeName(const Machine& m) { return ShownTapeName(m.tape); }

// The command as the user would read it: without its ENTER.
std::string Shown(const std::string& text) {
  std::string shown = text;
  while (!shown.empty() && shown.back() == kEnter) shown.pop_back();
  return shown;
}

void GiveUp(Machine& m) {
  ProgramStart& s = m.programStart;
  if (s.nextStep == 0) {
    PostWarningAbout(m, kMessageStartNoPrompt, TapeName(m));
  } else {
    PostWarningAbout(m, kMessageStartGaveUp, TapeName(m), std::nullopt, Shown(s.steps[s.nextStep - 1].text));
  }
  Finish(m, StartOutcome::kGaveUp);
}

// A warning that the status line repeats until another medium comes.
void Note(Machine& m, int row, const std::string& name, std::optional<std::string> detail = std::nullopt) {
  m.programStart.note = StartNote{row, name, detail};
  PostWarningAbout(m, row, name, std::nullopt, std::move(detail));
}

// All commands typed and their work done: a BASIC program the monitor only
// listed says what it needs.
void Done(Machine& m) {
  const ProgramStart& s = m.programStart;
  if (s.program.kind == TapeProgramKind::kBasic && !kStartMethods[static_cast<int>(s.firmware)].runsBasic) {
    const std::string name = s.program.name.empty() ? TapeName(m) : s.program.name;
    Note(m, kMessageBasicNeedsRom, name, m.romDirectory + kRomFiles[SystemRom(m)].fileName);
    Finish(m, StartOutcome::kListed);
    return;
  }
  Finish(m, StartOutcome::kRunning);
}

std::string Trimmed(const std::string& line) {
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// What the machine answered the command just typed: the error line it
// printed under the command ("?IO ERROR", "?NO TAPE"), or nothing. Every
// firmware here starts an error with '?'; a command that scrolled off the
// screen has no answer left to read.
std::string ErrorAnswer(Machine& m, const std::string& command) {
  const std::vector<std::string> lines = ScreenText(m);
  size_t below = lines.size();
  for (size_t i = lines.size(); i-- > 0;) {
    // The command as typed, after the monitor's '>' where there is one.
    const std::string line = Trimmed(lines[i]);
    if (line.ends_with(command) && line.size() <= command.size() + 1) {
      below = i + 1;
      break;
    }
  }
  for (size_t i = below; i < lines.size(); ++i) {
    const std::string line = Trimmed(lines[i]);
    if (line.starts_with('?')) return line;
  }
  return {};
}

// A load the machine refused stops the start: nothing runs what was not
// loaded (on the monitor, a call into whatever the memory holds).
bool LoadFailed(Machine& m) {
  const ProgramStart& s = m.programStart;
  if (s.nextStep == 0 || !s.steps[s.nextStep - 1].loads) return false;
  const std::string answer = ErrorAnswer(m, Shown(s.steps[s.nextStep - 1].text));
  if (answer.empty()) return false;
  if (answer == kMonitorTooBig && s.program.kind == TapeProgramKind::kBasic) {
    Note(m, kMessageMonitorProgramTooBig, TapeName(m));
  } else {
    Note(m, kMessageStartLoadFailed, TapeName(m), answer);
  }
  Finish(m, StartOutcome::kFailed);
  return true;
}

void TypeNextStep(Machine& m) {
  ProgramStart& s = m.programStart;
  const StartStep& step = s.steps[s.nextStep++];
  StartTypingText(m, step.text);
  // One line: the simulation types it in one step, or gives up on its own.
  while (m.keyboardSimulation.state != SimulationState::kIdle) TypeNextChunk(m);
  if (!step.awaitPrompt) {
    Done(m);
    return;
  }
  StartWaiting(m, StepLimit(m, step.loads));
}

// A hard reset that leaves the tape as it is in memory: a converted
// listing or a recording changed since it was read stays, and so does a
// tape that could not be written back.
void HardResetKeepingTape(Machine& m) {
  FlushTape(m);
  TapeDeck tape = std::move(m.tape);
  m.tape = TapeDeck{};
  HardReset(m);
  m.tape = std::move(tape);
  m.tape.position = 0;
}

}  // namespace

namespace {

PromptFirmware FirmwareOfRom(const Machine& m, RomId rom) {
  if (m.roms.fromUser[rom]) return PromptFirmware::kRomBasic;
  return kBuiltInBootsBasic[rom] ? PromptFirmware::kKorvaneBasic : PromptFirmware::kKorvaneMonitor;
}

}  // namespace

PromptFirmware FirmwareAtPrompt(const Machine& m) { return FirmwareOfRom(m, SystemRom(m)); }

PromptFirmware FirmwareAtPromptOf(const Machine& m, int machineType) {
  return FirmwareOfRom(m, SystemRomOf(machineType));
}

std::vector<StartStep> StartSteps(PromptFirmware firmware, const TapeProgram& program) {
  const StartMethod& method = kStartMethods[static_cast<int>(firmware)];
  std::vector<StartStep> steps;
  switch (program.kind) {
    case TapeProgramKind::kNone:
      break;
    case TapeProgramKind::kBasic:
      steps.push_back({std::string(method.loadBasic) + kEnter, true, true});
      // Listing on the monitor: its end is awaited before saying why the
      // program does not run.
      steps.push_back({std::string(method.runBasic) + kEnter, !method.runsBasic});
      break;
    case TapeProgramKind::kMachineCode: {
      char run[32];
      std::snprintf(run, sizeof run, method.runMachineCode, program.execAddress);
      steps.push_back({std::string(method.loadMachineCode) + kEnter, true, true});
      steps.push_back({std::string(run) + kEnter, false});
      break;
    }
  }
  return steps;
}

TapeProgram StartTapeProgram(Machine& m, int from) {
  const TapeDeck& tape = m.tape;
  TapeProgram program;
  if (tape.loaded) program = FindTapeProgram(tape.image.data(), tape.length, from);
  if (program.kind == TapeProgramKind::kNone) {
    if (program.why == NoProgramReason::kNotAProgram) {
      PostWarningAbout(m, kMessageTapeFileNotProgram, TapeName(m), program.fileType);
    } else {
      PostWarningAbout(m, kMessageNoProgramOnTape, TapeName(m));
    }
    return program;
  }
  HardResetKeepingTape(m);
  SetTapePosition(m, program.windTo);

  ProgramStart& s = m.programStart;
  s.outcome = StartOutcome::kNone;
  s.note = StartNote{};
  s.program = program;
  s.firmware = FirmwareAtPrompt(m);
  s.steps = StartSteps(s.firmware, program);
  s.nextStep = 0;
  s.cycles = 0;
  WatchKeyRequests(m, true);
  StartWaiting(m, Milliseconds(m, kStepLimitSeconds * 1000));
  m.host->MachineChanged(kChangeProgramStart);
  return program;
}

void AdvanceProgramStart(Machine& m, uint64_t cycles) {
  ProgramStart& s = m.programStart;
  if (s.phase == StartPhase::kIdle) return;
  s.cycles += cycles;
  if (AtPrompt(m)) {
    if (LoadFailed(m)) return;
    if (s.nextStep < s.steps.size()) {
      TypeNextStep(m);
    } else {
      Done(m);
    }
    return;
  }
  if (s.cycles >= s.deadline) GiveUp(m);
}

void CancelProgramStart(Machine& m) {
  if (m.programStart.phase == StartPhase::kIdle) return;
  m.programStart.phase = StartPhase::kIdle;
  m.programStart.outcome = StartOutcome::kCancelled;
  WatchKeyRequests(m, false);
}

}  // namespace korvane

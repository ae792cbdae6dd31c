// Starting the program on the tape with no typing: after a hard reset, the
// commands that load and run it are typed into the machine through the
// keyboard simulation, each once the machine waits for a key at its prompt
// again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/tape_program.h"

namespace korvane {

struct Machine;

// What answers at the prompt, which decides the commands typed.
enum class PromptFirmware {
  kRomBasic,        // the user's ROM image: the machine's own BASIC
  kKorvaneBasic,    // Korvane's built-in BASIC
  kKorvaneMonitor,  // Korvane's built-in monitor, which cannot run BASIC
};

PromptFirmware FirmwareAtPrompt(const Machine& m);
// What would answer on another configuration, with the images the machine
// has now.
PromptFirmware FirmwareAtPromptOf(const Machine& m, int machineType);

// One command, whether the machine must come back to its prompt after it,
// and whether it reads the tape (its wait then allows for the tape's length).
struct StartStep {
  std::string text;  // ends with ENTER
  bool awaitPrompt = true;
  bool loads = false;
};

// The commands that start `program` on `firmware`: load and run, or, for a
// BASIC program on the monitor, load and list.
std::vector<StartStep> StartSteps(PromptFirmware firmware, const TapeProgram& program);

enum class StartPhase {
  kIdle,
  kAwaitingPrompt,  // the machine works; the next step waits for its prompt
};

// How the last start ended.
enum class StartOutcome {
  kNone,     // none yet, or it is still going on
  kRunning,  // the command that runs the program is typed
  kListed,   // a BASIC program the monitor could only load and list
  kGaveUp,   // the machine did not come back to its prompt in time
  kFailed,   // the machine answered a command with an error: the load failed
  kCancelled,
};

// What the status line says about the last start (a MessageTable row and
// what it names), until another medium comes: row 0 for nothing.
struct StartNote {
  int row = 0;
  std::string name;
  std::optional<std::string> detail;
};

struct ProgramStart {
  StartPhase phase = StartPhase::kIdle;
  StartOutcome outcome = StartOutcome::kNone;
  TapeProgram program;
  PromptFirmware firmware = PromptFirmware::kKorvaneMonitor;
  std::vector<StartStep> steps;
  size_t nextStep = 0;  // steps[0..nextStep-1] are typed

  // Emulated time as the front end reports it, and the bound of the wait.
  uint64_t cycles = 0;
  uint64_t deadline = 0;
  // The signs of a prompt: key requests, the tape standing still.
  uint64_t keyRequestsSeen = 0;
  uint64_t lastKeyRequestAt = 0;
  bool polling = false;
  uint64_t pollingSince = 0;
  int tapePosition = 0;
  StartNote note;
};

// Emulated time the machine must keep asking for a key, with its tape
// standing still, before it counts as waiting at its prompt; and the
// longest break between two requests within that time.
constexpr int kPromptSettleMilliseconds = 50;
constexpr int kPromptPollGapMilliseconds = 20;
// Bounds of the waits, in emulated time: the boot, and each command plus,
// for a load, this many cycles for every byte of tape still to read.
constexpr int kStepLimitSeconds = 20;
constexpr int kLoadCyclesPerTapeByte = 400;

// Starts the program at or after byte `from` of the tape in the unit: the
// machine is hard-reset (the tape kept as it is in memory), the tape wound
// to the program's name block, and the commands are typed as the machine
// reaches its prompt (AdvanceProgramStart). Returns what was found; with no
// program the machine is left alone and a warning names the tape.
TapeProgram StartTapeProgram(Machine& m, int from = 0);

// True from StartTapeProgram until the last command is typed or the start
// gives up; the front end runs the machine as fast as it can meanwhile.
inline bool ProgramStarting(const ProgramStart& start) { return start.phase != StartPhase::kIdle; }

// The front end calls it after running `cycles` more cycles of the machine
// (counted even when an undefined opcode stopped the processor, so that the
// wait stays bounded). Types the next command once the machine waits at its
// prompt; gives up, with a warning, when the wait passes its bound.
void AdvanceProgramStart(Machine& m, uint64_t cycles);

// Abandons a start (a hard reset, a snapshot, the user's own choice).
void CancelProgramStart(Machine& m);

}  // namespace korvane

#include "devices/keyboard_simulation.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "core/host_file.h"
#include "core/machine.h"
#include "core/messages.h"
#include "core/warnings.h"
#include "video/display.h"

namespace korvane {
namespace {

// Where the key-input routine returns with the key in A, by base model.
constexpr uint16_t kKeyInputExit[4] = {
    0xF8CA,  // MC-10
    0xF8E6,  // Alice 4K
    0xF890,  // Alice 32
    0xF890,  // Alice 90
};
constexpr uint16_t kKeyFlagAddress = 0x3282;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;

// The byte just taken is the LF of a CR LF pair.
bool FollowsCarriageReturn(const KeyboardSimulation& sim) {
  return sim.index >= 2 && sim.text[sim.index - 2] == '\r';
}

void ReleaseText(KeyboardSimulation& sim) {
  sim.text.clear();
  sim.index = 0;
}

void SetText(KeyboardSimulation& sim, std::string text) {
  sim.text = std::move(text);
  sim.index = 0;
}

// The machine runs without its timer, interrupts or video while it works
// its way to the next key request, but the tape, printer and disk entry
// points are served as in RunCycles: a typed command that loads a tape,
// prints or writes a sector runs inside this wait before the next key.
bool WaitForKeyRequest(Machine& m) {
  const long limit = m.keyboardSimulation.keyWaitLimit;
  for (long executed = 0; m.cpu.pc != kKeyInputEntry; ++executed) {
    if (executed >= limit) return false;
    ServeRomTrap(m);
    // A handler's resume address may itself be the key request.
    if (m.cpu.pc == kKeyInputEntry) break;
    // An undefined opcode costs nothing here: the next instruction runs.
    ExecuteInstruction(m);
  }
  return true;
}

// Hands `b` to the ROM as if its key-input routine had read it.
void DeliverKey(Machine& m, uint8_t b) {
  WriteMemory(m, kKeyFlagAddress, b < 128 ? 15 : b & 0x7F);
  m.cpu.a = b;
  m.cpu.pc = kKeyInputExit[BaseModelOf(m.memory.machineType)];
}

}  // namespace

bool StartTypingFile(Machine& m, const std::string& path) {
  KeyboardSimulation& sim = m.keyboardSimulation;
  sim.textFilePath = path;
  ReleaseText(sim);
  sim.state = SimulationState::kPending;
  // One byte past the limit tells a file that is too large.
  // A pipe or a device is refused unread, and named like a missing file.
  std::optional<std::vector<uint8_t>> bytes = ReadHostFile(path, kLargestTypedFile + 1);
  if (!bytes || bytes->size() > kLargestTypedFile) {
    PostWarningAbout(m, kMessageTypedFileUnread, path);
    return false;
  }
  std::string text(bytes->begin(), bytes->end());
  std::replace(text.begin(), text.end(), '\0', ' ');
  SetText(sim, std::move(text));
  return true;
}

void StartTypingText(Machine& m, const std::string& text) {
  KeyboardSimulation& sim = m.keyboardSimulation;
  SetText(sim, text.substr(0, text.find('\0')));
  sim.state = SimulationState::kPending;
}

void TypeNextChunk(Machine& m) {
  KeyboardSimulation& sim = m.keyboardSimulation;
  if (!sim.HasText()) {
    sim.state = SimulationState::kIdle;
    return;
  }
  sim.state = SimulationState::kRunning;
  int typed = 0;
  for (;;) {
    if (sim.index >= sim.text.size()) {
      StopKeyboardSimulation(m);
      return;
    }
    auto b = static_cast<uint8_t>(sim.text[sim.index++]);
    // CR LF, LF and CR each type one ENTER; tabs and the other control
    // characters are never typed.
    if (b == kLineFeed) {
      if (FollowsCarriageReturn(sim)) continue;
      b = kCarriageReturn;
    }
    if (b < 32 && b != kCarriageReturn) continue;

    if (!WaitForKeyRequest(m)) {
      StopKeyboardSimulation(m);
      m.host->PostWarning(kMessageTypingGaveUp);
      return;
    }
    DeliverKey(m, b);
    if (b == kCarriageReturn || ++typed >= sim.charactersPerStep) break;
  }
  RefreshDisplay(m);
  sim.state = SimulationState::kPending;
}

void StopKeyboardSimulation(Machine& m) {
  ReleaseText(m.keyboardSimulation);
  m.keyboardSimulation.state = SimulationState::kIdle;
}

}  // namespace korvane

// Typing a text into the machine by handing each character to the ROM's
// key-input routine the moment it asks for a key.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvane {

struct Machine;

// A machine that does not reach the key-input entry within this many
// instructions is not reading the keyboard: the typing is abandoned.
constexpr long kKeyWaitLimit = 50'000'000;

enum class SimulationState { kIdle = 0, kPending = 1, kRunning = 2 };

struct KeyboardSimulation {
  std::string text;  // characters still to type; empty when idle
  size_t index = 0;
  int charactersPerStep = 40;
  // Instructions the machine may take to come back for the next key (see
  // kKeyWaitLimit); a fuzzer gives each input far fewer.
  long keyWaitLimit = kKeyWaitLimit;
  SimulationState state = SimulationState::kIdle;
  std::string textFilePath;

  bool HasText() const { return !text.empty(); }
};

// The ROM's key-input entry (after it has saved X and B); the same on every
// base model.
constexpr uint16_t kKeyInputEntry = 0xF888;

// A text file larger than this is not typed (a device such as /dev/zero
// would never end); hours of typing fit well below it.
constexpr size_t kLargestTypedFile = size_t{16} << 20;

// Both set the state to pending, even when nothing could be loaded.
// StartTypingFile also makes `path` the text file path; 0 bytes of the file
// are typed as blanks. Returns false, with a warning naming the file, when
// the file cannot be read or is larger than kLargestTypedFile.
bool StartTypingFile(Machine& m, const std::string& path);
// Types `text` up to its first 0 byte (the clipboard's text, for instance).
void StartTypingText(Machine& m, const std::string& text);

// One step of typing (the desktop's timer calls it while pending).
void TypeNextChunk(Machine& m);
// Ends the typing at once, leaving the rest untyped.
void StopKeyboardSimulation(Machine& m);

}  // namespace korvane

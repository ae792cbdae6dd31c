// Typing a text into the machine by handing each character to the ROM's
// key-input routine the moment it asks for a key.
#pragma once

#include <cstdint>
#include <string>

namespace korvane {

struct Machine;

enum class SimulationState { kIdle = 0, kPending = 1, kRunning = 2 };

struct KeyboardSimulation {
  std::string text;  // characters still to type; empty when idle
  bool hasText = false;
  size_t index = 0;
  int charactersPerStep = 40;
  SimulationState state = SimulationState::kIdle;
  std::string textFilePath;
};

// Both set the state to pending, even when nothing could be loaded.
bool StartTypingFile(Machine& m, const std::string& path);
void StartTypingText(Machine& m, const std::string& text);

// One step of typing (the desktop's timer calls it while pending).
void TypeNextChunk(Machine& m);
void StopKeyboardSimulation(Machine& m);

}  // namespace korvane

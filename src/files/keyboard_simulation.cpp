/*
 * Stopping sets the simulation state back to idle and keeps its text and index; the other calls
 * leave the machine untouched.
 */
#include "files/keyboard_simulation.h"

#include "core/machine.h"

namespace korvane {

bool StartTypingFile(Machine& m, const std::string& path) { (void)m; (void)path; return false; }
void StartTypingText(Machine& m, const std::string& text) { (void)m; (void)text; }
void TypeNextChunk(Machine& m) { (void)m; }
void StopKeyboardSimulation(Machine& m) { m.keyboardSimulation.state = SimulationState::kIdle; }

}  // namespace korvane

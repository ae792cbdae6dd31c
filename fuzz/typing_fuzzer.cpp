// Any text typed into any configuration, from the command line's --type or
// from a text file, as the desktop's timer types it: chunk after chunk until
// the simulation is idle, then the machine runs on with what it was given.
#include <string>

#include "fuzz_support.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputReader input(data, size);
  Machine* m = &fuzz::ScratchMachine();
  m->settings.machineType = fuzz::MachineTypeFrom(input.Byte());
  const bool fromFile = input.Byte() & 1;
  HardReset(*m);
  RunCycles(*m, 20000);  // the firmware reaches its prompt and asks for keys
  const std::string text(reinterpret_cast<const char*>(input.Rest()), input.RestSize());
  if (fromFile) {
    fuzz::WriteScratchFile("typed.txt", input.Rest(), input.RestSize());
    StartTypingFile(*m, fuzz::ScratchDirectory() + "typed.txt");
  } else {
    StartTypingText(*m, text);
  }
  // Each chunk types at least one character or ends the typing.
  for (size_t step = 0; step < text.size() + 2 && m->keyboardSimulation.state != SimulationState::kIdle; ++step)
    TypeNextChunk(*m);
  StopKeyboardSimulation(*m);
  RunCycles(*m, 5000);
  m->tape.modified = m->disks[0].modified = m->disks[1].modified = false;
  return 0;
}

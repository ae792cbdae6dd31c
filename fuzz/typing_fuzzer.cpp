// Any text typed into any configuration, from the command line's --type or
// from a text file, as the desktop's timer types it: chunk after chunk until
// the simulation is idle, then the machine runs on with what it was given.
#include <string>

#include "fuzz_support.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputReader input(data, size);
  // The firmware reaches its prompt and asks for keys.
  Machine* m = &fuzz::BootedMachine(fuzz::MachineTypeFrom(input.Byte()), 20000);
  const bool fromFile = input.Byte() & 1;
  // A typed command that runs on (a program, a jump anywhere) is given up
  // on soon: the typing's own limit would take seconds here.
  m->keyboardSimulation.keyWaitLimit = 10'000;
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

// Korvane BASIC given a tokenised program and lines typed at its prompt, on
// the MC-10 or the Alice 4K, with or without the extra RAM. The first byte
// picks the configuration, the next two how many bytes follow as the
// program, put where BASIC keeps it as a loaded tape would (whatever its
// links say); the rest is typed, then RUN. No input may hold the host: the
// machine gets 10,000 instructions to come back for each key, and
// a program that does not is left running unseen.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "devices/keyboard_simulation.h"
#include "fuzz_support.h"
#include "video/screen_text.h"

using namespace korvane;

namespace {

constexpr int kBasicTypes[] = {0, 1, 4, 5};
constexpr uint64_t kBootCycles = 400'000;  // past the banner, at the prompt
constexpr uint16_t kProgramStartPointer = 0x93;  // TXTTAB, then VARTAB
constexpr size_t kLargestProgram = 4096;
constexpr size_t kMostTyped = 200;
constexpr long kInstructionsPerKey = 10'000;

uint16_t Pointer(const Machine& m, uint16_t at) {
  return static_cast<uint16_t>(m.memory.ram[at] << 8 | m.memory.ram[at + 1]);
}

void SetPointer(Machine& m, uint16_t at, uint16_t value) {
  m.memory.ram[at] = static_cast<uint8_t>(value >> 8);
  m.memory.ram[at + 1] = static_cast<uint8_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputReader input(data, size);
  Machine& m = fuzz::BootedMachine(kBasicTypes[input.Byte() % 4], kBootCycles);
  const size_t programLength = std::min<size_t>(input.Word() % (kLargestProgram + 1), input.RestSize());
  std::string typed;
  if (programLength > 0) {
    // The program and the two zero bytes that end it, then the variables.
    const uint16_t start = Pointer(m, kProgramStartPointer);
    const size_t room = std::min<size_t>(programLength, m.memory.ram.size() - 2 - start);
    std::copy_n(input.Rest(), room, m.memory.ram.begin() + start);
    m.memory.ram[start + room] = m.memory.ram[start + room + 1] = 0;
    SetPointer(m, kProgramStartPointer + 2, static_cast<uint16_t>(start + room + 2));
    input.Skip(programLength);
  }
  typed.assign(reinterpret_cast<const char*>(input.Rest()), std::min(input.RestSize(), kMostTyped));
  // The blank after RUN is asked for only once the program has ended (or
  // used up its instructions): RUN runs during the wait for it.
  typed += "\rRUN\r ";
  m.keyboardSimulation.keyWaitLimit = kInstructionsPerKey;
  StartTypingText(m, typed);
  for (size_t step = 0; step < typed.size() + 2 && m.keyboardSimulation.state != SimulationState::kIdle; ++step)
    TypeNextChunk(m);
  StopKeyboardSimulation(m);
  // KORVANE_FUZZ_SHOW=1 fuzz_basic INPUT shows what the input made BASIC say.
  if (std::getenv("KORVANE_FUZZ_SHOW"))
    for (const std::string& line : ScreenText(m)) std::fprintf(stderr, "%s\n", line.c_str());
  m.tape.modified = m.disks[0].modified = m.disks[1].modified = false;
  return 0;
}

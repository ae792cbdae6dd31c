// A tape image from anywhere: loaded, listed (files and blocks), then served
// to the ROM's read and write entries byte by byte, with the position moved
// about.
#include "devices/tape.h"
#include "fuzz_support.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteScratchFile("fuzz.k7", data, size);
  Machine* m = &fuzz::BootedMachine(kDefaultMachineType, 0);
  m->tape.fileName = "fuzz.k7";
  m->tape.writeProtect = false;
  if (!LoadTape(*m)) return 0;
  TapeFileList(m->tape.image.data(), m->tape.length);
  FindTapeBlocks(m->tape.image.data(), m->tape.length);
  for (int i = 0; i < 600; ++i) TapeReadByte(*m, 0xFF6A);
  SetTapePosition(*m, m->tape.length / 2);
  for (int i = 0; i < 600; ++i) {
    m->cpu.a = static_cast<uint8_t>(i);
    TapeWriteByte(*m, 0xFF6A);
  }
  SetTapePosition(*m, -5);
  SetTapePosition(*m, m->tape.length + 5);
  TapeReadByte(*m, 0xFF6A);
  TapeFileList(m->tape.image.data(), m->tape.length);
  const std::vector<TapeBlock> blocks = FindTapeBlocks(m->tape.image.data(), m->tape.length);
  FailedBlockList(blocks, {});
  m->tape.modified = false;  // nothing goes back to the scratch file
  return 0;
}

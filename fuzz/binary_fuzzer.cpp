// A binary file from anywhere, loaded by the debugger's loader at any
// address of any configuration (the writes wrap past 0xFFFF and go through
// the memory map, I/O locations included).
#include "files/binary_file.h"
#include "fuzz_support.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputReader input(data, size);
  const int type = fuzz::MachineTypeFrom(input.Byte());
  const uint16_t address = input.Word();
  fuzz::WriteScratchFile("fuzz.bin", input.Rest(), input.RestSize());
  Machine* m = &fuzz::BootedMachine(type, 0);
  LoadBinaryFile(*m, fuzz::ScratchDirectory() + "fuzz.bin", address);
  RunCycles(*m, 2000);
  return 0;
}

// A BASIC listing from anywhere, converted into a tape, as a .txt tape and
// straight through the converter.
#include "devices/tape.h"
#include "files/listing.h"
#include "fuzz_support.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Machine* m = &fuzz::ScratchMachine();
  HardReset(*m);
  ConvertListing(*m, std::string(reinterpret_cast<const char*>(data), size));
  TapeFileList(m->tape);
  uint8_t line[1024];
  const size_t length = std::min<size_t>(size, 255);
  TokenizeLine(reinterpret_cast<const char*>(data), length, line);
  return 0;
}

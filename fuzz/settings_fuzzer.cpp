// korvane.ini from anywhere: the loader, then a hard reset with whatever it
// left in the settings (machine, frequency, media named by its paths).
#include "files/settings.h"
#include "fuzz_support.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteScratchFile("korvane.ini", data, size);
  Machine* m = &fuzz::ScratchMachine();
  ViewSettings view;
  LoadSettings(*m, view);
  HardReset(*m);
  RunCycles(*m, 2000);
  EncodeSettings(*m, view);
  return 0;
}

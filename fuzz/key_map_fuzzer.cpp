// korvane.key from anywhere, then every PC key pressed and released.
#include "devices/keyboard.h"
#include "fuzz_support.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WriteScratchFile("korvane.key", data, size);
  Machine* m = &fuzz::ScratchMachine();
  LoadKeyMap(*m);
  for (int scanWord = 0; scanWord < 0x200; ++scanWord) {
    KeyEvent(*m, scanWord, true);
    KeyEvent(*m, scanWord, false);
  }
  return 0;
}

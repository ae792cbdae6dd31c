// Page tables for tests that run code without the memory map: the machine's
// own RAM array, read and written directly, on every page below 0xC000
// (the on-chip registers and the I/O page included).
#pragma once

#include "core/machine.h"

namespace korvane::test {

inline void MapRamBelowRom(Machine& m) {
  for (int page = 0; page < 0xC0; ++page) {
    m.memory.readPage[page] = m.memory.ram.data() + page * 256;
    m.memory.writePage[page] = m.memory.ram.data() + page * 256;
  }
}

}  // namespace korvane::test

// Korvane BASIC's floating-point package with its driver
// (basic_float_driver.asm), loaded from the assembler's S-records into flat
// RAM, and calls of its routines on the 6803 interpreter. Shared by the
// package's test and its benchmark.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <string>

#include "../cpu/flat_memory.h"
#include "cpu/cpu.h"

namespace korvane::test {

using Mbf = std::array<uint8_t, 5>;

// The driver's table of jumps at 0x1000, in its order.
enum Routine {
  kLoadFac, kLoadArg, kStoreFac, kAdd, kSub, kMul, kDiv, kPow, kCompare, kSgn, kNeg, kAbs,
  kInt, kSqr, kLog, kExp, kSin, kCos, kTan, kAtn, kRnd, kFromD, kToD, kFromA, kIn, kOut,
  kCopyToArg, kCopyToFac, kInit,
};

struct FloatDriver {
  static constexpr uint16_t kStop = 0x0F10;  // where FPERR and the return land
  static constexpr uint16_t kErrorCode = 0x0F00;
  static constexpr uint8_t kNoError = 0xFF;
  static constexpr uint8_t kRunaway = 0xEE;  // an undefined opcode, or no return

  // False when the image cannot be read.
  bool Load(const char* path) {
    std::ifstream in(path);
    std::string line;
    bool any = false;
    while (std::getline(in, line)) {
      if (line.size() < 10 || line[0] != 'S' || line[1] != '1') continue;
      int count = std::stoi(line.substr(2, 2), nullptr, 16);
      uint16_t address = static_cast<uint16_t>(std::stoi(line.substr(4, 4), nullptr, 16));
      for (int i = 0; i < count - 3; ++i)
        (*ram.ram)[(address + i) & 0xFFFF] = static_cast<uint8_t>(std::stoi(line.substr(8 + 2 * i, 2), nullptr, 16));
      any = true;
    }
    return any;
  }

  // Runs a routine until it returns or reaches FPERR: the error code, or
  // kNoError. `cycles` gets what it took.
  uint8_t Call(Routine routine, uint16_t x = 0, uint16_t d = 0) {
    CpuState& cpu = ram.cpu();
    ram.PokeWord(0x0EFE, kStop);
    cpu.sp = 0x0EFD;
    cpu.pc = static_cast<uint16_t>(0x1000 + 3 * routine);
    cpu.x = x;
    cpu.a = static_cast<uint8_t>(d >> 8);
    cpu.b = static_cast<uint8_t>(d);
    ram.Poke(kErrorCode, {kNoError});
    cycles = 0;
    while (cpu.pc != kStop) {
      int spent = ExecuteInstruction(ram.m());
      if (spent <= 0 || (cycles += spent) > 2'000'000) return kRunaway;
    }
    return ram.Peek(kErrorCode);
  }

  void Put(uint16_t address, const Mbf& b) {
    for (int i = 0; i < 5; ++i) (*ram.ram)[address + i] = b[i];
  }
  Mbf Get(uint16_t address) const {
    Mbf b;
    for (int i = 0; i < 5; ++i) b[i] = ram.Peek(static_cast<uint16_t>(address + i));
    return b;
  }
  void PutText(uint16_t address, const std::string& text) {
    for (size_t i = 0; i <= text.size(); ++i) (*ram.ram)[address + i] = i < text.size() ? text[i] : 0;
  }

  FlatMemory ram;
  long cycles = 0;
};

}  // namespace korvane::test

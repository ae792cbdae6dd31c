// The MC6803 register file and the instruction interpreter's entry point.
#pragma once

#include <cstdint>

namespace korvane {

struct Machine;

enum CcFlag : uint8_t {
  kFlagC = 0x01,
  kFlagV = 0x02,
  kFlagZ = 0x04,
  kFlagN = 0x08,
  kFlagI = 0x10,
  kFlagH = 0x20,
};

struct CpuState {
  uint8_t a = 0;
  uint8_t b = 0;
  uint16_t x = 0;
  uint16_t sp = 0;
  uint16_t pc = 0;
  uint8_t cc = 0xD0;  // bits 6 and 7 hold whatever TAP or RTI last loaded
};

// The last undefined opcode met, kept until the next one replaces it, so a
// warning shown later still names it.
struct IllegalRecord {
  uint8_t opcode = 0;
  uint16_t address = 0;
};

// ExecuteInstruction returns this for an undefined opcode; cycle counts are
// always 2..12.
constexpr int kIllegalOperation = -1;

// Executes the instruction at PC and returns its cycles (or
// kIllegalOperation). Runs no timer, interrupt, video or trap.
int ExecuteInstruction(Machine& m);

// Big-endian 16-bit read through ReadMemory; the low byte of a word at
// 0xFFFF comes from 0x0000.
uint16_t ReadWord(Machine& m, uint16_t address);

}  // namespace korvane

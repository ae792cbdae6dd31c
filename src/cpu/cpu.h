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

// Between instructions the processor either runs, or sits after a WAI with
// its registers already stacked until an interrupt it may take arrives, or
// is locked up by HCF (0x4E, 0x5E) until a reset: no interrupt frees it.
enum class CpuHalt : uint8_t { kRunning = 0, kWaiting = 1, kLockedUp = 2 };

struct CpuState {
  uint8_t a = 0;
  uint8_t b = 0;
  uint16_t x = 0;
  uint16_t sp = 0;
  uint16_t pc = 0;
  uint8_t cc = 0xD0;  // bits 6 and 7 hold whatever TAP or RTI last loaded
  // The IRQ1 line's level: raised by the periodic source, held until the
  // interrupt is taken, so a request made while I is set waits for CLI.
  bool irq1Pending = false;
  CpuHalt halt = CpuHalt::kRunning;

  bool operator==(const CpuState&) const = default;
};

// The last lock-up opcode met, kept until the next one replaces it, so a
// warning shown later still names it.
struct IllegalRecord {
  uint8_t opcode = 0;
  uint16_t address = 0;
};

// ExecuteInstruction returns this for HCF, which locks the processor up with
// PC left on its opcode; cycle counts are always 2..12.
constexpr int kIllegalOperation = -1;

// Executes the instruction at PC and returns its cycles (or
// kIllegalOperation). Runs no timer, interrupt, video or trap; a processor
// waiting or locked up runs nothing and takes no time (returns 0).
int ExecuteInstruction(Machine& m);

// Big-endian 16-bit read through ReadMemory; the low byte of a word at
// 0xFFFF comes from 0x0000.
uint16_t ReadWord(Machine& m, uint16_t address);

}  // namespace korvane

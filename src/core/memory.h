// Address decoding of the emulated 64 KB space, per configuration.
//
// Plain RAM and ROM pages are decoded through two 256-entry page tables so
// that the processor's common accesses cost one lookup; every page holding
// I/O, gating or a sub-page pattern has a null entry and takes the slow path.
#pragma once

#include <array>
#include <cstdint>

namespace korvane {

struct Machine;

struct MemoryState {
  std::array<uint8_t, 0xC000> ram{};  // 0x0000..0xBFFF, also the plain on-chip registers

  // Derived from MachineType at every HardReset.
  int machineType = 11;
  bool ef9345Video = true;
  bool diskDrives = true;
  int ramTop = 0xBEFF;
  bool optionalRam = false;

  // Selected ROMs, pointing into the patched images of RomImages.
  const uint8_t* mainRom = nullptr;       // based at 0xE000 (8 KB) or 0xC000 (16 KB)
  int mainRomBase = 0xE000;
  const uint8_t* diskExtensionRom = nullptr;  // based at 0x0000, 8 KB
  // Based at 0xE000 (8 KB), or at 0xC000 for Korvane BASIC's 16 KB disk
  // image, which then hides the main ROM's mirror.
  const uint8_t* diskBasicRom = nullptr;
  int diskBasicRomBase = 0xE000;

  // Where the keyboard and video latch answer from, up to 0xBFFF: on the
  // MC6847 machines without drives, the whole space above the RAM from
  // 0x8000 on; elsewhere only the I/O page. Derived at every map build.
  int ioAreaStart = 0xBF00;

  uint8_t soundLevel = 0;      // 1 when the last write to 0xBFFF had bit 7 clear
  uint8_t videoModeLatch = 0;  // bits 2..6 of the last byte written to 0xBFFF (MC6847)
                               // (the whole byte also stays in ram[0xBFFF])

  // nullptr: decode in the slow path.
  std::array<const uint8_t*, 256> readPage{};
  std::array<uint8_t*, 256> writePage{};

  // Write pages of ROM and unmapped space point here, so that code storing
  // into ROM (the BASIC ROMs probe for RAM that way) stays on the fast path.
  // Never read back.
  std::array<uint8_t, 256> discardedWrites{};
};

// The keyboard's two ports, the busiest slow-path addresses: the column
// strobe (port 1 data, plain on-chip RAM) and the rows, whose read also
// depends on the strobe.
constexpr uint16_t kPort1Data = 0x0002;
constexpr uint16_t kKeyboardPort = 0xBFFF;
constexpr uint16_t kPort2Ddr = 0x0001;
constexpr uint16_t kPort2Data = 0x0003;

constexpr uint16_t kRamControl = 0x0014;
// Any of these bits in the RAM control byte maps RAM at 0x0080..0x00FF on the
// disk configurations; with none of them the disk extension ROM shows there.
constexpr uint8_t kRamControlEnableMask = 0x64;

inline bool ZeroPageRamEnabled(const MemoryState& mem) {
  return (mem.ram[kRamControl] & kRamControlEnableMask) != 0;
}

// Page 0 holds the on-chip registers, so it has no page-table entry; these
// of its bytes still read and write as plain RAM: port 1 data, and the
// direct page above the registers wherever RAM shows there. Direct-page
// variables and the keyboard strobe make them the busiest of the slow path.
inline bool IsPlainZeroPageRam(const MemoryState& mem, unsigned address) {
  if (address == kPort1Data) return true;
  if (address < 0x20 || address > 0xFF) return false;
  return !mem.diskDrives || (address >= 0x80 && ZeroPageRamEnabled(mem));
}

// The slow-path addresses whose effect depends on or changes emulated time:
// the timer registers 0x08..0x0C and the EF9345 (its busy count). The
// scheduler brings its deferred time up to date before touching them.
constexpr bool IsTimedAddress(uint16_t address) {
  return (address >= 0x0008 && address <= 0x000C) || (address >= 0xBF20 && address <= 0xBF2F);
}

uint8_t ReadMemorySlow(Machine& m, uint16_t address);
void WriteMemorySlow(Machine& m, uint16_t address, uint8_t value);

// Rebuilds the page tables from the current configuration and ROM selection.
void BuildMemoryMap(Machine& m);

// Fits or removes the optional RAM extension (0x1000..0x2FFF on the machines
// without disk drives) at once, without a restart: the setting and the
// running map change together, and the RAM's bytes stay as they were.
void SetOptionalRam(Machine& m, bool on);

// Every RAM byte gets its own address's low byte, then the fixed values.
void InitialiseRam(Machine& m);

// The debugger's read: EF9345 registers from their stored values without
// running a command, every other address through ReadMemory.
uint8_t DebuggerReadByte(Machine& m, uint16_t address);

}  // namespace korvane

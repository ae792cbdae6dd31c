// The EF9345 video processor of the Alice 32 and Alice 90: registers, 16 KB
// of video memory, status, busy timing, commands, and the display state the
// renderer derives from the indirect registers.
#pragma once

#include <array>
#include <cstdint>

namespace korvane {

struct Machine;

enum Ef9345Register : int {
  kR0 = 0, kR1, kR2, kR3, kR4, kR5, kR6, kR7,
  kTgs = 8, kMat, kPat, kDor, kRor,
  kEf9345RegisterCount = 13
};

constexpr int kEf9345MemorySize = 16384;
constexpr int kEf9345DistrictSize = 2048;

// Where a character-set slot takes its glyphs from. Slots are kept as a
// source and an offset rather than pointers so a copied or restored Machine
// never points into another one's memory.
enum class GlyphSource : uint8_t { kRom, kAccent, kMemory };

struct GlyphSlot {
  GlyphSource source = GlyphSource::kRom;
  int offset = 0;
  bool operator==(const GlyphSlot&) const = default;
};

struct Ef9345State {
  std::array<uint8_t, kEf9345RegisterCount> registers{};  // Ef9345Registers
  std::array<uint8_t, kEf9345MemorySize> memory{};         // Ef9345Memory
  uint8_t status = 0;                                      // Ef9345Status as last computed
  int busyCount = 0;                                       // Ef9345BusyCount

  bool alarm = false;
  bool mainColumn39 = false;
  bool auxiliaryColumn39 = false;
  bool displayFlag = false;  // status bit 2

  // Display set-up derived from the indirect registers by Ef9345DisplaySetup
  // (never saved: recomputed after a reset or a snapshot restore).
  int mode = 0;       // the renderer in use: 0, 4 or 3
  int dotWidth = 3;   // DotWidth: FrameBuffer pixels per dot
  uint8_t marginColour = 0;
  std::array<GlyphSlot, 16> slots{};
  int displayBase = 0;  // may exceed the memory; reads wrap at 16 KB
  std::array<uint8_t, 8192> accentSets{};
  std::array<uint8_t, 40> doubling{};       // per-column doubling state of the last drawn row
  std::array<uint8_t, 40> doublingAbove{};  // ... and of the display row before it

  bool operator==(const Ef9345State&) const = default;
};

uint8_t Ef9345Read(Machine& m, int address);   // address: low 4 bits of 0xBF2x
void Ef9345Write(Machine& m, int address, uint8_t value);
void Ef9345Reset(Machine& m);
int Ef9345Address(uint8_t y, uint8_t x);       // 14-bit pointer address

// The status byte from the current busy count and flags (stores nothing).
uint8_t Ef9345ComputeStatus(const Ef9345State& s);

// Runs the command in R0 at once, as a write to 0xBF28 does.
void Ef9345Execute(Machine& m);

// The chip's side of scanning row `row` of a frame (0..24 the picture, 25
// the row after it), drawn or not: the display flag and the busy time of
// the row's memory fetches.
void Ef9345ScanRow(Machine& m, int row);

// Renderer side: the picture of row 0..24 (other rows draw nothing).
void DrawEf9345Row(Machine& m, int row);
void Ef9345DisplaySetup(Machine& m);
void BuildAccentSets(Machine& m);

// Memory row shown by display row r (0 = service row) with the current
// TGS and ROR; shared with the screen text reader.
int Ef9345DisplayMemoryRow(const Ef9345State& s, int row);
// Byte `district` (0..2) of the position p of the displayed page.
uint8_t Ef9345DisplayByte(const Ef9345State& s, int position, int district);

}  // namespace korvane

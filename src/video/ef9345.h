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

struct Ef9345State {
  std::array<uint8_t, kEf9345RegisterCount> registers{};  // Ef9345Registers
  std::array<uint8_t, 16384> memory{};                     // Ef9345Memory
  uint8_t status = 0;                                      // Ef9345Status as last computed
  int busyCount = 0;                                       // Ef9345BusyCount

  bool alarm = false;
  bool mainColumn39 = false;
  bool auxiliaryColumn39 = false;
  bool displayFlag = false;  // status bit 2

  // Display set-up derived from the indirect registers.
  int mode = 0;       // 0, 4 or 3
  int dotWidth = 3;   // DotWidth: FrameBuffer pixels per dot
  std::array<uint8_t, 8192> accentSets{};
  std::array<uint8_t, 40> doubling{};  // per-column doubling state
};

uint8_t Ef9345Read(Machine& m, int address);   // address: low 4 bits of 0xBF2x
void Ef9345Write(Machine& m, int address, uint8_t value);
void Ef9345Reset(Machine& m);
int Ef9345Address(uint8_t y, uint8_t x);       // 14-bit pointer address

// Renderer side.
void DrawEf9345Row(Machine& m, int row);
void Ef9345DisplaySetup(Machine& m);
void BuildAccentSets(Machine& m);

}  // namespace korvane

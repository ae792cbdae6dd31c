// The MC6847 screen of the MC-10 and Alice 4K, drawn one character row at a
// time from RAM at 0x4000 and the mode latch.
#pragma once

namespace korvane {

struct Machine;

constexpr int kMc6847GlyphRows = 7;

struct Mc6847State {
  int borderIndex = 0;  // Mc6847BorderIndex, recomputed at each row
  bool operator==(const Mc6847State&) const = default;
};

// Layout row 0..21; rows above 21 (vertical blanking) are ignored.
void DrawMc6847Row(Machine& m, int row);

}  // namespace korvane

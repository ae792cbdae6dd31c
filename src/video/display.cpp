#include "video/display.h"

#include "core/machine.h"

namespace korvane {
namespace {

constexpr int kRefreshedRows = 25;

}  // namespace

void RefreshDisplay(Machine& m) {
  // The redraw is a frame of its own: a frame the scheduler is in the middle
  // of goes on growing its double-size characters from its own rows.
  const auto doubling = m.ef9345.doubling;
  const auto doublingAbove = m.ef9345.doublingAbove;
  for (int row = 0; row < kRefreshedRows; ++row) {
    if (m.memory.ef9345Video)
      DrawEf9345Row(m, row);
    else
      DrawMc6847Row(m, row);
  }
  m.ef9345.doubling = doubling;
  m.ef9345.doublingAbove = doublingAbove;
  m.host->PresentFrame();
}

}  // namespace korvane

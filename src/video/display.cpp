#include "video/display.h"

#include "core/machine.h"

namespace korvane {
namespace {

constexpr int kRefreshedRows = 25;

}  // namespace

void RefreshDisplay(Machine& m) {
  for (int row = 0; row < kRefreshedRows; ++row) {
    if (m.memory.ef9345Video)
      DrawEf9345Row(m, row);
    else
      DrawMc6847Row(m, row);
  }
  m.host->PresentFrame();
}

}  // namespace korvane

/*
 * Tells the host when a hold flips the effective pause, and whenever the request changes, even
 * under a hold.
 */
#include "core/pause.h"

#include "core/machine.h"

namespace korvane {

bool IsPaused(const Machine& m) { return IsPaused(m.pause); }

void SetPaused(Machine& m, bool paused) {
  if (m.pause.requested == paused) return;
  m.pause.requested = paused;
  m.host->MachineChanged(kChangePause);
}

PauseHold::PauseHold(Machine& m) : m_(m) {
  if (m_.pause.holds++ == 0 && !m_.pause.requested) m_.host->MachineChanged(kChangePause);
}

PauseHold::~PauseHold() {
  // With two nested holds, 2 to 1 stays silent and 1 to 0 reports.
  if (--m_.pause.holds == 0 && !m_.pause.requested) m_.host->MachineChanged(kChangePause);
}

}  // namespace korvane

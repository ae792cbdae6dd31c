// Redrawing the whole picture outside the scheduler's row-by-row drawing,
// for callers that ran the processor without it (keyboard simulation, the
// debugger's steps).
#pragma once

namespace korvane {

struct Machine;

// Draws rows 0..24 with the machine's renderer, then presents the frame.
void RefreshDisplay(Machine& m);

}  // namespace korvane

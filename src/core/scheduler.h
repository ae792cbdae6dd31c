// RunCycles: the one place where emulated time passes.
#pragma once

#include <cstdint>

namespace korvane {

struct Machine;

struct SchedulerState {
  int periodicAccumulator = 0;
  int periodicPeriod = 20000;
  int blinkAccumulator = 0;
  int blinkPeriod = 500000;
  int rowAccumulator = 0;
  int cyclesPerRow = 800;
  int row = 0;
  int lastRow = 30;
  int frameCountdown = 1;
  int blinkPhase = 0;  // read by the EF9345 renderer; untouched by resets

  // Totals for the headless runner's statistics; never read by the machine.
  uint64_t totalCycles = 0;
  uint64_t totalInstructions = 0;
  uint64_t framesPresented = 0;
};

// Runs whole instructions until `budget` cycles are used (or an undefined
// opcode ends the call). Always returns 0.
int RunCycles(Machine& m, int budget);

// The soft reset: counters, timer, sound, key matrix, CC and PC.
void ProcessorReset(Machine& m);

// Cycles of one audio sample period at the machine's frequency (22,050 Hz).
int CyclesPerSample(const Machine& m);

}  // namespace korvane

// RunCycles: the one place where emulated time passes.
#pragma once

#include <array>
#include <cstdint>

namespace korvane {

struct Machine;

// A ROM entry point served by the emulator instead of by emulated code. A
// handler that does the work sets PC (normally to a resume address); one
// that declines leaves PC alone and the ROM routine runs as written.
using TrapHandler = void (*)(Machine& m, uint16_t resume, uint16_t secondResume);

struct RomTrap {
  uint16_t pc;
  TrapHandler handler;
  uint16_t resume;
  uint16_t secondResume;  // only the disk copy has one
  bool operator==(const RomTrap&) const = default;
};

constexpr int kMaxActiveTraps = 8;

// The lowest value the scheduler lets Ef9345BusyCount fall to.
constexpr int kEf9345BusyFloor = -1000000;

// An instruction of up to three bytes starting below offset 0xFE ends inside
// its page; on the last page one byte earlier, so that PC never has to wrap
// past 0xFFFF within it.
constexpr uint8_t InPageFetchEnd(int page) { return page == 0xFF ? 0xFD : 0xFE; }

// The frame as the video chip scans it, counted in processor cycles. The
// MC6847 shares the processor's crystal: 262 lines of 57 cycles at any
// frequency. The EF9345 runs from its own 12 MHz clock: 312 lines of 64 us,
// a whole number of cycles only at some frequencies, so each frame takes
// the cycles due by then and carries the fraction into the next. Within a
// frame, row events fall where the beam ends a character row.
struct SchedulerState {
  int periodicAccumulator = 0;
  int periodicPeriod = 20000;
  int blinkAccumulator = 0;
  int blinkPeriod = 500000;
  int rowAccumulator = 0;  // cycles since the last row event
  int cyclesPerRow = 684;  // cycles from the last row event to the next (rows differ)
  int row = 0;             // the row whose event comes next
  int lastRow = 21;        // its event ends the frame
  int frameCycles = 14934;        // of the frame in progress
  int frameFraction = 0;          // EF9345: thousandths of a cycle carried to the next frame
  bool frameDrawn = true;         // the frame in progress is drawn (the host shows it)
  // Rows ended since the machine was made: the clock the keyboard's held
  // key changes are timed by.
  uint64_t rowsFinished = 0;
  int blinkPhase = 0;  // read by the EF9345 renderer; untouched by resets

  // An exact clock for callers that run the machine by emulated time
  // (RunPaced, RunSample): the cycles the last instruction ran past what
  // they asked, taken off the next request, and the 22,050ths of a cycle
  // the sample periods have not yet used.
  int cycleDebt = 0;
  int sampleFraction = 0;

  // While set, RunCycles ends its call at the end of the frame
  // (framesPresented has just moved) instead of using the whole budget.
  bool stopAtFrameEnd = false;
  bool stopRequested = false;  // set by the frame end, cleared by RunCycles

  // The traps of the current configuration, in the order they are tested.
  std::array<RomTrap, kMaxActiveTraps> activeTraps{};
  int activeTrapCount = 0;
  // Per page, the offset below which RunCycles fetches an instruction
  // straight from the page's read pointer (InPageFetchEnd), and 0 where it
  // must not: on a page without a read pointer, and on a page holding a
  // trap, so that every instruction there goes through the trap test. One
  // byte compare per instruction serves all three. InstallRomTraps works
  // it out from the memory map; until then every instruction takes the
  // out-of-line step, and a page whose read pointer is taken away later
  // must have its entry cleared.
  std::array<uint8_t, 256> fetchEnd{};

  // While set, a trap at the ROM's key-input entry counts the times the ROM
  // asks for a key (and lets the routine run): how a program start tells
  // that the machine waits at its prompt. Kept across resets until cleared.
  bool watchKeyRequests = false;
  uint64_t keyRequests = 0;

  // Totals for the headless runner's statistics; never read by the machine.
  // framesPresented counts every frame ended, drawn or not. (The frame
  // count sits between the two that every call updates, which the compiler
  // would otherwise pack into vector registers to add.)
  uint64_t totalCycles = 0;
  uint64_t framesPresented = 0;
  uint64_t totalInstructions = 0;

  // Whole-state comparison, for the tests that check a restored machine
  // against the one saved.
  bool operator==(const SchedulerState&) const = default;
};

// Runs whole instructions until `budget` cycles are used (or an undefined
// opcode ends the call). Always returns 0.
int RunCycles(Machine& m, int budget);

// Serves the trap at PC, when the configuration has one there, the way
// RunCycles does before an instruction; for callers that step the processor
// themselves. Returns true when a handler was called (it may have declined,
// leaving PC alone).
bool ServeRomTrap(Machine& m);

// The soft reset: counters, timer, sound, key matrix, CC and PC.
void ProcessorReset(Machine& m);

// Fills the active trap list for the configuration in m.memory, and the
// fetch ends from its page tables; ProcessorReset calls it.
void InstallRomTraps(Machine& m);

// Turns the count of key requests on or off (see watchKeyRequests).
void WatchKeyRequests(Machine& m, bool on);

// Sends every instruction on `page` through the trap test.
inline void MarkTrapPage(SchedulerState& s, int page) { s.fetchEnd[page] = 0; }

// Cycles of one audio sample period at the machine's frequency (22,050 Hz),
// rounded down; RunSample keeps the fraction.
int CyclesPerSample(const Machine& m);

// Runs `cycles` of emulated time for a caller that keeps time: what the
// previous call ran past its request is taken off this one, and what this
// one runs past it is carried to the next, so the calls add up to exactly
// the cycles asked for. Returns the cycles run in this call (fewer when an
// undefined opcode or a requested frame end stopped it).
int RunPaced(Machine& m, int cycles);

// One audio sample period, by RunPaced: 1,000 x kHz / 22,050 cycles, the
// fraction carried from period to period, so 22,050 periods are exactly one
// emulated second. Returns the period's cycles.
int RunSample(Machine& m);

// Ends one row of the frame (RunCycles' video step, for a reference
// scheduler that steps the processor itself): the chip's side of the row
// in every frame, the picture only in a drawn frame, and at the last row the
// frame's end.
void FinishRow(Machine& m);

// Cycles of the machine's frame at its configuration and frequency,
// rounded up: a bound for running "n frames" on a machine that may have
// stopped executing.
uint64_t CyclesPerPresentedFrame(const Machine& m);

// The frame's average row: the unit the keyboard times its holds in.
int AverageRowCycles(const Machine& m);

}  // namespace korvane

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
  // Rows ended since the machine was made: the clock the keyboard's held
  // key changes are timed by.
  uint64_t rowsFinished = 0;
  int blinkPhase = 0;  // read by the EF9345 renderer; untouched by resets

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
  // (The frame count sits between the two that every call updates, which
  // the compiler would otherwise pack into vector registers to add.)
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

// Cycles of one audio sample period at the machine's frequency (22,050 Hz).
int CyclesPerSample(const Machine& m);

// Cycles of emulated time between two presented frames on the machine's
// configuration and frequency: a bound for running "n frames" on a machine
// that may have stopped executing.
uint64_t CyclesPerPresentedFrame(const Machine& m);

}  // namespace korvane

#include "core/scheduler.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "core/machine.h"
#include "cpu/interpreter.h"

namespace korvane {
namespace {

constexpr int kEf9345BusyPerCycle = 4;

// The busy count falls for as long as nothing is drawn or commanded, and
// only its sign is ever read; held at a floor it cannot wrap round to
// "busy" after minutes of emulated time. Clamping each sum gives the same
// result as clamping each instruction, so deferred time stays exact.
void ConsumeEf9345Busy(Machine& m, int cycles) {
  if (!m.memory.ef9345Video) return;
  m.ef9345.busyCount = std::max(m.ef9345.busyCount - kEf9345BusyPerCycle * cycles, kEf9345BusyFloor);
}

void ReadTapeByte(Machine& m, uint16_t resume, uint16_t) { TapeReadByte(m, resume); }
void WriteTapeByte(Machine& m, uint16_t resume, uint16_t) { TapeWriteByte(m, resume); }
void PrintCharacter(Machine& m, uint16_t resume, uint16_t) { PrinterTrap(m, resume); }
void TransferSector(Machine& m, uint16_t resume, uint16_t) { DiskSectorTrap(m, resume); }
void CopyDisk(Machine& m, uint16_t success, uint16_t error) { DiskCopyTrap(m, success, error); }
// Leader detection listens for a signal no tape image carries; skipping it
// is harmless when no cassette is loaded, since the byte read declines then.
void SkipLeaderDetection(Machine& m, uint16_t resume, uint16_t) { m.cpu.pc = resume; }
// Declines, so the key routine runs as written.
void CountKeyRequest(Machine& m, uint16_t, uint16_t) { ++m.scheduler.keyRequests; }

// Tested on every configuration, in this order.
constexpr RomTrap kCassettePrinterTraps[] = {
    // pc      handler              resume  second
    {0xFF14, ReadTapeByte,        0xFF6A, 0},
    {0xFD03, WriteTapeByte,       0xFF6A, 0},
    {0xFF4E, SkipLeaderDetection, 0xFF6A, 0},
    {0xF9D3, PrintCharacter,      0xF9EE, 0},
};

constexpr RomTrap kKeyRequestTrap = {kKeyInputEntry, CountKeyRequest, 0, 0};

// The disk extension ROMs differ between the two video families.
constexpr RomTrap kMc6847DiskTraps[] = {
    {0x08DE, TransferSector, 0x095B, 0},
    {0x0D2C, CopyDisk,       0x0D3E, 0x0D41},
};
constexpr RomTrap kEf9345DiskTraps[] = {
    {0x08EF, TransferSector, 0x096C, 0},
    {0x0D6B, CopyDisk,       0x0D75, 0x0D78},
};

void AddTraps(SchedulerState& s, const RomTrap* traps, int count) {
  for (int i = 0; i < count && s.activeTrapCount < kMaxActiveTraps; ++i) {
    s.activeTraps[s.activeTrapCount++] = traps[i];
    MarkTrapPage(s, traps[i].pc >> 8);
  }
}

const RomTrap* FindRomTrap(const SchedulerState& s, uint16_t pc) {
  for (int i = 0; i < s.activeTrapCount; ++i) {
    if (s.activeTraps[i].pc == pc) return &s.activeTraps[i];
  }
  return nullptr;
}

// Row events, as the line of the frame at whose start each fires (the
// beam has just scanned the row's last line); the last one ends the frame.
// MC6847 (line 0 starts the vertical blank): 262 lines; the 192 picture
// lines are 38..229, layout rows 3..18 of 12 lines; the border rows around
// them end every 12 lines, the last one cut short by the frame's end.
// EF9345: 312 lines; the 25 rows of 10 lines from line 41, then the row the
// display flag is down in, and the blank to the frame's end.
constexpr int kMc6847FrameLines = 262;
constexpr int kMc6847LineCycles = 57;
constexpr int kMc6847LastRow = 21;
constexpr int kEf9345FrameLines = 312;
constexpr int kEf9345LineMicroseconds = 64;
constexpr int kEf9345LastRow = 26;

int RowEndLine(bool ef9345, int row) {
  if (ef9345) return row < kEf9345LastRow ? 51 + 10 * row : kEf9345FrameLines;
  return std::min(14 + 12 * row, kMc6847FrameLines);
}

int FrameLines(bool ef9345) { return ef9345 ? kEf9345FrameLines : kMc6847FrameLines; }

// Cycles from the frame's start to the row's event.
int RowEndCycle(const SchedulerState& s, bool ef9345, int row) {
  return static_cast<int>(int64_t{RowEndLine(ef9345, row)} * s.frameCycles / FrameLines(ef9345));
}

// The EF9345's frame at `frequencyKhz`, in thousandths of a cycle.
int64_t Ef9345FrameMillicycles(int frequencyKhz) {
  return int64_t{kEf9345FrameLines} * kEf9345LineMicroseconds * std::max(frequencyKhz, 1);
}

void StartFrame(Machine& m) {
  SchedulerState& s = m.scheduler;
  const bool ef9345 = m.memory.ef9345Video;
  s.row = 0;
  if (ef9345) {
    const int64_t due = Ef9345FrameMillicycles(m.settings.frequencyKhz) + s.frameFraction;
    s.frameCycles = static_cast<int>(due / 1000);
    s.frameFraction = static_cast<int>(due % 1000);
  } else {
    s.frameCycles = kMc6847FrameLines * kMc6847LineCycles;
  }
  s.cyclesPerRow = RowEndCycle(s, ef9345, 0);
}

// Everything that follows `cycles` cycles of processor time, in the order
// the machine sees it: busy time, periodic interrupt (EF9345 machines only),
// timer steps, blink, video row.
void PassTime(Machine& m, int cycles) {
  SchedulerState& s = m.scheduler;
  ConsumeEf9345Busy(m, cycles);
  s.periodicAccumulator += cycles;
  if (s.periodicAccumulator > s.periodicPeriod) {
    s.periodicAccumulator -= s.periodicPeriod;
    // Only the EF9345 machines have this interrupt; the MC6847 ones have
    // none, and programs that want a tick program the timer.
    if (m.memory.ef9345Video) RequestIrq1(m);
  }
  AdvanceTimer(m, cycles);
  s.blinkAccumulator += cycles;
  if (s.blinkAccumulator > s.blinkPeriod) {
    s.blinkAccumulator -= s.blinkPeriod;
    s.blinkPhase ^= 1;
  }
  s.rowAccumulator += cycles;
  if (s.rowAccumulator > s.cyclesPerRow) FinishRow(m);
}

// The time of one instruction of `cycles` cycles, then the interrupt its
// end lets in, if any, whose entry takes time of its own (its requests are
// masked by then). Registers are in m.cpu. Returns the entry's cycles.
int FinishInstruction(Machine& m, int cycles) {
  PassTime(m, cycles);
  const int entry = TakeInterrupt(m);
  if (entry) PassTime(m, entry);
  return entry;
}

// Cycles after which FinishInstruction would do more than count: the first
// cycle count that takes an accumulator past its period (the comparisons
// are strict) or brings the timer to a compare match or an overflow.
KORVANE_INLINE int CyclesToNextEvent(const Machine& m) {
  const SchedulerState& s = m.scheduler;
  return std::min({s.periodicPeriod - s.periodicAccumulator + 1, s.blinkPeriod - s.blinkAccumulator + 1,
                   s.cyclesPerRow - s.rowAccumulator + 1, TimerCyclesToNextEvent(m.timer)});
}

// Instructions that end before the next event only count, so their cycles
// can be handed over in one sum; nothing in between can tell the difference.
void SkipEventlessCycles(Machine& m, int cycles) {
  SchedulerState& s = m.scheduler;
  ConsumeEf9345Busy(m, cycles);
  s.periodicAccumulator += cycles;
  SkipTimerCycles(m.timer, cycles);
  s.blinkAccumulator += cycles;
  s.rowAccumulator += cycles;
}

// RunCycles' loop only counts down to the next event (or the budget's end);
// this is what it needs to hand the counted cycles over. Kept apart from
// the countdown, which has to stay in a host register, so the out-of-line
// paths below can take it by reference.
struct DeferredTime {
  int budgetLeft;   // cycles of the budget not yet handed over
  int planned = 0;  // the countdown when the counters were last up to date
  int eventAt = 0;  // from then, cycles until the first event (never later than the real one)
  // Counted here rather than in a local: one host register fewer in the loop.
  int instructions = 0;
  int unused = 0;  // budget left unrun at a requested stop
};

// Gives the cycles counted since then to the timer, busy count and
// accumulators.
void Settle(Machine& m, DeferredTime& t, int countdown) {
  const int cycles = t.planned - countdown;
  if (cycles == 0) return;
  SkipEventlessCycles(m, cycles);
  t.budgetLeft -= cycles;
  t.eventAt -= cycles;
  t.planned = countdown;
}

// The countdown to the next event or the budget's end, from settled state:
// at least 1, since an accumulator a caller left past its period still has
// to wait for the end of the next instruction.
KORVANE_INLINE int Plan(const Machine& m, DeferredTime& t) {
  t.eventAt = CyclesToNextEvent(m);
  t.planned = std::max(1, std::min(t.budgetLeft, t.eventAt));
  return t.planned;
}

// An instruction has let an interrupt request in (CLI, TAP, RTI, an enable
// bit written) or stopped the processor (WAI): its end has to go through
// the full sequence, as at an event. The counters are brought up to date
// and the event is made due now.
[[gnu::noinline]] int DueAtThisInstruction(Machine& m, DeferredTime& t, int countdown) {
  Settle(m, t, countdown);
  t.planned = 0;
  t.eventAt = 0;
  return 0;
}

// The slow-path addresses that see emulated time (the timer registers, the
// EF9345) get it up to date first.
[[gnu::noinline]] uint8_t ReadUnpaged(Machine& m, DeferredTime& t, int countdown, uint16_t address) {
  if (IsTimedAddress(address)) Settle(m, t, countdown);
  return ReadMemorySlow(m, address);
}

// The 6803 timer's registers among the timed addresses (the rest are the
// EF9345's).
constexpr bool IsTimerRegister(uint16_t address) { return address >= 0x0008 && address <= 0x000C; }

// Returns the new countdown: a new compare value or a counter preset can
// bring the next event closer (reads never do, nor EF9345 writes: its busy
// count is read, never waited for).
[[gnu::noinline]] int WriteTimed(Machine& m, DeferredTime& t, int countdown, uint16_t address,
                                 uint8_t value) {
  Settle(m, t, countdown);
  WriteMemorySlow(m, address, value);
  // An enable bit set over a raised flag is a request from this instruction on.
  if (InterruptRequested(m)) return DueAtThisInstruction(m, t, countdown);
  if (!IsTimerRegister(address)) return countdown;
  const int toTimerEvent = TimerCyclesToNextEvent(m.timer);
  t.eventAt = std::min(t.eventAt, toTimerEvent);
  if (toTimerEvent < countdown) countdown = t.planned = toTimerEvent;
  return countdown;
}

// Kept apart from WriteTimed so the everyday slow writes (port 1, the I/O
// page) pay for no more saved registers than a plain call needs.
[[gnu::noinline]] int WriteUnpaged(Machine& m, DeferredTime& t, int countdown, uint16_t address,
                                   uint8_t value) {
  // Of the EF9345's addresses only those that run a command (bit 3) touch
  // the busy count; the others only store a register.
  const bool timed = IsTimerRegister(address) || (IsTimedAddress(address) && (address & 8));
  if (timed) return WriteTimed(m, t, countdown, address, value);
  WriteMemorySlow(m, address, value);
  return countdown;
}

// The bus of RunCycles' interpreter: the page tables, the keyboard's two
// ports (a program waiting for a key does little else) and the direct
// page's RAM inline, everything else out of line so the loop stays small.
struct ScheduledBus {
  Machine& m;
  DeferredTime& time;
  int countdown = 0;  // cycles until the next event or the budget's end; <= 0: due

  KORVANE_INLINE uint8_t Read(unsigned address) {
    if (const uint8_t* page = m.memory.readPage[address >> 8]) [[likely]] return page[address & 0xFF];
    if (address == kKeyboardPort) return ReadKeyboardRows(m, kKeyboardPort);
    if (IsPlainZeroPageRam(m.memory, address)) return m.memory.ram[address];
    return ReadUnpaged(m, time, countdown, static_cast<uint16_t>(address));
  }
  KORVANE_INLINE void Write(unsigned address, uint8_t value) {
    if (uint8_t* page = m.memory.writePage[address >> 8]) [[likely]] {
      page[address & 0xFF] = value;
      return;
    }
    if (IsPlainZeroPageRam(m.memory, address)) {
      m.memory.ram[address] = value;
      return;
    }
    countdown = WriteUnpaged(m, time, countdown, static_cast<uint16_t>(address), value);
  }
  // The direct mode's page 0: its RAM is the common case there.
  KORVANE_INLINE uint8_t ReadDirect(unsigned address) {
    if (IsPlainZeroPageRam(m.memory, address)) [[likely]] return m.memory.ram[address];
    return ReadUnpaged(m, time, countdown, static_cast<uint16_t>(address));
  }
  KORVANE_INLINE void WriteDirect(unsigned address, uint8_t value) {
    if (IsPlainZeroPageRam(m.memory, address)) [[likely]] {
      m.memory.ram[address] = value;
      return;
    }
    countdown = WriteUnpaged(m, time, countdown, static_cast<uint16_t>(address), value);
  }
  KORVANE_INLINE void InterruptsUnmasked() {
    if (InterruptRequested(m)) countdown = DueAtThisInstruction(m, time, countdown);
  }
  KORVANE_INLINE void Halted() { countdown = DueAtThisInstruction(m, time, countdown); }
};

// Both out-of-line steps below expect the registers in m.cpu: the loop's
// copy must never have its address taken, or it would no longer live in
// host registers.

// While the processor waits or is locked up, time passes in stretches from
// one event to the next, any of which may bring the interrupt that ends a
// wait, until the budget is used. The counters are up to date on entry
// and stay so; registers are in m.cpu.
[[gnu::noinline]] void IdleWhileHalted(Machine& m, DeferredTime& t) {
  while (m.cpu.halt != CpuHalt::kRunning && t.budgetLeft > 0 && !m.scheduler.stopRequested) {
    const int stretch = std::max(1, std::min(t.budgetLeft, CyclesToNextEvent(m)));
    t.budgetLeft -= stretch;
    t.budgetLeft -= FinishInstruction(m, stretch);
  }
}

// A frame ended where the caller asked to stop: the rest of the budget is
// not run.
void CutAtRequestedStop(Machine& m, DeferredTime& t) {
  if (!m.scheduler.stopRequested) return;
  m.scheduler.stopRequested = false;
  t.unused = std::max(t.budgetLeft, 0);
  t.budgetLeft -= t.unused;
}

// A call can begin where the last one left the processor halted, or with a
// request let in from outside (a restored snapshot, the debugger's CC).
[[gnu::noinline]] void StartCall(Machine& m, DeferredTime& t) {
  const int entry = TakeInterrupt(m);
  if (entry) {
    PassTime(m, entry);
    t.budgetLeft -= entry;
  }
  IdleWhileHalted(m, t);
  CutAtRequestedStop(m, t);
}

inline bool NeedsStartCall(const Machine& m) {
  return m.cpu.halt != CpuHalt::kRunning || (!(m.cpu.cc & kFlagI) && InterruptRequested(m));
}

// A trap at PC, if any, with the counters up to date around its handler.
// Returns the new countdown.
[[gnu::noinline]] int RunRomTrap(Machine& m, DeferredTime& t, int countdown) {
  const RomTrap* trap = FindRomTrap(m.scheduler, m.cpu.pc);
  if (!trap) return countdown;
  Settle(m, t, countdown);
  trap->handler(m, trap->resume, trap->secondResume);
  return Plan(m, t);
}

// The instruction just run, of `cycles` cycles, reached an event or the
// budget's end: the cycles before it only count, its own go through the
// full sequence. Returns the new countdown, or 0 when the budget is used.
[[gnu::noinline]] int FinishTimedInstruction(Machine& m, DeferredTime& t, int countdown, int cycles) {
  Settle(m, t, countdown + cycles);
  t.budgetLeft -= cycles;
  t.budgetLeft -= FinishInstruction(m, cycles);
  IdleWhileHalted(m, t);
  CutAtRequestedStop(m, t);
  if (t.budgetLeft > 0) return Plan(m, t);
  t.planned = 0;  // nothing left to hand over
  return 0;
}

// What the loop's out-of-line steps hand back: the registers, the cycles of
// the instruction just run (if any), and the new countdown. The registers
// travel by value, in and out, so that the loop never needs the addresses
// of m.cpu's fields at hand.
struct OutOfLine {
  interpreter::Registers c;
  int cycles;
  int countdown;
};

// An instruction the loop cannot fetch from its page: at a trap address,
// on a slow page, or in the last bytes of a page (where an operand may lie
// on the next one, or PC wraps). Trap first, then one step with every byte
// fetched through the bus.
[[gnu::noinline]] OutOfLine StepOutsidePage(Machine& m, DeferredTime& t, interpreter::Registers c,
                                            int countdown) {
  interpreter::StoreRegisters(m.cpu, c);
  countdown = RunRomTrap(m, t, countdown);
  interpreter::Interpreter<ScheduledBus> cpu{ScheduledBus{m, t, countdown}, interpreter::LoadRegisters(m.cpu)};
  const int cycles = cpu.Step();
  return {cpu.c, cycles, cpu.bus.countdown};
}

[[gnu::noinline]] OutOfLine FinishTimedStep(Machine& m, DeferredTime& t, interpreter::Registers c,
                                            int countdown, int cycles) {
  interpreter::StoreRegisters(m.cpu, c);
  countdown = FinishTimedInstruction(m, t, countdown, cycles);
  return {interpreter::LoadRegisters(m.cpu), cycles, countdown};
}

// HCF has just locked the processor up: the call ends there when the
// settings stop on it, otherwise the rest of the budget passes idle.
void OnLockUp(Machine& m, DeferredTime& t) {
  if (!m.settings.stopOnInvalidOpcode) {
    IdleWhileHalted(m, t);
    return;
  }
  SetPaused(m, true);
  m.host->PostWarning(kMessageIllegalOpcode);
}

// The totals of a call, its registers and counters already in m.
int FinishCall(Machine& m, int budget, DeferredTime& t, bool lockedUp) {
  if (lockedUp) OnLockUp(m, t);
  m.scheduler.totalCycles += static_cast<uint64_t>(budget - t.unused - t.budgetLeft);
  m.scheduler.totalInstructions += static_cast<uint64_t>(t.instructions);
  return 0;
}

}  // namespace

// The registers stay in a local copy for the whole call and the time of
// eventless instructions is handed over in sums; m.cpu and the counters are
// brought up to date before anything outside the interpreter runs (a trap
// handler, an event, the end of the call).
int RunCycles(Machine& m, int budget) {
  if (budget <= 0) return 0;
  DeferredTime time{budget};
  if (NeedsStartCall(m)) [[unlikely]] {
    StartCall(m, time);
    if (time.budgetLeft <= 0) return FinishCall(m, budget, time, false);
  }
  const int countdown = Plan(m, time);  // before the registers are live, so none has to be saved around it
  interpreter::Interpreter<ScheduledBus, true> cpu{ScheduledBus{m, time, countdown},
                                                   interpreter::LoadRegisters(m.cpu)};
  ScheduledBus& bus = cpu.bus;
  bool illegal = false;
  // The page the last instruction was fetched from stays in host registers
  // (its first address here, its bias in the interpreter), so that an
  // instruction in the same page needs no table lookup: PC minus
  // `windowStart` below the usual fetch end means the whole instruction
  // lies in it. Only pages with the usual fetch end are kept this way (the
  // last page and those with a trap are looked up every time). The window
  // is emptied after every out-of-line step, where a trap handler or an
  // event may change the page tables or the fetch ends.
  constexpr unsigned kNoWindow = 0x10000;  // PC minus it is never below the fetch end
  constexpr unsigned kWindowEnd = InPageFetchEnd(0);
  unsigned windowStart = kNoWindow;

  for (;;) {
    const unsigned pc = cpu.c.pc;
    int n;
    if (pc - windowStart < kWindowEnd) [[likely]] {
      n = cpu.StepInPage();
    } else if (const unsigned end = m.scheduler.fetchEnd[pc >> 8]; (pc & 0xFF) < end) {
      cpu.pageBias = reinterpret_cast<uintptr_t>(m.memory.readPage[pc >> 8]) - (pc & 0xFF00);
      windowStart = end == kWindowEnd ? pc & 0xFF00 : kNoWindow;
      n = cpu.StepInPage();
    } else {
      const OutOfLine step = StepOutsidePage(m, time, cpu.c, bus.countdown);
      cpu.c = step.c;
      n = step.cycles;
      bus.countdown = step.countdown;
      windowStart = kNoWindow;
    }
    if (n == kIllegalOperation) [[unlikely]] {
      illegal = true;
      break;
    }
    ++time.instructions;
    bus.countdown -= n;
    if (bus.countdown > 0) [[likely]] continue;
    // Only the budget's end, as in most calls: the cycles just count.
    if (time.planned - bus.countdown < time.eventAt) break;
    const OutOfLine finished = FinishTimedStep(m, time, cpu.c, bus.countdown, n);
    cpu.c = finished.c;
    bus.countdown = finished.countdown;
    windowStart = kNoWindow;
    if (bus.countdown == 0) break;
  }

  Settle(m, time, bus.countdown);
  interpreter::StoreRegisters(m.cpu, cpu.c);
  return FinishCall(m, budget, time, illegal);
}

bool ServeRomTrap(Machine& m) {
  const uint16_t pc = m.cpu.pc;
  // Its callers ask before every instruction: a page RunCycles fetches from
  // directly holds no trap, which spares nearly all of them the search.
  if ((pc & 0xFF) < m.scheduler.fetchEnd[pc >> 8]) return false;
  const RomTrap* trap = FindRomTrap(m.scheduler, pc);
  if (!trap) return false;
  trap->handler(m, trap->resume, trap->secondResume);
  return true;
}

void InstallRomTraps(Machine& m) {
  SchedulerState& s = m.scheduler;
  s.activeTrapCount = 0;
  for (int page = 0; page < 256; ++page) s.fetchEnd[page] = m.memory.readPage[page] ? InPageFetchEnd(page) : 0;
  AddTraps(s, kCassettePrinterTraps, std::size(kCassettePrinterTraps));
  if (m.memory.diskDrives) {
    if (m.memory.ef9345Video) {
      AddTraps(s, kEf9345DiskTraps, std::size(kEf9345DiskTraps));
    } else {
      AddTraps(s, kMc6847DiskTraps, std::size(kMc6847DiskTraps));
    }
  }
  if (s.watchKeyRequests) AddTraps(s, &kKeyRequestTrap, 1);
}

void WatchKeyRequests(Machine& m, bool on) {
  m.scheduler.watchKeyRequests = on;
  InstallRomTraps(m);
}

void ProcessorReset(Machine& m) {
  SchedulerState& s = m.scheduler;
  const bool ef9345 = m.memory.ef9345Video;
  s.periodicAccumulator = 0;
  s.blinkAccumulator = 0;
  s.rowAccumulator = 0;
  s.lastRow = ef9345 ? kEf9345LastRow : kMc6847LastRow;
  s.frameFraction = 0;
  s.cycleDebt = 0;
  s.sampleFraction = 0;
  s.stopRequested = false;
  StartFrame(m);
  ResetTimer(m.timer);
  m.memory.ram[kPort2Ddr] = 0x00;  // every port 2 pin an input, as the chip's reset leaves it
  m.cpu.irq1Pending = false;
  m.cpu.halt = CpuHalt::kRunning;
  s.periodicPeriod = 20000;
  s.blinkPeriod = 500000;
  m.memory.soundLevel = 0;
  ReleaseAllKeys(m.keys);
  InstallRomTraps(m);
  m.cpu.cc = 0xD0;
  m.cpu.pc = ReadWord(m, 0xFFFE);
}

// At least one cycle: a restored snapshot can hold any frequency, and a
// caller looping on samples must still make progress below 22.05 kHz.
int CyclesPerSample(const Machine& m) { return std::max(1, m.settings.frequencyKhz * 1000 / kAudioSampleRate); }

int RunPaced(Machine& m, int cycles) {
  SchedulerState& s = m.scheduler;
  if (cycles <= 0) return 0;
  if (s.cycleDebt >= cycles) {
    s.cycleDebt -= cycles;
    return cycles;
  }
  const int debt = s.cycleDebt;
  const int wanted = cycles - debt;
  const uint64_t cyclesBefore = s.totalCycles;
  const uint64_t framesBefore = s.framesPresented;
  RunCycles(m, wanted);
  const int ran = static_cast<int>(s.totalCycles - cyclesBefore);
  s.cycleDebt = std::max(ran - wanted, 0);
  // Stopped short at a frame's end: the caller gets the time that passed.
  // Stopped by an undefined opcode: the request's time has passed all the
  // same, as for a machine that runs it.
  if (ran < wanted && s.framesPresented != framesBefore) return debt + ran;
  return cycles;
}

int RunSample(Machine& m) {
  SchedulerState& s = m.scheduler;
  const int64_t due = int64_t{std::max(m.settings.frequencyKhz, 1)} * 1000 + s.sampleFraction;
  s.sampleFraction = static_cast<int>(due % kAudioSampleRate);
  const int cycles = static_cast<int>(due / kAudioSampleRate);
  RunPaced(m, cycles);
  return cycles;
}

void FinishRow(Machine& m) {
  SchedulerState& s = m.scheduler;
  const bool ef9345 = m.memory.ef9345Video;
  s.rowAccumulator -= s.cyclesPerRow;
  // Asked at the first row, before anything of the frame is drawn, so that
  // a caller stopped at the frame's start can still say.
  if (s.row == 0) s.frameDrawn = m.host->WantsFrame();
  if (ef9345) {
    Ef9345ScanRow(m, s.row);  // every frame: a program can read it
    if (s.frameDrawn) DrawEf9345Row(m, s.row);
  } else if (s.frameDrawn) {
    DrawMc6847Row(m, s.row);
  }
  ++s.rowsFinished;
  if (s.row < s.lastRow) {
    const int ended = RowEndCycle(s, ef9345, s.row);
    ++s.row;
    s.cyclesPerRow = RowEndCycle(s, ef9345, s.row) - ended;
    return;
  }
  if (s.frameDrawn) m.host->PresentFrame();
  ++s.framesPresented;
  if (s.stopAtFrameEnd) s.stopRequested = true;
  StartFrame(m);
}

uint64_t CyclesPerPresentedFrame(const Machine& m) {
  if (!m.memory.ef9345Video) return kMc6847FrameLines * kMc6847LineCycles;
  return static_cast<uint64_t>((Ef9345FrameMillicycles(m.settings.frequencyKhz) + 999) / 1000);
}

int AverageRowCycles(const Machine& m) {
  return std::max(1, m.scheduler.frameCycles / (m.scheduler.lastRow + 1));
}

}  // namespace korvane

#include "core/scheduler.h"

#include <algorithm>
#include <iterator>

#include "core/machine.h"

namespace korvane {
namespace {

constexpr int kStopOnInvalidOpcodeWarning = 35;
constexpr int kEf9345BusyPerCycle = 4;

void ReadTapeByte(Machine& m, uint16_t resume, uint16_t) { TapeReadByte(m, resume); }
void WriteTapeByte(Machine& m, uint16_t resume, uint16_t) { TapeWriteByte(m, resume); }
void PrintCharacter(Machine& m, uint16_t resume, uint16_t) { PrinterTrap(m, resume); }
void TransferSector(Machine& m, uint16_t resume, uint16_t) { DiskSectorTrap(m, resume); }
void CopyDisk(Machine& m, uint16_t success, uint16_t error) { DiskCopyTrap(m, success, error); }
// Leader detection listens for a signal no tape image carries; skipping it
// is harmless when no cassette is loaded, since the byte read declines then.
void SkipLeaderDetection(Machine& m, uint16_t resume, uint16_t) { m.cpu.pc = resume; }

// Tested on every configuration, in this order.
constexpr RomTrap kCassettePrinterTraps[] = {
    // pc      handler              resume  second
    {0xFF14, ReadTapeByte,        0xFF6A, 0},
    {0xFD03, WriteTapeByte,       0xFF6A, 0},
    {0xFF4E, SkipLeaderDetection, 0xFF6A, 0},
    {0xF9D3, PrintCharacter,      0xF9EE, 0},
};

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
    s.trapPage[traps[i].pc >> 8] = 1;
  }
}

// At most one trap fires per instruction: whatever PC the handler leaves is
// executed before the next test.
void RunRomTrap(Machine& m, uint16_t pc) {
  const SchedulerState& s = m.scheduler;
  for (int i = 0; i < s.activeTrapCount; ++i) {
    const RomTrap& trap = s.activeTraps[i];
    if (trap.pc == pc) {
      trap.handler(m, trap.resume, trap.secondResume);
      return;
    }
  }
}

// Instruction cycles after which the first of the periodic interrupt, the
// blink toggle and the next video row is due. Until then the loop only
// counts; every accumulator is brought up to date before any of them acts,
// so the order of events inside an instruction is the same as if each were
// updated at every instruction.
int CyclesToNextEvent(const SchedulerState& s) {
  return std::min({s.periodicPeriod - s.periodicAccumulator, s.blinkPeriod - s.blinkAccumulator,
                   s.cyclesPerRow - s.rowAccumulator}) + 1;
}

void CatchUp(SchedulerState& s, int cycles) {
  s.periodicAccumulator += cycles;
  s.blinkAccumulator += cycles;
  s.rowAccumulator += cycles;
}

void FinishRow(Machine& m) {
  SchedulerState& s = m.scheduler;
  const bool ef9345 = m.memory.ef9345Video;
  s.rowAccumulator -= s.cyclesPerRow;
  if (!ef9345) {
    DrawMc6847Row(m, s.row);
  } else if (s.frameCountdown == 0) {
    DrawEf9345Row(m, s.row);
  }
  if (++s.row <= s.lastRow) return;
  s.row = 0;
  --s.frameCountdown;
  // The EF9345 machines draw one frame in k + 1 (k = MHz, rounded down) to
  // keep the host's work per emulated second constant at high clock rates.
  if (s.frameCountdown < 0 || !ef9345) {
    m.host->PresentFrame();
    m.host->RefreshStatusBar();
    s.frameCountdown = m.settings.frequencyKhz / 1000;
    ++s.framesPresented;
  }
}

void OnIllegalOperation(Machine& m) {
  if (!m.settings.stopOnInvalidOpcode) return;
  m.host->SetPaused(true);
  m.host->PostWarning(kStopOnInvalidOpcodeWarning);
}

}  // namespace

int RunCycles(Machine& m, int budget) {
  if (budget <= 0) return 0;
  SchedulerState& s = m.scheduler;
  const bool ef9345 = m.memory.ef9345Video;
  int used = 0;
  uint64_t instructions = 0;
  int sinceCatchUp = 0;
  int untilEvent = CyclesToNextEvent(s);
  bool illegal = false;

  do {
    const uint16_t pc = m.cpu.pc;
    if (s.trapPage[pc >> 8]) RunRomTrap(m, pc);
    const int n = ExecuteInstruction(m);
    if (n == kIllegalOperation) {
      illegal = true;
      break;
    }
    used += n;
    ++instructions;
    if (ef9345) m.ef9345.busyCount -= kEf9345BusyPerCycle * n;
    sinceCatchUp += n;
    if (sinceCatchUp < untilEvent) {
      AdvanceTimer(m, n);
      continue;
    }
    CatchUp(s, sinceCatchUp);
    sinceCatchUp = 0;
    if (s.periodicAccumulator > s.periodicPeriod) {
      s.periodicAccumulator -= s.periodicPeriod;
      RaiseInterrupt(m, kVectorIrq1);
    }
    AdvanceTimer(m, n);
    if (s.blinkAccumulator > s.blinkPeriod) {
      s.blinkAccumulator -= s.blinkPeriod;
      s.blinkPhase ^= 1;
    }
    if (s.rowAccumulator > s.cyclesPerRow) FinishRow(m);
    untilEvent = CyclesToNextEvent(s);
  } while (used < budget);

  CatchUp(s, sinceCatchUp);
  s.totalCycles += static_cast<uint64_t>(used);
  s.totalInstructions += instructions;
  if (illegal) OnIllegalOperation(m);
  return 0;
}

void InstallRomTraps(Machine& m) {
  SchedulerState& s = m.scheduler;
  s.activeTrapCount = 0;
  s.trapPage.fill(0);
  AddTraps(s, kCassettePrinterTraps, std::size(kCassettePrinterTraps));
  if (!m.memory.diskDrives) return;
  if (m.memory.ef9345Video) {
    AddTraps(s, kEf9345DiskTraps, std::size(kEf9345DiskTraps));
  } else {
    AddTraps(s, kMc6847DiskTraps, std::size(kMc6847DiskTraps));
  }
}

void ProcessorReset(Machine& m) {
  SchedulerState& s = m.scheduler;
  const bool ef9345 = m.memory.ef9345Video;
  s.periodicAccumulator = 0;
  s.blinkAccumulator = 0;
  s.rowAccumulator = 0;
  s.row = 0;
  s.lastRow = ef9345 ? 30 : 25;
  s.cyclesPerRow = ef9345 ? 800 : 3200;
  ResetTimer(m.timer);
  s.periodicPeriod = 20000;
  s.blinkPeriod = 500000;
  s.frameCountdown = m.settings.frequencyKhz / 1000;
  m.memory.soundLevel = 0;
  ReleaseAllKeys(m.keys);
  InstallRomTraps(m);
  m.cpu.cc = 0xD0;
  m.cpu.pc = ReadWord(m, 0xFFFE);
}

int CyclesPerSample(const Machine& m) { return m.settings.frequencyKhz * 1000 / 22050; }

}  // namespace korvane

#include "core/machine.h"

namespace korvane {
namespace {

// The cassette block-read routine calls through 0xFEC5; pointing that call at
// 0xFF14 (and padding with a NOP) routes every byte read to the tape trap.
constexpr uint16_t kCassetteCallOperand = 0xFEC6;
constexpr uint8_t kCassetteCallPatch[] = {0x4D, 0x01};
constexpr uint16_t kResetVector = 0xFFFE;
// Where the MC-10 and Alice 4K disk systems are entered from power-on.
constexpr uint8_t kDiskBootVector[] = {0x00, 0x7C};
constexpr uint16_t kDiskStack = 0xBD1F;

struct RomSelection {
  RomId main;
  RomId diskExtension;
  RomId diskBasic;
  int diskBasicOffset;  // where the disk BASIC image starts inside its file
};

// Indexed by base model.
constexpr RomSelection kRomSelection[] = {
    {kRomMc10Basic, kRomMc10DiskExtension, kRomMc10DiskBasic, 0},
    {kRomAliceBasic, kRomAlice4KDiskExtension, kRomAlice4KDiskBasic, 0},
    {kRomAlice32, kRomAliceDisk, kRomAliceDisk, 0x2000},
    {kRomAlice32, kRomAliceDisk, kRomAliceDisk, 0x2000},
};

// Where the disk BASIC shows: 0xE000, or 0xC000 for an MC6847 disk image
// of 16 KB (Korvane BASIC with the disk monitor, standing in for the 8 KB
// disk BASIC ROM), which then also covers the main ROM's mirror.
int DiskBasicBase(const Machine& m) {
  const RomSelection& selection = kRomSelection[BaseModelOf(m.memory.machineType)];
  const bool wholeTop = selection.diskBasicOffset == 0 && m.roms.images[selection.diskBasic].size() > 0x2000;
  return wholeTop ? 0xC000 : 0xE000;
}

// Emulated address -> byte inside the disk BASIC image, writable.
uint8_t* DiskBasicByte(Machine& m, uint16_t address) {
  const RomSelection& selection = kRomSelection[BaseModelOf(m.memory.machineType)];
  return m.roms.images[selection.diskBasic].data() + selection.diskBasicOffset + (address - DiskBasicBase(m));
}

uint8_t* MainRomByte(Machine& m, uint16_t address) {
  const RomSelection& selection = kRomSelection[BaseModelOf(m.memory.machineType)];
  return m.roms.images[selection.main].data() + (address - m.memory.mainRomBase);
}

void SelectRoms(Machine& m) {
  MemoryState& mem = m.memory;
  const RomSelection& selection = kRomSelection[BaseModelOf(mem.machineType)];
  mem.mainRom = m.roms.images[selection.main].data();
  // 16 KB images (the Alice 32's, and Korvane BASIC standing in for the
  // 8 KB BASIC ROMs) start at 0xC000; an 8 KB one shows twice from there.
  mem.mainRomBase = (mem.ef9345Video || m.roms.images[selection.main].size() > 0x2000) ? 0xC000 : 0xE000;
  mem.diskExtensionRom = m.roms.images[selection.diskExtension].data();
  mem.diskBasicRom = m.roms.images[selection.diskBasic].data() + selection.diskBasicOffset;
  mem.diskBasicRomBase = DiskBasicBase(m);
}

void PatchCassetteCall(uint8_t* operand) {
  operand[0] = kCassetteCallPatch[0];
  operand[1] = kCassetteCallPatch[1];
}

void DeriveConfiguration(Machine& m) {
  // A type from a damaged settings or snapshot file never gets installed.
  if (!IsValidMachineType(m.settings.machineType)) m.settings.machineType = kDefaultMachineType;
  const int type = m.settings.machineType;
  MemoryState& mem = m.memory;
  mem.machineType = type;
  mem.ef9345Video = UsesEf9345(type);
  mem.diskDrives = HasDiskDrives(type);
  mem.optionalRam = m.settings.optionalRam;
  mem.ramTop = kMachineTable[type].ramTop;
}

}  // namespace

RomId SystemRom(const Machine& m) {
  const RomSelection& selection = kRomSelection[BaseModelOf(m.memory.machineType)];
  return m.memory.diskDrives ? selection.diskBasic : selection.main;
}

RomId SystemRomOf(int machineType) {
  const RomSelection& selection = kRomSelection[BaseModelOf(machineType)];
  return HasDiskDrives(machineType) ? selection.diskBasic : selection.main;
}

void HardReset(Machine& m) {
  PauseHold hold(m);
  CancelProgramStart(m);
  // The images come first: the EF9345 reset builds its accented sets from
  // the character ROM, which must already be the one this machine runs.
  m.roms.warnings.clear();
  LoadRomImages(m.roms, m.romDirectory, m.roms.warnings, m.settings.language, m.sharedRomDirectory);
  Ef9345Reset(m);
  LoadKeyMap(m);

  DeriveConfiguration(m);
  SelectRoms(m);
  BuildMemoryMap(m);  // the old map pointed into the images just replaced
  PatchCassetteCall(MainRomByte(m, kCassetteCallOperand));
  PatchCassetteCall(DiskBasicByte(m, kCassetteCallOperand));
  if (m.memory.diskDrives) m.cpu.sp = kDiskStack;
  BuildPalette(m);

  InitialiseRam(m);

  if (m.memory.diskDrives) {
    LoadDisk(m, 0);
    LoadDisk(m, 1);
  }
  LoadTape(m);

  // Types 8 and 9 boot into the disk extension ROM; the disk BASIC's own
  // vector stays in place for a later soft reset.
  const bool bootsFromDisk = m.memory.machineType == 8 || m.memory.machineType == 9;
  uint8_t* vector = DiskBasicByte(m, kResetVector);
  const uint8_t savedVector[] = {vector[0], vector[1]};
  if (bootsFromDisk) {
    vector[0] = kDiskBootVector[0];
    vector[1] = kDiskBootVector[1];
  }
  ProcessorReset(m);
  vector[0] = savedVector[0];
  vector[1] = savedVector[1];

  m.host->MachineChanged(kChangeMachine | kChangeMedia);
}

}  // namespace korvane

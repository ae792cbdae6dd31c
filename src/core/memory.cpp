#include "core/memory.h"

#include <algorithm>

#include "core/machine.h"

namespace korvane {
namespace {

// What unmapped space reads as, for the page tables: nothing drives the
// data bus, which still holds the address's low byte the 6803 put on its
// multiplexed lines.
constexpr std::array<uint8_t, 256> kUnmappedPage = [] {
  std::array<uint8_t, 256> page{};
  for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(i);
  return page;
}();

uint8_t Unmapped(uint16_t address) { return static_cast<uint8_t>(address); }

// The keyboard and port 2 both answer "no key in the selected columns" when
// the strobe byte OR the row is all ones.
bool RowIdle(const Machine& m, int row) {
  return static_cast<uint8_t>(m.memory.ram[kPort1Data] | m.keys.rows[row]) == 0xFF;
}

uint8_t RomByte(const uint8_t* rom, int offset) { return rom ? rom[offset] : 0xFF; }

// Port 2's pins as the MC-10's board wires them (the Alice 4K's is the
// same): P20 the serial and cassette output, low while not driven; P21 the
// SHIFT, CONTROL and BREAK row (pulled up); P22 serial in and P23 carrier
// detect, high at rest; P24 the cassette input, low. A joystick on the
// serial port pulls P23 for left, P22 for right and both for fire: the
// first joystick's row does it here.
constexpr int kSerialJoystickRow = 10;
constexpr uint8_t kModePins = 0x40;  // mode 2, read back in bits 5..7

uint8_t Port2Pins(const Machine& m) {
  uint8_t pins = 0x0C;
  if (RowIdle(m, 6)) pins |= 0x02;
  const uint8_t stick = m.keys.rows[kSerialJoystickRow];  // a 0 bit: active
  if (!(stick & 0x04)) pins &= static_cast<uint8_t>(~0x08);
  if (!(stick & 0x08)) pins &= static_cast<uint8_t>(~0x04);
  if (!(stick & 0x10)) pins &= static_cast<uint8_t>(~0x0C);
  return pins;
}

// An output pin reads back its latch, an input its pin.
uint8_t ReadPort2(Machine& m) {
  if (m.keys.holding) NoteKeyboardScan(m, m.memory.ram[kPort1Data], 1u << 6);
  const uint8_t ddr = m.memory.ram[kPort2Ddr];
  const uint8_t value = (ddr & m.memory.ram[kPort2Data]) | (~ddr & Port2Pins(m));
  return static_cast<uint8_t>(kModePins | (value & 0x1F));
}

uint8_t DiskExtensionByte(const Machine& m, uint16_t address) {
  return RomByte(m.memory.diskExtensionRom, address);
}


// Ports 3 and 4 and the port 3 control register are where the disk
// extension ROM overlays the on-chip block.
bool IsPort3Or4(uint16_t address) {
  return (address >= 0x04 && address <= 0x07) || address == 0x0F;
}

uint8_t ReadOnChip(Machine& m, uint16_t address) {
  if (m.memory.diskDrives && IsPort3Or4(address)) return DiskExtensionByte(m, address);
  switch (address) {
    case 0x01:
      return 0xFF;
    case kPort2Data:
      return ReadPort2(m);
    case 0x08: case 0x09: case 0x0A: case 0x0B: case 0x0C:
      return ReadTimerRegister(m, address);
    default:
      return m.memory.ram[address];
  }
}

void WriteOnChip(Machine& m, uint16_t address, uint8_t value) {
  if (m.memory.diskDrives && IsPort3Or4(address)) return;
  switch (address) {
    case 0x08: case 0x09: case 0x0A: case 0x0B: case 0x0C:
      WriteTimerRegister(m, address, value);
      return;
    case 0x0D: case 0x0E:  // input capture: never latched
    case 0x11:             // serial status keeps "transmit register empty"
    case 0x13:             // nothing is ever transmitted
      return;
    default:
      m.memory.ram[address] = value;
  }
}

// 0xB000..0xBEFF below RamTop: the disk configurations' I/O decoding leaves
// only some 16-byte slices of each 256-byte block as RAM.
bool WindowIsRam(uint16_t address) {
  switch ((address >> 4) & 0x0F) {
    case 0x0: case 0x2: case 0x8: case 0xA:
      return false;
    case 0x5: case 0x7: case 0xD: case 0xF:
      return address <= 0xBBFF;
    default:
      return address <= 0xBDFF;
  }
}

bool HighRamIsMapped(const MemoryState& mem, uint16_t address) {
  if (address > mem.ramTop) return false;
  return address < 0xB000 || WindowIsRam(address);
}

void WriteVideoLatch(Machine& m, uint8_t value) {
  m.memory.soundLevel = (value & 0x80) ? 0 : 1;
  if (!m.memory.ef9345Video) m.memory.videoModeLatch = value & 0x7C;
  // Kept where no read reaches it (reads of 0xBFFF are the keyboard rows)
  // but a snapshot's RAM field does: a restore rebuilds the latch from it.
  m.memory.ram[kKeyboardPort] = value;
}

// The joystick cartridge's two ports claim their addresses from the
// keyboard's decoding.
bool IsJoystickPort(uint16_t address) { return address == 0xBF30 || address == 0xBF34; }
uint8_t ReadJoystickPort(const Machine& m, uint16_t address) {
  return m.keys.rows[address == 0xBF30 ? 8 : 10] & 0x3F;
}

// The MC6847 machines without drives: the keyboard rows on every read of
// the I/O area, the video latch on every write.
bool InKeyboardArea(const MemoryState& mem, uint16_t address) {
  return address >= mem.ioAreaStart && address < 0xC000 && mem.ioAreaStart < 0xBF00;
}

uint8_t ReadIoPage(Machine& m, uint16_t address) {
  const uint8_t low = address & 0xFF;
  if (address == kKeyboardPort) return ReadKeyboardRows(m, address);
  if (IsJoystickPort(address)) return ReadJoystickPort(m, address);
  if (InKeyboardArea(m.memory, address)) return ReadKeyboardRows(m, address);
  if (low >= 0x80) return 0xBF;
  if (low >= 0x20 && low <= 0x2F) {
    return m.memory.ef9345Video ? Ef9345Read(m, low & 0x0F) : low;
  }
  return low;
}

void WriteIoPage(Machine& m, uint16_t address, uint8_t value) {
  const uint8_t low = address & 0xFF;
  if (address == kKeyboardPort || InKeyboardArea(m.memory, address)) return WriteVideoLatch(m, value);
  if (low >= 0x20 && low <= 0x2F && m.memory.ef9345Video) Ef9345Write(m, low & 0x0F, value);
}

// The 256 bytes a page of 0xC000..0xFFFF shows: the disk BASIC from its
// base up on the disk configurations, the main ROM elsewhere.
const uint8_t* ReadableRomPage(const Machine& m, int page) {
  const uint16_t address = static_cast<uint16_t>(page << 8);
  const MemoryState& mem = m.memory;
  const uint8_t* rom = nullptr;
  int offset = 0;
  if (mem.diskDrives && address >= mem.diskBasicRomBase) {
    rom = mem.diskBasicRom;
    offset = address - mem.diskBasicRomBase;
  } else {
    rom = mem.mainRom;
    // The 8 KB BASIC ROMs are only half decoded and show again at 0xC000.
    offset = address - mem.mainRomBase;
    if (offset < 0) offset += 0x2000;
  }
  return rom ? rom + offset : kUnmappedPage.data();
}

}  // namespace

// Page 0 and the I/O page are the slow path's everyday business (direct
// page variables, port 1, the keyboard rows at 0xBFFF): they are told
// apart before anything else.
uint8_t ReadMemorySlow(Machine& m, uint16_t address) {
  const MemoryState& mem = m.memory;
  switch (address >> 8) {
    case 0x00:
      if (IsPlainZeroPageRam(mem, address)) return mem.ram[address];
      if (address < 0x0020) return ReadOnChip(m, address);
      return DiskExtensionByte(m, address);
    case 0xBF:
      return ReadIoPage(m, address);
    default:
      break;
  }
  if (address < 0x2000) {
    if (mem.diskDrives) return DiskExtensionByte(m, address);
    return (address >= 0x1000 && mem.optionalRam) ? mem.ram[address] : Unmapped(address);
  }
  if (address < 0x3000) return (mem.diskDrives || mem.optionalRam) ? mem.ram[address] : Unmapped(address);
  if (address < 0x5000) return mem.ram[address];
  if (InKeyboardArea(mem, address)) return ReadKeyboardRows(m, address);
  if (address < 0xBF00) return HighRamIsMapped(mem, address) ? mem.ram[address] : Unmapped(address);
  return ReadableRomPage(m, address >> 8)[address & 0xFF];
}

void WriteMemorySlow(Machine& m, uint16_t address, uint8_t value) {
  MemoryState& mem = m.memory;
  switch (address >> 8) {
    case 0x00:
      if (IsPlainZeroPageRam(mem, address)) {
        mem.ram[address] = value;
      } else if (address < 0x0020) {
        WriteOnChip(m, address, value);
      }
      return;
    case 0xBF:
      return WriteIoPage(m, address, value);
    default:
      break;
  }
  if (address < 0x1000) return;
  if (address < 0x2000) {
    if (!mem.diskDrives && mem.optionalRam) mem.ram[address] = value;
    return;
  }
  if (address < 0x3000) {
    if (mem.diskDrives || mem.optionalRam) mem.ram[address] = value;
    return;
  }
  if (address < 0x5000) {
    mem.ram[address] = value;
    return;
  }
  if (InKeyboardArea(mem, address)) return WriteVideoLatch(m, value);
  if (address < 0xBF00 && HighRamIsMapped(mem, address)) mem.ram[address] = value;
}

void BuildMemoryMap(Machine& m) {
  MemoryState& mem = m.memory;
  auto mapRam = [&](int page) {
    mem.readPage[page] = mem.ram.data() + (page << 8);
    mem.writePage[page] = mem.ram.data() + (page << 8);
  };
  auto mapReadOnly = [&](int page, const uint8_t* bytes) {
    mem.readPage[page] = bytes;
    mem.writePage[page] = mem.discardedWrites.data();
  };
  auto mapSlow = [&](int page) {
    mem.readPage[page] = nullptr;
    mem.writePage[page] = nullptr;
  };

  // Page 0 holds the on-chip registers (and the disk gate), 0xB0..0xBF the
  // window pattern and the I/O page: those always decode byte by byte.
  mapSlow(0x00);
  for (int page = 0x01; page < 0x30; ++page) {
    const bool lowRam = page >= (mem.diskDrives ? 0x20 : 0x10);
    if (lowRam && (mem.diskDrives || mem.optionalRam)) {
      mapRam(page);
    } else if (mem.diskDrives) {
      mapReadOnly(page, mem.diskExtensionRom ? mem.diskExtensionRom + (page << 8) : kUnmappedPage.data());
    } else {
      mapReadOnly(page, kUnmappedPage.data());
    }
  }
  mem.ioAreaStart = (!mem.ef9345Video && !mem.diskDrives) ? std::max(0x8000, mem.ramTop + 1) : 0xBF00;
  for (int page = 0x30; page < 0xB0; ++page) {
    if (page < 0x50 || (page << 8 | 0xFF) <= mem.ramTop) {
      mapRam(page);
    } else if ((page << 8) >= mem.ioAreaStart) {
      mapSlow(page);
    } else {
      mapReadOnly(page, kUnmappedPage.data());
    }
  }
  for (int page = 0xB0; page < 0xC0; ++page) mapSlow(page);
  for (int page = 0xC0; page < 0x100; ++page) mapReadOnly(page, ReadableRomPage(m, page));
}

void SetOptionalRam(Machine& m, bool on) {
  m.settings.optionalRam = on;
  if (m.memory.optionalRam == on) return;
  m.memory.optionalRam = on;
  BuildMemoryMap(m);
}

void InitialiseRam(Machine& m) {
  auto& ram = m.memory.ram;
  // Each byte its address's low byte, made once and copied at every reset.
  static const auto kPattern = [] {
    std::array<uint8_t, sizeof ram> pattern{};
    for (size_t address = 0; address < pattern.size(); ++address) pattern[address] = static_cast<uint8_t>(address);
    return pattern;
  }();
  ram = kPattern;
  ram[0x0D] = 0xF1;  // input capture: a plausible latched value, never updated
  ram[0x0E] = 0xDE;
  std::fill(ram.begin() + 0x10, ram.begin() + 0x20, 0xFF);
  ram[0x11] = 0x20;  // serial status: transmit register empty
  ram[0x12] = 0x00;
  std::fill(ram.begin() + 0x3000, ram.begin() + 0x3200, 0x00);
  for (int address : {0x3000, 0x3080, 0x3100, 0x3180}) ram[address] = 0xFF;
  if (!m.memory.ef9345Video) {
    std::fill(ram.begin() + 0x4000, ram.begin() + 0x4200, 0x00);  // blank text screen
    ram[0xBFFF] = 0x00;
  }
}

uint8_t DebuggerReadByte(Machine& m, uint16_t address) {
  if (m.memory.ef9345Video && address >= 0xBF20 && address <= 0xBF2F) {
    const int reg = address & 7;
    return reg == 0 ? m.ef9345.status : m.ef9345.registers[reg];
  }
  return ReadMemory(m, address);
}

}  // namespace korvane

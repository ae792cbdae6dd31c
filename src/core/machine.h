// One emulated computer: every piece of state of every chip, medium and
// setting lives here, so any number of machines can exist side by side.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "core/audio.h"
#include "core/host.h"
#include "core/host_file.h"
#include "core/machine_table.h"
#include "core/memory.h"
#include "core/pause.h"
#include "core/rom_images.h"
#include "core/scheduler.h"
#include "core/warnings.h"
#include "cpu/cpu.h"
#include "cpu/timer.h"
#include "devices/disk.h"
#include "devices/keyboard.h"
#include "devices/keyboard_simulation.h"
#include "devices/printer.h"
#include "devices/program_start.h"
#include "devices/tape.h"
#include "files/listing.h"
#include "files/settings.h"
#include "video/ef9345.h"
#include "video/frame_buffer.h"
#include "video/mc6847.h"

namespace korvane {

struct Machine {
  Machine();
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Never null: a do-nothing host until the caller installs its own.
  Host* host;
  void SetHost(Host* frontEnd) { host = frontEnd ? frontEnd : defaultHost_.get(); }

  Settings settings;
  CpuState cpu;
  IllegalRecord lastIllegal;
  TimerState timer;
  MemoryState memory;
  RomImages roms;
  SchedulerState scheduler;
  AudioState audio;
  PauseState pause;

  FrameBuffer frame;
  Palette palette{};
  Mc6847State mc6847;
  Ef9345State ef9345;

  TapeDeck tape;
  DiskDrive disks[2];
  Printer printer;
  KeyMatrix keys;
  KeyMap keyMap{};
  KeyboardSimulation keyboardSimulation;
  ProgramStart programStart;
  ListingReport listingReport;  // lines the last listing conversion left out

  // Home of the settings, quick snapshots and screenshots, and the printer
  // file, with '/' appended; the current directory unless the program chose
  // another (FindProgramDirectory).
  std::string programDirectory;
  // Where the user's ROM images are looked for; programDirectory + "rom/"
  // unless the caller chose another folder.
  std::string romDirectory;
  // Looked in for the images romDirectory lacks: the installed package's
  // folder for every user (SystemRomDirectory); none when empty.
  std::string sharedRomDirectory;
  // Opened by its bare name, in the current directory, by default.
  std::string keyMapPath = "korvane.key";
  // The media files the user chose in this run (opened, dropped, named on
  // the command line, or kept in korvane.ini) or allowed a snapshot to
  // write, by their normalised absolute paths: a restored snapshot's media
  // are written back only to these.
  std::set<std::string> userMediaFiles;
  // Held on the program directory while this machine's settings are the
  // ones korvane.ini and korvane.key keep (HoldSettings); without it, the
  // settings are read-only: another Korvane writes them.
  HostFileLock settingsLock;
  bool settingsReadOnly = false;
  // Full name of the file the last quick snapshot of this run wrote.
  std::string quickRestorePath;

 private:
  std::unique_ptr<Host> defaultHost_;
};

// The complete reset: ROMs, palette, RAM, media, processor.
void HardReset(Machine& m);

// The image that holds the key-input routine and the prompt of the current
// configuration: the disk BASIC on the disk configurations, the main ROM
// elsewhere.
RomId SystemRom(const Machine& m);
// The same for a configuration by its type.
RomId SystemRomOf(int machineType);

// --- The processor's way into memory -------------------------------------

inline uint8_t ReadMemory(Machine& m, uint16_t address) {
  const uint8_t* page = m.memory.readPage[address >> 8];
  if (page) return page[address & 0xFF];
  return ReadMemorySlow(m, address);
}

// A read of the keyboard rows at `address`: on the MC6847 machines (the
// MC-10's board) the keyboard buffer drives bits 0..5 only, and bits 6 and
// 7 keep what the multiplexed bus last carried, the address's low byte.
inline uint8_t ReadKeyboardRows(Machine& m, uint16_t address) {
  const uint8_t rows = ScanKeyboardPort(m, m.keys, m.memory.ram[kPort1Data]);
  if (m.memory.ef9345Video) return rows;
  return static_cast<uint8_t>((rows & 0x3F) | (address & 0xC0));
}

inline void WriteMemory(Machine& m, uint16_t address, uint8_t value) {
  uint8_t* page = m.memory.writePage[address >> 8];
  if (page) {
    page[address & 0xFF] = value;
    return;
  }
  WriteMemorySlow(m, address, value);
}

}  // namespace korvane

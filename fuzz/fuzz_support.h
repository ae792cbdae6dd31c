// What every fuzz target shares: a scratch folder of its own for the files
// the loaders read, and a fresh machine that keeps all its files there.
#pragma once

#include <stdlib.h>
#include <string.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/machine.h"
#include "core/scheduler.h"
#include "devices/keyboard.h"
#include "files/settings.h"

namespace korvane::fuzz {

// Made once per process (libFuzzer runs one input at a time) and removed
// with everything in it when the process ends; one that finds a fault ends
// without it, leaving the folder for a look.
inline const std::string& ScratchDirectory() {
  static const std::string directory = [] {
    // In memory where there is a tmpfs: a disk's file system flushes a
    // file cut short and written again, as every input's is.
    char pattern[] = "/dev/shm/korvane-fuzz-XXXXXX";
    if (!std::filesystem::is_directory("/dev/shm")) std::memcpy(pattern, "/tmp/korvane-fuzz-XXXXXX", 25);
    const char* made = mkdtemp(pattern);
    if (!made) return std::string("/tmp/");
    // Its own copy of the name: the string dies before the exit handlers run.
    static char* const removed = strdup(made);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(removed, ignored);
    });
    return std::string(made) + "/";
  }();
  return directory;
}

inline void WriteScratchFile(const std::string& name, const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen((ScratchDirectory() + name).c_str(), "wb");
  if (!file) return;
  if (size) std::fwrite(data, 1, size, file);
  std::fclose(file);
}

// The process's one machine, brought back to a fresh machine's settings
// and media before each input, its files kept in the scratch folder (no ROM
// image there: the built-in firmware); not yet reset. Making a new Machine
// for every input would cost more than most inputs do.
inline Machine& ScratchMachine() {
  static Machine* machine = new Machine();
  Machine& m = *machine;
  SetDefaultSettings(m);
  m.programDirectory = ScratchDirectory();
  m.romDirectory = ScratchDirectory() + "rom/";
  m.keyMapPath = ScratchDirectory() + "korvane.key";
  m.tape = TapeDeck{};
  m.tape.directory = ScratchDirectory();
  for (DiskDrive& disk : m.disks) {
    disk.directory = ScratchDirectory();
    disk.fileName.clear();
    disk.modified = false;
    disk.writeProtect = true;
    disk.shownTrack = 0;
  }
  m.keyMap = DefaultKeyMap();
  m.keyboardSimulation = KeyboardSimulation{};
  m.quickRestorePath.clear();
  return m;
}

// A configuration as it stands once booted, kept so that an input starts
// from it for the price of a few copies instead of a hard reset (every ROM
// image built again) and a boot: what tells one run of the firmware from
// another is the processor, its timer, the RAM, the keys, the video chips
// and the scheduler's counters.
struct BootedState {
  bool kept = false;
  CpuState cpu;
  TimerState timer;
  std::array<uint8_t, 0xC000> ram;
  SchedulerState scheduler;
  KeyMatrix keys;
  Mc6847State mc6847;
  Ef9345State ef9345;
};

// The process's machine (ScratchMachine) on `type`, `bootCycles` after a
// hard reset. Only a change of configuration costs a hard reset again.
inline Machine& BootedMachine(int type, uint64_t bootCycles) {
  static BootedState booted[kMachineTypeCount];
  static int installed = -1;  // the configuration the memory map is built for
  Machine& m = ScratchMachine();
  m.settings.machineType = type;
  BootedState& b = booted[type];
  if (installed != type || !b.kept) {
    HardReset(m);
    installed = type;
    if (!b.kept) {
      RunCycles(m, bootCycles);
      b = BootedState{true, m.cpu, m.timer, m.memory.ram, m.scheduler, m.keys, m.mc6847, m.ef9345};
      return m;
    }
  }
  m.cpu = b.cpu;
  m.timer = b.timer;
  m.memory.ram = b.ram;
  m.scheduler = b.scheduler;
  m.keys = b.keys;
  m.mc6847 = b.mc6847;
  m.ef9345 = b.ef9345;
  return m;
}

// Reads the input from the front, giving zeros once it runs out.
class InputReader {
 public:
  InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() << 8 | Byte()); }
  const uint8_t* Rest() const { return data_ + at_; }
  size_t RestSize() const { return size_ - at_; }
  void Skip(size_t count) { at_ = std::min(size_, at_ + count); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// A configuration from one byte: 0..11 without 7.
inline int MachineTypeFrom(uint8_t byte) {
  const int type = byte % 11;
  return type >= 7 ? type + 1 : type;
}

}  // namespace korvane::fuzz

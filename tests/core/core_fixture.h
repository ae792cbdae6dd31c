// Scaffolding of the machine-core tests: a scratch directory that serves as
// program and ROM folder, machines reset into a chosen configuration, and a
// way to give a configuration a ROM image of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/machine.h"
#include "support/recording_host.h"
#include "support/scratch_machine.h"
#include "support/temp_directory.h"

namespace korvane::test {

class CoreTest : public ::testing::Test, protected TempDirectory {
 protected:
  CoreTest() : TempDirectory("korvane-core") {}
  void SetUp() override { std::filesystem::create_directory(dir_ + "rom"); }

  // A machine of `type`, hard reset with the ROM folder of this test.
  std::unique_ptr<Machine> Reset(int type, bool optionalRam = false, int frequencyKhz = 0) {
    auto m = std::make_unique<Machine>();
    m->host = &host;
    host.machine = m.get();
    KeepFilesIn(*m, dir_);
    m->settings.machineType = type;
    m->settings.optionalRam = optionalRam;
    m->settings.frequencyKhz = frequencyKhz ? frequencyKhz : kMachineTable[type].frequencyKhz;
    HardReset(*m);
    return m;
  }

  // An 8 KB image for 0xE000..0xFFFF, filled with NOPs, with `code` placed
  // at the addresses given and every vector pointing at `vectorTarget` unless `code` sets it.
  struct Code {
    uint16_t address;
    std::vector<uint8_t> bytes;
  };
  static std::vector<uint8_t> HighImage(const std::vector<Code>& code, uint16_t vectorTarget) {
    std::vector<uint8_t> image(8192, 0x01);
    for (int vector = 0xFFF0; vector <= 0xFFFE; vector += 2) {
      image[vector - 0xE000] = static_cast<uint8_t>(vectorTarget >> 8);
      image[vector - 0xE000 + 1] = static_cast<uint8_t>(vectorTarget);
    }
    for (const Code& piece : code) {  // after the vectors, so code may set one
      for (size_t i = 0; i < piece.bytes.size(); ++i) image[piece.address - 0xE000 + i] = piece.bytes[i];
    }
    return image;
  }

  static void Place(Machine& m, uint16_t address, const std::vector<uint8_t>& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) WriteMemory(m, static_cast<uint16_t>(address + i), bytes[i]);
  }

  RecordingHost host;
  const std::string dir_ = Directory();
};

// The tests' small programs, as bytes.
inline const std::vector<uint8_t> kBranchToSelf = {0x20, 0xFE};  // BRA *  (3 cycles)
constexpr uint8_t kNop = 0x01;                                   // 2 cycles
constexpr uint8_t kLockUpOpcode = 0x4E;  // HCF

}  // namespace korvane::test

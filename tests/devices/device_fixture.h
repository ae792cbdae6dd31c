// Shared scaffolding of the peripheral tests: a machine whose low 48 KB is
// plain RAM (so the trap handlers' ReadMemory/WriteMemory reach known bytes
// whatever the configuration's decoding), a scratch directory and small file
// helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/machine.h"
#include "support/ram_pages.h"
#include "support/recording_host.h"
#include "support/scratch_machine.h"
#include "support/temp_directory.h"

namespace korvane::test {

class DeviceTest : public ::testing::Test, protected TempDirectory {
 protected:
  DeviceTest() : TempDirectory("korvane-devices") {}

  void SetUp() override {
    m.host = &host;
    host.machine = &m;
    KeepFilesIn(m, Directory());
    MapRamBelowRom(m);
  }
  // The printer file is open inside the scratch directory until closed.
  void TearDown() override { ClosePrinter(m); }

 public:
  static std::vector<uint8_t> Counting(int size, int start = 0) {
    std::vector<uint8_t> bytes(size);
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(start + i);
    return bytes;
  }

 protected:
  RecordingHost host;
  Machine m;
};

}  // namespace korvane::test

// Shared scaffolding of the peripheral tests: a machine whose low 48 KB is
// plain RAM (so the trap handlers' ReadMemory/WriteMemory reach known bytes
// whatever the configuration's decoding), a scratch directory and small file
// helpers.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/machine.h"
#include "support/recording_host.h"

namespace korvane::test {

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-devices-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern + "/";
    m.host = &host;
    m.programDirectory = dir_;
    m.keyMapPath = dir_ + "korvane.key";
    m.tape.directory = dir_;
    for (DiskDrive& disk : m.disks) disk.directory = dir_;
    for (int page = 0; page < 0xC0; ++page) {
      m.memory.readPage[page] = m.memory.ram.data() + page * 256;
      m.memory.writePage[page] = m.memory.ram.data() + page * 256;
    }
  }
  void TearDown() override {
    ClosePrinter(m);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string Path(const std::string& name) const { return dir_ + name; }

  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(Path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  std::vector<uint8_t> ReadFile(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  bool Exists(const std::string& name) const { return std::filesystem::exists(Path(name)); }

  static std::vector<uint8_t> Counting(int size, int start = 0) {
    std::vector<uint8_t> bytes(size);
    for (int i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(start + i);
    return bytes;
  }

  RecordingHost host;
  Machine m;

 private:
  std::string dir_;
};

}  // namespace korvane::test

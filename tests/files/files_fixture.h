// A machine with its program directory in a fresh scratch folder and a
// recording host, for the tests of the file formats.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/machine.h"
#include "support/recording_host.h"
#include "support/scratch_machine.h"
#include "support/temp_directory.h"

namespace korvane::test {

class FilesTest : public ::testing::Test, protected TempDirectory {
 protected:
  FilesTest() : TempDirectory("korvane-files") {}

  void SetUp() override {
    m.host = &host;
    host.machine = &m;
    KeepFilesIn(m, dir_);
  }

  static std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

  RecordingHost host;
  Machine m;
  ViewSettings view;  // how a front end would show m
  const std::string dir_ = Directory();
};

}  // namespace korvane::test

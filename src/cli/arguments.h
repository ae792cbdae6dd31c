// Command-line parsing for korvane-cli, kept apart from running anything so
// every mistake is reported before a machine is built.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/machine_table.h"

namespace korvane::cli {

// Thrown by the parsers; main turns it into one line and exit status 2.
struct UsageError {
  std::string message;
};

struct RunAction {
  enum class Kind { kCycles, kFrames, kType, kTypeFile };
  Kind kind;
  uint64_t count = 0;  // cycles or frames
  std::string text;    // text to type, or the file holding it
};

struct RunOptions {
  int machineType = kDefaultMachineType;
  bool machineGiven = false;        // --machine was on the command line
  std::optional<int> frequencyKhz;  // default: the machine's own
  std::optional<std::string> romDirectory;
  int language = 0;  // 0 French, 1 English, as in the settings
  std::string tape, disk0, disk1;
  bool tapeWritable = false;
  bool diskWritable = false;
  std::string loadSnapshot;
  std::vector<RunAction> actions;  // in command-line order
  std::string dumpRam, screenshot, saveSnapshot;
  std::string audio;  // WAV file of the run's sound
  int volume = 4;     // 0..9, as in the settings
  bool printScreen = false;
  bool stats = false;
};

struct DisasmOptions {
  std::string file;
  uint16_t origin = 0;
  std::optional<uint64_t> count;  // default: until the file's end
};

RunOptions ParseRunArguments(const std::vector<std::string>& args);
DisasmOptions ParseDisasmArguments(const std::vector<std::string>& args);

// Decimal, or hexadecimal with or without 0x, within [0, max]; UsageError
// otherwise.
uint64_t ParseCount(const std::string& option, const std::string& text, uint64_t max);
uint16_t ParseHexAddress(const std::string& option, const std::string& text);

}  // namespace korvane::cli

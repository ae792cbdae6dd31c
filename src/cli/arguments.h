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
  std::string home;  // --home: the program directory; empty: FindProgramDirectory's choice
  int language = 0;  // 0 French, 1 English, as in the settings
  std::vector<std::string> tapes;  // one tape, the files end to end in this order
  std::string disk0, disk1;
  bool runTape = false;  // --run-tape: the tape's program is started before the actions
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

// The arguments of a command that only ask for the usage (--help or -h
// right after the command).
bool IsHelpRequest(const std::vector<std::string>& args);

// `listing` and `tape-files`: their files, and --language for their
// warnings and texts.
struct MediaToolOptions {
  std::vector<std::string> files;
  int language = 0;
};
MediaToolOptions ParseMediaToolArguments(const std::string& command, const std::vector<std::string>& args);

// The message for --disk0 or --disk1 on a configuration without drives.
std::string DiskDrivesMissing(int machineType);

DisasmOptions ParseDisasmArguments(const std::vector<std::string>& args);

// A decimal number within [0, max]; UsageError otherwise.
uint64_t ParseCount(const std::string& option, const std::string& text, uint64_t max);
// Hexadecimal, with or without 0x, 0000..FFFF; UsageError otherwise.
uint16_t ParseHexAddress(const std::string& option, const std::string& text);

}  // namespace korvane::cli

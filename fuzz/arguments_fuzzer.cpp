// Any command line for korvane-cli: the arguments split at 0 bytes, the
// first byte choosing the command. A bad one must end in a UsageError, a
// good one in options within the ranges the runner relies on.
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "core/machine_table.h"

using namespace korvane;
using namespace korvane::cli;

namespace {

std::vector<std::string> SplitAtZeros(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back().push_back(static_cast<char>(data[i]));
  }
  return args;
}

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::vector<std::string> args = SplitAtZeros(data + 1, size - 1);
  try {
    IsHelpRequest(args);
    switch (data[0] % 3) {
      case 0: {
        const RunOptions options = ParseRunArguments(args);
        Check(IsValidMachineType(options.machineType));
        Check(!options.frequencyKhz || (*options.frequencyKhz >= 100 && *options.frequencyKhz <= 9999));
        Check(options.volume >= 0 && options.volume <= 9);
        Check(options.language == 0 || options.language == 1);
        break;
      }
      case 1:
        ParseDisasmArguments(args);
        break;
      default: {
        static const char* const kTools[] = {"listing", "tape-files", "tape-convert"};
        const MediaToolOptions options = ParseMediaToolArguments(kTools[data[0] / 3 % 3], args);
        Check(options.language == 0 || options.language == 1);
        break;
      }
    }
  } catch (const UsageError& error) {
    Check(!error.message.empty());
  }
  return 0;
}

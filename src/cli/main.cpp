// korvane-cli: the headless runner. Usage mistakes end with status 2, file
// trouble with 1; nothing the user passes may crash it.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/usage.h"
#include "files/tape_file.h"
#include "korvane_version.h"

namespace {

// Picks the command from the first argument and returns the process's exit status. Mistakes found
// here leave as a UsageError, which main turns into a message and status 2.
int Dispatch(const std::vector<std::string>& args) {
  using namespace korvane::cli;
  using korvane::TapeFileKind;
  using korvane::TapeFileKindOf;
  const std::string& command = args[0];
  // With a command alone, begin() + 1 equals end() and rest is empty.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "--help" || command == "-h" || command == "help") {
    PrintUsage(stdout);
    return 0;
  }
  // Asked before a command parses its arguments, so help works even when required ones are absent.
  // A name without help of its own gets the general usage, still with status 0, and so does not
  // reach the unknown-command error at the end.
  if (IsHelpRequest(rest)) {
    if (!PrintCommandHelp(command, stdout)) PrintUsage(stdout);
    return 0;
  }
  if (command == "--version") {
    std::printf("korvane-cli %s\n", KORVANE_VERSION);
    return 0;
  }
  if (command == "run") return RunMachine(ParseRunArguments(rest));
  if (command == "disasm") return DisassembleFile(ParseDisasmArguments(rest));
  if (command == "listing") {
    const MediaToolOptions options = ParseMediaToolArguments(command, rest);
    if (options.files.size() != 2) throw UsageError{"listing needs IN.txt and OUT.k7"};
    return ConvertListingFile(options.files[0], options.files[1], options.language);
  }
  if (command == "tape-files") {
    const MediaToolOptions options = ParseMediaToolArguments(command, rest);
    if (options.files.size() != 1) throw UsageError{"tape-files needs one FILE.k7"};
    return ListTapeFiles(options.files[0], options.language);
  }
  if (command == "tape-convert") {
    const MediaToolOptions options = ParseMediaToolArguments(command, rest);
    if (options.files.size() != 2) throw UsageError{"tape-convert needs IN and OUT"};
    // Both names are checked before ConvertTapeFile runs, so a refused pair touches no file.
    if (TapeFileKindOf(options.files[0]) == TapeFileKind::kOther) {
      throw UsageError{"tape-convert reads .k7, .c10, .cas, .wav or .txt, not '" + options.files[0] + "'"};
    }
    const TapeFileKind out = TapeFileKindOf(options.files[1]);
    // A listing can be read but not written: IN.txt with OUT.k7 passes, IN.k7 with OUT.txt throws.
    if (out == TapeFileKind::kOther || out == TapeFileKind::kListing) {
      throw UsageError{"tape-convert writes .k7, .c10, .cas or .wav, not '" + options.files[1] + "'"};
    }
    return ConvertTapeFile(options.files[0], options.files[1], options.language);
  }
  throw UsageError{"unknown command '" + command + "' (try --help)"};
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Dispatch reads args[0], so an empty command line has to end here.
  if (args.empty()) {
    korvane::cli::PrintUsage(stderr);
    return 2;
  }
  // Commands return a status for the failures they handle; a standard exception from below, such
  // as a failed allocation, still ends in a message and status 1.
  try {
    return Dispatch(args);
  } catch (const korvane::cli::UsageError& error) {
    std::fprintf(stderr, "korvane-cli: %s\n", error.message.c_str());
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "korvane-cli: %s\n", error.what());
    return 1;
  }
}

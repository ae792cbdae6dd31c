// korvane-cli: the headless runner. Usage mistakes end with status 2, file
// trouble with 1; nothing the user passes may crash it.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "files/paths.h"
#include "files/tape_file.h"
#include "korvane_version.h"

namespace {

// A printf format, not plain text: PrintUsage fills the two %s in order, first the shared ROM
// directory, then the program directory. A literal percent sign added here must be written %%. The
// options are listed by hand, so a change in the parsers needs one here too.
constexpr const char* kUsage =
    "usage:\n"
    "  korvane-cli run [--machine N] [--home DIR] [--rom-dir DIR] [--frequency KHZ] [--language fr|en]\n"
    "                  [--tape FILE | --run-tape FILE] [--disk0 FILE] [--disk1 FILE]\n"
    "                  [--tape-writable] [--disk-writable]\n"
    "                  [--load-snapshot FILE] [--cycles N | --frames N | --type TEXT | --type-file FILE]...\n"
    "                  [--dump-ram FILE] [--screenshot FILE.bmp] [--print-screen] [--save-snapshot FILE]\n"
    "                  [--audio FILE.wav] [--volume 0..9] [--stats]\n"
    "  korvane-cli disasm FILE --org ADDR [--count N]\n"
    "  korvane-cli listing [--language fr|en] IN.txt OUT.k7\n"
    "  korvane-cli tape-files [--language fr|en] FILE.k7|.c10|.cas|.wav\n"
    "  korvane-cli tape-convert [--language fr|en] IN.k7|.c10|.cas|.wav|.txt OUT.k7|.c10|.cas|.wav\n"
    "  korvane-cli [COMMAND] --help\n"
    "  korvane-cli --version\n"
    "machines: 0 MC10, 1 Alice4K, 2 Alice32, 3 Alice90, 4..6 the same with 16K,\n"
    "          8..11 the same with 32K and disks (default 11)\n"
    "frequency: 100..9999 kHz (default 890 on the MC10 and Alice4K, 1000 on the others)\n"
    "warnings are in French unless --language en\n"
    "run reads korvane.key and rom/ from the program directory and appends the\n"
    "printer's output to korvane-printer.txt there; ROM images missing from rom/\n"
    "are looked for in %s, then Korvane's own firmware stands in.\n"
    "The program directory is --home DIR; without it the current directory when it\n"
    "holds korvane.ini or is Korvane's source tree, else $XDG_DATA_HOME/korvane\n"
    "(~/.local/share/korvane by default). Here it is %s\n";

// The empty argument stands for no --home, so the directory shown is the one a plain `run` would
// pick from here.
void PrintUsage(std::FILE* out) {
  std::fprintf(out, kUsage, korvane::SystemRomDirectory().c_str(), korvane::FindProgramDirectory("").c_str());
}

// Needs at least one argument, which main makes sure of. The result is the exit status; usage
// mistakes leave as UsageError, from here or from the parsers, for main to report.
int Dispatch(const std::vector<std::string>& args) {
  using namespace korvane::cli;
  using korvane::TapeFileKind;
  using korvane::TapeFileKindOf;
  const std::string& command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  // Tested before the command's name, so even an unknown command followed by --help prints the
  // usage and ends with 0.
  if (command == "--help" || command == "-h" || command == "help" || IsHelpRequest(rest)) {
    PrintUsage(stdout);
    return 0;
  }
  if (command == "--version") {
    std::printf("korvane-cli %s\n", KORVANE_VERSION);
    return 0;
  }
  // The parser returns before RunMachine is entered, so a bad command line touches no file.
  if (command == "run") return RunMachine(ParseRunArguments(rest));
  if (command == "disasm") return DisassembleFile(ParseDisasmArguments(rest));
  if (command == "listing") {
    const MediaToolOptions options = ParseMediaToolArguments(command, rest);
    // Checked by count alone: the first file is the input, the second the output, whatever their
    // extensions.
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
    // Both names are judged before any file is read, so an unsupported output does not cost a
    // decoded recording first.
    if (TapeFileKindOf(options.files[0]) == TapeFileKind::kOther) {
      throw UsageError{"tape-convert reads .k7, .c10, .cas, .wav or .txt, not '" + options.files[0] + "'"};
    }
    const TapeFileKind out = TapeFileKindOf(options.files[1]);
    // A listing can be converted from but not to, hence the extra case that the input check does
    // not have.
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
  // Missing arguments are a mistake, so the usage goes to stderr with status 2; when asked for
  // with --help it goes to stdout with 0.
  if (args.empty()) {
    PrintUsage(stderr);
    return 2;
  }
  // UsageError does not derive from std::exception, so it needs its own handler. Commands report
  // ordinary file trouble themselves and return 1; the second handler is for what the library
  // throws, such as std::bad_alloc.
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

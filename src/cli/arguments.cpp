/*
 * Turns the words after a command into an options struct, throwing UsageError at the first word
 * that does not fit. Each Parse...Arguments function walks its list with an ArgumentReader, and
 * the option just read decides whether the next word is taken as its value. Numbers pass through
 * ParseDigits or ParseHex with an upper limit, so narrowing them afterwards loses nothing. Rules
 * that tie several options together wait until the loop has ended, which lets the options come in
 * whatever order. Paths are stored as text and no file is opened here.
 */
#include "cli/arguments.h"

#include <cctype>

#include "core/hex_number.h"
#include "core/machine_table.h"

namespace korvane::cli {
namespace {

// Walks the arguments of one command; every option that takes a value gets
// it through Value(), which refuses a missing one.
class ArgumentReader {
 public:
  // Keeps a reference, not a copy: the argument list must outlive the reader and the references
  // that Next() and Value() return.
  explicit ArgumentReader(const std::vector<std::string>& args) : args_(args) {}
  bool Done() const { return next_ >= args_.size(); }
  // The next argument is a value, not an option.
  bool ValueFollows() const { return !Done() && !args_[next_].starts_with("--"); }
  // Has no bounds check of its own; callers first ask Done() or ValueFollows().
  const std::string& Next() { return args_[next_++]; }
  // Takes the next word whatever it looks like, so "--type --stats" types the text "--stats" and
  // does not turn statistics on.
  const std::string& Value(const std::string& option) {
    if (Done()) throw UsageError{option + " needs a value"};
    return Next();
  }

 private:
  const std::vector<std::string>& args_;
  size_t next_ = 0;
};

// Accepts digits alone: no sign, space or prefix. On failure `value` may hold the digits read so
// far, so callers use it only after true.
bool ParseDigits(const std::string& text, uint64_t max, uint64_t& value) {
  // The largest uint64_t has 20 digits. Leading zeros count towards that length.
  if (text.empty() || text.size() > 20) return false;
  value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    const int digit = c - '0';
    // Tests before multiplying, so nothing overflows. With max 9999 and text "10000", value is
    // 1000 at the last digit and (9999 - 0) / 10 is 999, so it is refused. The digit is compared
    // with max first because max - digit would wrap round for a digit above max.
    if (static_cast<uint64_t>(digit) > max || value > (max - digit) / 10) return false;
    value = value * 10 + digit;
  }
  return true;
}

// One message for every bad value, naming the values that are good.
int ParseMachineType(const std::string& text) {
  uint64_t type = 0;
  // The count bounds the number before the cast to int; IsValidMachineType then refuses gaps
  // inside that range, such as the 7 the message leaves out.
  if (!ParseDigits(text, kMachineTypeCount - 1, type) || !IsValidMachineType(static_cast<int>(type))) {
    throw UsageError{"--machine must be 0..6 or 8..11, not '" + text + "'"};
  }
  return static_cast<int>(type);
}

// Every bad value gets the same message, naming the range (and its unit).
int ParseInRange(const std::string& option, const std::string& text, int low, int high,
                 const std::string& unit = "") {
  // `low` and `high` must not be negative, since both are compared as unsigned.
  uint64_t value = 0;
  if (!ParseDigits(text, static_cast<uint64_t>(high), value) || value < static_cast<uint64_t>(low)) {
    throw UsageError{option + " must be " + std::to_string(low) + ".." + std::to_string(high) + unit + ", not '" +
                     text + "'"};
  }
  return static_cast<int>(value);
}

int ParseLanguage(const std::string& text) {
  if (text == "fr") return 0;
  if (text == "en") return 1;
  throw UsageError{"--language must be fr or en, not " + text};
}

}  // namespace

std::string DiskDrivesMissing(int machineType) {
  return "--disk0 and --disk1 need a configuration with disk drives (8..11), not machine " +
         std::to_string(machineType);
}

// Only in first place: later, "--help" may be the value of --type.
bool IsHelpRequest(const std::vector<std::string>& args) {
  return !args.empty() && (args[0] == "--help" || args[0] == "-h");
}

uint64_t ParseCount(const std::string& option, const std::string& text, uint64_t max) {
  uint64_t value = 0;
  if (!ParseDigits(text, max, value)) {
    throw UsageError{option + " must be a whole number 0.." + std::to_string(max) + ", not '" + text + "'"};
  }
  return value;
}

uint16_t ParseHexAddress(const std::string& option, const std::string& text) {
  std::string_view digits = text;
  // The prefix goes only if something follows it: "0x1F" becomes "1F", while a bare "0x" reaches
  // ParseHex whole.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits.remove_prefix(2);
  const std::optional<uint64_t> address = ParseHex(digits, 0xFFFF);
  if (!address) throw UsageError{option + " needs a hexadecimal address 0000..FFFF, not '" + text + "'"};
  return static_cast<uint16_t>(*address);
}

// A repeated option overwrites its earlier value, with two exceptions: a second tape option is
// refused, and --cycles, --frames, --type and --type-file each append an action, so "--frames 50
// --type A --frames 10" gives three steps in that order.
RunOptions ParseRunArguments(const std::vector<std::string>& args) {
  // 2^40, about 1.1 million million, limits each single action, not their sum.
  constexpr uint64_t kMaxCount = uint64_t{1} << 40;
  RunOptions options;
  ArgumentReader reader(args);
  while (!reader.Done()) {
    const std::string option = reader.Next();
    if (option == "--machine") {
      options.machineType = ParseMachineType(reader.Value(option));
      options.machineGiven = true;
    } else if (option == "--rom-dir") {
      options.romDirectory = reader.Value(option);
    } else if (option == "--home") {
      options.home = reader.Value(option);
      // An empty `home` stands for "not given", so an explicit empty value would otherwise pass
      // unnoticed.
      if (options.home.empty()) throw UsageError{"--home needs a folder"};
    } else if (option == "--frequency") {
      options.frequencyKhz = ParseInRange(option, reader.Value(option), 100, 9999, " kHz");
    } else if (option == "--language") {
      options.language = ParseLanguage(reader.Value(option));
    } else if (option == "--tape" || option == "--run-tape") {
      // A non-empty list means a tape option came earlier, so "--tape a --run-tape b" is refused
      // while "--tape a b" gives two files.
      if (!options.tapes.empty()) throw UsageError{"one tape only: give --tape or --run-tape once"};
      // Several files make one tape, in the order given.
      options.tapes.push_back(reader.Value(option));
      while (reader.ValueFollows()) options.tapes.push_back(reader.Next());
      options.runTape = option == "--run-tape";
    } else if (option == "--disk0") {
      options.disk0 = reader.Value(option);
    } else if (option == "--disk1") {
      options.disk1 = reader.Value(option);
    } else if (option == "--tape-writable") {
      options.tapeWritable = true;
    } else if (option == "--disk-writable") {
      options.diskWritable = true;
    } else if (option == "--load-snapshot") {
      options.loadSnapshot = reader.Value(option);
    } else if (option == "--cycles") {
      options.actions.push_back({RunAction::Kind::kCycles, ParseCount(option, reader.Value(option), kMaxCount), ""});
    } else if (option == "--frames") {
      options.actions.push_back({RunAction::Kind::kFrames, ParseCount(option, reader.Value(option), kMaxCount), ""});
    } else if (option == "--type") {
      options.actions.push_back({RunAction::Kind::kType, 0, reader.Value(option)});
    } else if (option == "--type-file") {
      options.actions.push_back({RunAction::Kind::kTypeFile, 0, reader.Value(option)});
    } else if (option == "--dump-ram") {
      options.dumpRam = reader.Value(option);
    } else if (option == "--screenshot") {
      options.screenshot = reader.Value(option);
    } else if (option == "--print-screen") {
      options.printScreen = true;
    } else if (option == "--save-snapshot") {
      options.saveSnapshot = reader.Value(option);
    } else if (option == "--audio") {
      options.audio = reader.Value(option);
    } else if (option == "--volume") {
      options.volume = ParseInRange(option, reader.Value(option), 0, 9);
    } else if (option == "--stats") {
      options.stats = true;
    } else {
      // A stray word without dashes ends up here too, unless it follows a tape option, which takes
      // it as another file.
      throw UsageError{"run: unknown option '" + option + "'"};
    }
  }
  // The snapshot holds its machine and frequency; the run could not honour
  // either without losing the state it restores.
  if (!options.loadSnapshot.empty() && (options.machineGiven || options.frequencyKhz)) {
    throw UsageError{"--load-snapshot restores the machine and its frequency: leave out --machine and --frequency"};
  }
  // A program starts from a hard reset, which would undo the restore.
  if (!options.loadSnapshot.empty() && options.runTape) {
    throw UsageError{"--run-tape starts the program from a hard reset: it cannot follow --load-snapshot"};
  }
  // With a snapshot the machine is known only once it is restored.
  if (options.loadSnapshot.empty() && !HasDiskDrives(options.machineType) &&
      (!options.disk0.empty() || !options.disk1.empty())) {
    // Without --machine this judges the default machine type, so the disk options can fail even
    // when no machine was named.
    throw UsageError{DiskDrivesMissing(options.machineType)};
  }
  return options;
}

// Does not check how many files were given; an empty list is returned as it is.
MediaToolOptions ParseMediaToolArguments(const std::string& command, const std::vector<std::string>& args) {
  MediaToolOptions options;
  ArgumentReader reader(args);
  while (!reader.Done()) {
    const std::string argument = reader.Next();
    if (argument == "--language") {
      options.language = ParseLanguage(reader.Value(argument));
    } else if (argument.rfind("--", 0) == 0) {
      throw UsageError{command + ": unknown option '" + argument + "'"};
    } else {
      options.files.push_back(argument);
    }
  }
  return options;
}

DisasmOptions ParseDisasmArguments(const std::vector<std::string>& args) {
  DisasmOptions options;
  // Needed because 0 is both the default origin and a valid address to ask for.
  bool haveOrigin = false;
  ArgumentReader reader(args);
  while (!reader.Done()) {
    const std::string argument = reader.Next();
    if (argument == "--org") {
      options.origin = ParseHexAddress(argument, reader.Value(argument));
      haveOrigin = true;
    } else if (argument == "--count") {
      // Counts printed instructions, at most 1048576. Once given, it replaces the stop at the
      // file's end in DisassembleFile, and 0 prints nothing.
      options.count = ParseCount(argument, reader.Value(argument), 1 << 20);
    } else if (argument.rfind("--", 0) == 0 || !options.file.empty()) {
      // Reached by an unknown option and also by a second file name.
      throw UsageError{"disasm: unexpected argument '" + argument + "'"};
    } else {
      options.file = argument;
    }
  }
  if (options.file.empty()) throw UsageError{"disasm needs a file"};
  if (!haveOrigin) throw UsageError{"disasm needs --org ADDR"};
  return options;
}

}  // namespace korvane::cli

/*
 * Runs the real command-line program and checks what a user or script gets from it: the exit
 * status, the words on stdout and stderr, and the files left behind. The larger tests are tables
 * whose rows hold the arguments for Run, which waits for the child to end, and the result
 * expected. Status 2 means a refused command line, 1 a file that could not be read or written, 0 a
 * finished job; a signal shows as a negative number. Within a test the order counts, since files
 * stay in the scratch directory from one run to the next.
 */
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "files/snapshot.h"
#include "files/snapshot_state.h"

namespace korvane::test {
namespace {

TEST_F(CliTest, ExitStatusTellsUsageFromFileTrouble) {
  // This file exists so that the disasm rows below can fail only on their arguments: with a
  // missing file, a status of 1 could hide the usage error they look for.
  WriteFile("code.bin", {0x01});
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  // Several rows sit just outside a limit: machine 7 is the gap in the accepted numbers and 12
  // follows the last one, 99 kHz is one below the lowest frequency, and --org is hexadecimal, so
  // 10000 is one past FFFF. The long --frames value does not fit in 64 bits and has to be refused,
  // not wrapped. An output in a folder that does not exist counts as file trouble, not usage.
  const Case cases[] = {
      {{}, 2},
      {{"frobnicate"}, 2},
      {{"run", "--machine", "7"}, 2},
      {{"run", "--machine", "12"}, 2},
      {{"run", "--frequency", "99"}, 2},
      {{"run", "--language", "de"}, 2},
      {{"run", "--cycles"}, 2},
      {{"run", "--cycles", "-5"}, 2},
      {{"run", "--frames", "99999999999999999999999"}, 2},
      {{"run", "--bogus"}, 2},
      {{"disasm", "code.bin"}, 2},
      {{"disasm", "code.bin", "--org", "10000"}, 2},
      {{"listing", "only-one.txt"}, 2},
      {{"run", "--tape", "missing.k7"}, 1},
      {{"run", "--disk0", "missing.fd"}, 1},
      {{"run", "--load-snapshot", "missing.mrx"}, 1},
      {{"run", "--machine", "0", "--type-file", "missing.txt"}, 1},
      {{"disasm", "missing.bin", "--org", "E000"}, 1},
      {{"tape-files", "missing.k7"}, 1},
      {{"listing", "missing.txt", "out.k7"}, 1},
      {{"run", "--machine", "0", "--cycles", "100", "--dump-ram", "no-such-dir/ram.bin"}, 1},
      {{"--help"}, 0},
      {{"run", "--machine", "3", "--frames", "5", "--cycles", "1000", "--type", "10 PRINT\r"}, 0},
  };
  for (const Case& c : cases) {
    // The arguments are joined only to name the row when it fails; the first row has none, so its
    // message is blank.
    std::string joined;
    for (const std::string& arg : c.args) joined += arg + " ";
    EXPECT_EQ(Run(c.args).status, c.status) << joined;
  }
}

// Help that was asked for is a success: it goes to stdout with status 0 and leaves stderr empty.
TEST_F(CliTest, HelpPrintsTheUsage) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"-h"}}) {
    const CliResult run = Run(args);
    EXPECT_EQ(run.status, 0) << args[0];
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the output begins with the usage, not whether it holds it somewhere.
    EXPECT_EQ(run.out.rfind("usage:\n", 0), 0u) << args[0];
    // The space added after the name makes the whole word match: a longer command that merely
    // starts with "run" would not do.
    for (const char* command : {"run", "disasm", "listing", "tape-files", "tape-convert"})
      EXPECT_TRUE(Contains(run.out, std::string("korvane-cli ") + command + " ")) << command;
    EXPECT_EQ(run.err, "");
  }
  // Typed text is taken as it is, even when it looks like an option.
  EXPECT_EQ(Run({"run", "--machine", "0", "--type", "--help", "--frames", "6"}).out, "");
}

// A command's help is its own usage and what each of its options does.
TEST_F(CliTest, CommandHelpDescribesItsOwnOptions) {
  struct Case {
    std::vector<std::string> args;
    // Compared as written, column spacing included, so realigning the help text means changing
    // these strings too.
    std::string own;    // in that command's help
    std::string other;  // another command's, not in it
  };
  // The last column guards against a command printing the full help: each row looks for an option
  // or command that belongs elsewhere.
  const Case cases[] = {
      {{"run", "--help"}, "--audio FILE.wav     the sound of the run", "korvane-cli disasm"},
      {{"disasm", "--help"}, "--org ADDR           the address", "--audio"},
      {{"listing", "--help"}, "korvane-cli listing [--language fr|en] IN.txt OUT.k7", "--org"},
      {{"tape-files", "-h"}, "every block", "korvane-cli run"},
      {{"tape-convert", "--help"}, "recording: decoded when read", "korvane-cli tape-files"},
  };
  for (const Case& c : cases) {
    const CliResult run = Run(c.args);
    EXPECT_EQ(run.status, 0) << c.args[0];
    EXPECT_EQ(run.out.rfind("usage:\n", 0), 0u) << c.args[0];
    EXPECT_TRUE(Contains(run.out, c.own)) << c.args[0] << ":\n" << run.out;
    EXPECT_FALSE(Contains(run.out, c.other)) << c.args[0];
  }
}

// Each bad value gets one message, which names what would be good.
TEST_F(CliTest, BadValuesNameTheirRange) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // These are the messages up to the refused value; the rows add that value in quotes, or the bare
  // machine number for the drives.
  const std::string machine = "korvane-cli: --machine must be 0..6 or 8..11, not ";
  const std::string frequency = "korvane-cli: --frequency must be 100..9999 kHz, not ";
  const std::string volume = "korvane-cli: --volume must be 0..9, not ";
  const std::string drives = "korvane-cli: --disk0 and --disk1 need a configuration with disk drives (8..11), not machine ";
  // None of the tapes, disks and snapshots named here exists yet, so status 2 also shows that the
  // options are checked before a file is opened. One row gives --disk1 ahead of --machine 0: disks
  // can be judged only once the whole command line is read. An empty volume is refused, not taken
  // as 0. The upper limit for --cycles is 2 to the power 40.
  const Case cases[] = {
      {{"run", "--machine", "7"}, machine + "'7'"},
      {{"run", "--machine", "12"}, machine + "'12'"},
      {{"run", "--machine", "100"}, machine + "'100'"},
      {{"run", "--machine", "-1"}, machine + "'-1'"},
      {{"run", "--machine", "x"}, machine + "'x'"},
      {{"run", "--frequency", "99"}, frequency + "'99'"},
      {{"run", "--frequency", "10000"}, frequency + "'10000'"},
      {{"run", "--frequency", "1MHz"}, frequency + "'1MHz'"},
      {{"run", "--volume", "10"}, volume + "'10'"},
      {{"run", "--volume", ""}, volume + "''"},
      {{"run", "--language", "de"}, "korvane-cli: --language must be fr or en, not de"},
      {{"run", "--cycles", "-5"}, "korvane-cli: --cycles must be a whole number 0..1099511627776, not '-5'"},
      {{"run", "--machine", "3", "--disk0", "a.fd"}, drives + "3"},
      {{"run", "--disk1", "a.fd", "--machine", "0"}, drives + "0"},
      {{"run", "--tape", "a.k7", "--run-tape", "b.k7"}, "korvane-cli: one tape only: give --tape or --run-tape once"},
      {{"run", "--run-tape", "a.k7", "--load-snapshot", "a.mrx"},
       "korvane-cli: --run-tape starts the program from a hard reset: it cannot follow --load-snapshot"},
  };
  for (const Case& c : cases) {
    const CliResult run = Run(c.args);
    EXPECT_EQ(run.status, 2) << c.err;
    // Comparing all of stderr, newline included, is what proves that there is one message and no
    // other.
    EXPECT_EQ(run.err, c.err + "\n");
  }

  // A snapshot's machine is known only once it is restored.
  ASSERT_EQ(Run({"run", "--machine", "2", "--frames", "3", "--save-snapshot", "a32.mrx"}).status, 0);
  // The disk must exist by now, so that the refusal can only be about the machine and not about a
  // missing file.
  WriteFile("a.fd", {});
  const CliResult restored = Run({"run", "--load-snapshot", "a32.mrx", "--disk0", "a.fd"});
  EXPECT_EQ(restored.status, 2);
  // The 2 is the machine saved in a32.mrx, as this command line names none.
  EXPECT_EQ(restored.err, drives + "2\n");
}

// Output paths are tried before the run, so nothing runs (the printer file
// stays unmade) when a result could not be kept; a write that fails at the
// end still says why.
TEST_F(CliTest, OutputsThatCannotBeWrittenSayWhy) {
  std::filesystem::create_directory(Path("folder"));
  const std::vector<std::string> run = {"run", "--machine", "0", "--cycles", "2508912", "--type", "P HELLO\r",
                                        "--cycles", "2508912"};
  struct Case {
    std::string option;
    std::string path;
    std::string reason;
  };
  std::vector<Case> cases;
  // Four options with two bad paths each make eight rows: one path lacks its folder, the other is
  // itself a folder.
  for (const char* option : {"--dump-ram", "--screenshot", "--save-snapshot", "--audio"}) {
    cases.push_back({option, "no-dir/out", "cannot write no-dir/out: No such file or directory"});
    cases.push_back({option, "folder", "cannot write folder: Is a directory"});
  }
  for (const Case& c : cases) {
    std::vector<std::string> args = run;
    args.insert(args.end(), {c.option, c.path});
    const CliResult result = Run(args);
    EXPECT_EQ(result.status, 1) << c.option;
    EXPECT_EQ(result.err, "korvane-cli: " + c.reason + "\n") << c.option;
    EXPECT_FALSE(Exists("korvane-printer.txt")) << c.option << ": the run must not start";
  }
  // /dev/full can be opened, but writing to it fails for lack of space. It therefore passes the
  // check made before the run and reaches the failure at the end. Systems without this device skip
  // the part.
  if (std::filesystem::exists("/dev/full")) {
    for (const char* option : {"--dump-ram", "--screenshot", "--save-snapshot", "--audio"}) {
      const CliResult result = Run({"run", "--machine", "0", "--frames", "6", option, "/dev/full"});
      EXPECT_EQ(result.status, 1) << option;
      EXPECT_EQ(result.err, "korvane-cli: cannot write /dev/full: No space left on device\n") << option;
    }
  }
  // A checked output that did not exist is not left behind by the check.
  EXPECT_EQ(Run({"run", "--machine", "0", "--cycles", "10", "--audio", "a.wav", "--dump-ram", "no-dir/x"}).status, 1);
  // The audio path was good and the dump's was not, so a.wav could only come from trying the path.
  EXPECT_FALSE(Exists("a.wav"));
}

// The same undersized image is given twice; only --language differs, and without it the warning is
// in French.
TEST_F(CliTest, RomSizeWarningsFollowTheLanguage) {
  std::filesystem::create_directory(Path("rom"));
  WriteFile("rom/mc10.rom", std::vector<uint8_t>(100, 0x01));
  const CliResult english = Run({"run", "--machine", "0", "--rom-dir", "rom", "--frames", "6", "--language", "en"});
  EXPECT_EQ(english.err, "warning: mc10.rom: not used, it must be 8192 bytes long\n");
  const CliResult french = Run({"run", "--machine", "0", "--rom-dir", "rom", "--frames", "6"});
  EXPECT_EQ(french.err, "warning: mc10.rom : non utilisé, ce fichier doit faire 8192 octets\n");
}

// --home names the program directory: its rom/ and korvane.key are read and
// the printer's output lands there, not in the current directory.
TEST_F(CliTest, HomeIsTheProgramDirectory) {
  // The scratch directory is itself a program directory because of its korvane.ini, so these files
  // go one level down, where only --home leads.
  std::filesystem::create_directories(Path("elsewhere/rom"));
  WriteFile("elsewhere/rom/mc10.rom", std::vector<uint8_t>(100, 0x01));
  WriteFile("elsewhere/korvane.key", std::vector<uint8_t>(10, 0xFF));
  const CliResult r = Run({"run", "--home", "elsewhere", "--language", "en", "--machine", "2", "--cycles", "1497600",
                           "--type", "P HELLO\r", "--cycles", "998400"});  // the monitor's print command
  EXPECT_EQ(r.status, 0) << r.err;
  // The machine run is 2, yet the MC-10's image is reported: the size check is not limited to the
  // image of the machine in use.
  EXPECT_TRUE(Contains(r.err, "warning: mc10.rom: not used")) << r.err;
  EXPECT_TRUE(Contains(r.err, "The key map " + Path("elsewhere/korvane.key") + " is 10 bytes long")) << r.err;
  EXPECT_TRUE(Contains(ReadText("elsewhere/korvane-printer.txt"), "HELLO"));
  EXPECT_FALSE(Exists("korvane-printer.txt"));
}

// A BASIC image of the test's own computes known values; the dump is the
// machine's 48 KB of RAM, byte for byte.
TEST_F(CliTest, DumpRamHoldsWhatTheProgramComputed) {
  // The filler 0x01 is NOP on this processor, so bytes outside the program do nothing if they are
  // run.
  std::vector<uint8_t> image(8192, 0x01);
  // The loop adds B to A while B counts down from 10 to 1: 10 + 9 + ... + 1 = 55, which fits in
  // one byte. BNE's 0xFC is -4, counted from E012, which gives E00E. The last branch jumps to
  // itself, so memory stays as it is until the cycles run out.
  const std::vector<uint8_t> program = {
      0x86, 0x2A,        // E000 LDAA #$2A
      0xB7, 0x43, 0x00,  // E002 STAA $4300
      0xCE, 0x12, 0x34,  // E005 LDX #$1234
      0xFF, 0x43, 0x01,  // E008 STX $4301
      0x4F,              // E00B CLRA
      0xC6, 0x0A,        // E00C LDAB #10
      0x1B,              // E00E ABA
      0x5A,              // E00F DECB
      0x26, 0xFC,        // E010 BNE $E00E
      0xB7, 0x43, 0x03,  // E012 STAA $4303   1 + 2 + ... + 10
      0x20, 0xFE,        // E015 BRA *
  };
  std::copy(program.begin(), program.end(), image.begin());
  // The 8 KB image ends at FFFF, so offset 1FFE is address FFFE, the reset vector. It is stored
  // high byte first and starts the processor at E000.
  image[0x1FFE] = 0xE0;
  image[0x1FFF] = 0x00;
  std::filesystem::create_directory(Path("rom"));
  WriteFile("rom/mc10.rom", image);

  const CliResult run = Run({"run", "--machine", "0", "--rom-dir", "rom", "--cycles", "100000", "--dump-ram",
                             "ram.bin", "--stats"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<uint8_t> ram = ReadFile("ram.bin");
  // 48 x 1,024 = 49,152 bytes, starting at address 0, so an address is also an index into the
  // dump.
  ASSERT_EQ(ram.size(), 49152u);
  EXPECT_EQ(ram[0x4300], 0x2A);
  // STX stores the high byte at the lower address: 12, then 34.
  EXPECT_EQ(ram[0x4301], 0x12);
  EXPECT_EQ(ram[0x4302], 0x34);
  EXPECT_EQ(ram[0x4303], 55);
  EXPECT_EQ(ram[0x5A5A], 0x5A) << "the reset pattern, untouched";
  // Only the leading digits are compared, because the last instruction may end a little past the
  // 100,000 cycles asked for; 100,002 would match as well.
  EXPECT_TRUE(Contains(run.out, "cycles: 1000")) << run.out;
}

TEST_F(CliTest, DisassemblesToTheFilesEnd) {
  // Four bytes make three instructions, NOP, LDAA #$2A and NOP, hence three lines.
  WriteFile("code.bin", {0x01, 0x86, 0x2A, 0x01});
  CliResult run = Run({"disasm", "code.bin", "--org", "0xE000"});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 3) << run.out;
  // With --count the listing goes on past the file's three instructions to the five asked for. The
  // address is also accepted without 0x.
  run = Run({"disasm", "code.bin", "--org", "E000", "--count", "5"});
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 5) << run.out;
}

// Keeps the low 8 bits of each number drawn. The generator is shared by reference and moves on, so
// adding or reordering calls changes the content of the files made later.
std::vector<uint8_t> RandomBytes(std::mt19937& random, size_t size) {
  std::vector<uint8_t> bytes(size);
  for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
  return bytes;
}

// Whatever the files hold, the runner ends with a status of its own (0, or 1
// when it refuses a file) instead of a signal, a hang or a usage error.
TEST_F(CliTest, HostileInputsNeverCrashTheRunner) {
  // The fixed seed gives the same files each time, so a failure can be repeated.
  std::mt19937 random(20240611);
  std::filesystem::create_directory(Path("noise-rom"));
  std::filesystem::create_directory(Path("odd-rom"));
  struct RomFile {
    const char* name;
    size_t size;
  };
  const RomFile roms[] = {{"mc10.rom", 8192},           {"mc10-disk-ext.rom", 8192},
                          {"mc10-disk-basic.rom", 8192}, {"alice.rom", 8192},
                          {"alice4k-disk-ext.rom", 8192}, {"alice4k-disk-basic.rom", 8192},
                          {"alice32.rom", 16384},        {"alice-disk.rom", 16384}};
  for (const RomFile& rom : roms) {
    WriteFile(std::string("noise-rom/") + rom.name, RandomBytes(random, rom.size));  // run as code
    // Half the size plus one gives 4,097 or 8,193 bytes; neither is a size that an image here may
    // have, not even the 8,192 of a smaller ROM.
    WriteFile(std::string("odd-rom/") + rom.name, RandomBytes(random, rom.size / 2 + 1));
  }

  ASSERT_EQ(Run({"run", "--machine", "0", "--frames", "6", "--save-snapshot", "good.mrx"}).status, 0);
  const std::vector<uint8_t> good = ReadFile("good.mrx");
  // The damaged copies below depend on this layout, so the test stops here if the size is not the
  // expected one.
  ASSERT_EQ(good.size(), static_cast<size_t>(kSnapshotFixedSize + SnapshotStateSize()));
  WriteFile("short.mrx", std::vector<uint8_t>(good.begin(), good.begin() + 1000));
  // A single missing byte must be enough for a refusal.
  WriteFile("one-short.mrx", std::vector<uint8_t>(good.begin(), good.end() - 1));
  WriteFile("zeros.mrx", std::vector<uint8_t>(good.size(), 0x00));  // MC-10 at 0 kHz
  WriteFile("ones.mrx", std::vector<uint8_t>(good.size(), 0xFF));   // MachineType -1
  std::vector<uint8_t> longTape = good;
  // This byte has weight 256 in the length: 0x10 x 256 = 4,096. The offset is tied to the
  // snapshot's layout and has to follow it if fields move.
  longTape[65696] = 0x10;  // a tape length (4,096) beyond the end of the file
  WriteFile("long-tape.mrx", longTape);
  WriteFile("noise.bin", RandomBytes(random, 300));  // short enough to type
  WriteFile("noise-short.fd", RandomBytes(random, 300));
  WriteFile("noise.k7", RandomBytes(random, 3000));
  WriteFile("noise.fd", RandomBytes(random, 5000));
  WriteFile("noise.txt", RandomBytes(random, 3000));

  const std::string refused = "warning: Invalid snapshot file: nothing was restored";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;  // a line stderr must hold, if any
  };
  // Rows that look for the refusal text ask for English, as the default is French. Random tapes,
  // disks and text are fair input and must end with 0, while a damaged snapshot is refused with 1.
  // Monitor builds runs that type commands to the emulated machine, so that it really reads the
  // noise.
  std::vector<Case> cases = {
      {{"run", "--language", "en", "--load-snapshot", "short.mrx", "--frames", "5"}, 1, refused},
      {{"run", "--language", "en", "--load-snapshot", "one-short.mrx"}, 1, refused},
      {{"run", "--language", "en", "--load-snapshot", "ones.mrx"}, 1, refused},
      {{"run", "--language", "en", "--load-snapshot", "long-tape.mrx"}, 1, refused},
      {{"run", "--language", "en", "--load-snapshot", "zeros.mrx", "--frames", "20", "--print-screen"}, 1, refused},
      {{"run", "--tape", "no/such/tape.k7"}, 1, "no/such/tape.k7"},
      {{"run", "--tape", "noise-rom"}, 1, "noise-rom"},  // a directory
      {{"tape-files", "noise.k7"}, 0, ""},
      {{"listing", "noise.bin", "noise-out.k7"}, 0, ""},
      {Monitor(0, {"--tape", "noise.k7", "--tape-writable"}, {"L", "B"}), 0, ""},
      {Monitor(2, {"--tape", "noise.txt"}, {"L"}), 0, ""},
      {Monitor(11, {"--disk0", "noise.fd", "--disk1", "noise-short.fd", "--disk-writable"}, {"R 0 00 0 01 4000", "C"}), 0,
       ""},
      {{"run", "--machine", "3", "--cycles", "2496000", "--type-file", "noise.bin", "--cycles", "259584"}, 0, ""},
      {{"disasm", "noise.bin", "--org", "FF00"}, 0, ""},
  };
  // Inputs that never end or are no files at all are refused, not read.
  if (std::filesystem::exists("/dev/zero")) {
    // Reading /dev/zero would never reach an end, so the refusal has to come from the kind of file
    // it is.
    const std::string device = "cannot read /dev/zero: not a regular file (a pipe or a device)";
    const std::vector<Case> devices = {
        {{"run", "--language", "en", "--tape", "/dev/zero"}, 1, device},
        {{"run", "--language", "en", "--disk1", "/dev/zero"}, 1, device},
        {{"run", "--language", "en", "--load-snapshot", "/dev/zero"}, 1, device},
        {{"tape-files", "/dev/zero"}, 1, device},
        {{"listing", "/dev/zero", "out.k7"}, 1, device},
        {{"disasm", "/dev/zero", "--org", "0"}, 1, device},
        {{"run", "--machine", "0", "--type-file", "/dev/zero"}, 1, device},
    };
    cases.insert(cases.end(), devices.begin(), devices.end());
  }
  std::filesystem::create_directory(Path("folder.fd"));
  // No machine is named: the default one accepts disks, so the folder is what gets refused, with
  // status 1 instead of 2.
  cases.push_back({{"run", "--disk0", "folder.fd"}, 1, "folder.fd"});
  WriteFile("huge.k7", {});
  // 16 x 1,048,576 + 1 = 16,777,217 bytes, the smallest size over the limit, reached without
  // building the content in memory.
  std::filesystem::resize_file(Path("huge.k7"), (size_t{16} << 20) + 1);
  cases.push_back({{"run", "--language", "en", "--tape", "huge.k7"}, 1, "huge.k7 is larger than 16 MB: it was not loaded"});
  // Each configuration runs twice: once executing random bytes as its ROM, once with images of the
  // wrong size, which are reported in French and left unused while the run still ends with 0.
  for (int machine : kEveryMachineType) {
    cases.push_back({{"run", "--machine", std::to_string(machine), "--rom-dir", "noise-rom", "--cycles", "4992000",
                      "--print-screen", "--screenshot", "n.bmp"},
                     0, ""});
    cases.push_back({{"run", "--machine", std::to_string(machine), "--rom-dir", "odd-rom", "--cycles", "416000"}, 0,
                     "non utilisé"});
  }
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& arg : c.args) joined += arg + " ";
    const CliResult run = Run(c.args);
    EXPECT_EQ(run.status, c.status) << joined << "\n" << run.err;
    // An empty text is found in any string, so rows with "" accept whatever stderr holds.
    EXPECT_TRUE(Contains(run.err, c.err)) << joined << "\n" << run.err;
  }
}

}  // namespace
}  // namespace korvane::test

// korvane-cli run --run-tape: the program on a tape started with no typing,
// on Korvane's monitor and on a stand-in for the user's BASIC ROM that
// records what it is typed.
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "files/tape_blocks.h"
#include "files/tape_program.h"
#include "support/tape_blocks.h"

namespace korvane::test {
namespace {

// Each prints HELLO on row 14 straight into the screen and returns to the
// monitor. The MC-10's begins with an RTS at its load address, so only a
// start at its execution address (0x4501) prints: codes 0..63 are the
// MC6847's plain characters.
const std::vector<std::string> kMc10Hello = {
    "M 4500 39 86 08 B7 41 C0 86 05 B7 41 C1 86 0C B7 41 C2",
    "M 4510 86 0C B7 41 C3 86 0F B7 41 C4 39",
    "S HELLO 4500 451A 4501",
};
// The Alice 32's writes the characters through the EF9345 (memory row 28
// is screen row 14 under the monitor's origin), one KRF command each.
const std::vector<std::string> kAliceHello = {
    "M 4500 CE 45 2A 86 1C B7 BF 26 7F BF 27 7D BF 20 2B FB",
    "M 4510 A6 00 27 15 B7 BF 21 86 01 B7 BF 22 86 70 B7 BF",
    "M 4520 23 86 01 B7 BF 28 08 20 E2 39 48 45 4C 4C 4F 00",
    "S HELLO 4500 452F 4500",
};

class RunTapeTest : public CliTest {
 protected:
  // The monitor types the program in and saves it with S on a new tape.
  void SaveWithMonitor(int machine, const std::vector<std::string>& commands, const std::string& tape) {
    WriteFile(tape, {});
    const CliResult saved = Run(Monitor(machine, {"--tape", tape, "--tape-writable"}, commands, 10));
    ASSERT_EQ(saved.status, 0) << saved.err;
    ASSERT_FALSE(ReadFile(tape).empty());
  }
  // The recording stand-in as the user's MC-10 ROM in roms/.
  void InstallRecorder() {
    std::filesystem::create_directory(Path("roms"));
    std::filesystem::copy_file(std::string(KORVANE_TEST_ROM_DIR) + "/typing-recorder.rom", Path("roms/mc10.rom"));
  }
  // What the stand-in recorded, up to its 0 byte, from a RAM dump.
  std::string Typed(const std::string& dump) const {
    const std::vector<uint8_t> ram = ReadFile(dump);
    std::string typed;
    for (size_t i = 0x4200; i < ram.size() && ram[i] != 0; ++i) typed += static_cast<char>(ram[i]);
    return typed;
  }
};

TEST_F(RunTapeTest, MachineCodeSavedByTheMonitorRunsOnTheMc10AndTheAlice32) {
  struct Case {
    int machine;
    const std::vector<std::string>& commands;
    const char* started;  // what the firmware shows of the start
  };
  // Korvane BASIC on the MC-10, the monitor on the Alice 32 and its disk
  // configuration.
  for (const Case& c : {Case{0, kMc10Hello, "\nEXEC "}, Case{2, kAliceHello, "\n>G 4500 "},
                        Case{10, kAliceHello, "\n>G 4500 "}}) {
    SCOPED_TRACE(c.machine);
    SaveWithMonitor(c.machine, c.commands, "hello.k7");
    const std::vector<std::string> args = {"run", "--machine", std::to_string(c.machine), "--run-tape", "hello.k7",
                                           "--cycles", "1664000", "--print-screen"};
    CliResult run = Run(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(Contains(run.out, "\nHELLO")) << run.out;
    EXPECT_TRUE(Contains(run.out, c.started)) << run.out;

    // A recording of the same tape starts the same way.
    ASSERT_EQ(Run({"tape-convert", "hello.k7", "hello.wav"}).status, 0);
    run = Run({"run", "--machine", std::to_string(c.machine), "--run-tape", "hello.wav", "--cycles", "1664000",
               "--print-screen"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "\nHELLO")) << run.out;
  }
}

// Korvane BASIC runs the listing (PRINT "HI" first) as the machine would.
TEST_F(RunTapeTest, ABasicListingRunsOnKorvaneBasic) {
  std::filesystem::copy_file(std::string(KORVANE_TEST_DATA) + "/prog.txt", Path("prog.txt"));
  const CliResult run = Run({"run", "--machine", "0", "--run-tape", "prog.txt", "--cycles", "1672608", "--print-screen"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(Contains(run.out, "\nRUN ")) << run.out;
  EXPECT_TRUE(Contains(run.out, "\nHI ")) << run.out;
}

// The monitor (the Alice 32's) cannot run BASIC: it loads and lists the
// program, and one line says which ROM image the program needs and where
// it goes.
TEST_F(RunTapeTest, BasicOnTheMonitorIsListedWithOneLineNamingTheRomImage) {
  std::filesystem::copy_file(std::string(KORVANE_TEST_DATA) + "/prog.txt", Path("prog.txt"));
  const CliResult run =
      Run({"run", "--machine", "2", "--run-tape", "prog.txt", "--language", "en", "--cycles", "259584", "--print-screen"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "warning: PROG TX is a BASIC program: Korvane's monitor has loaded and listed it; to run it, "
                     "copy the machine's BASIC ROM image to " +
                         Directory() + "rom/alice32.rom\n");
  EXPECT_TRUE(Contains(run.out, "\n10 PRINT \"HI\" ")) << run.out;
  EXPECT_TRUE(Contains(run.out, "\n100 DATA 1,2,THEN ")) << run.out;
  EXPECT_FALSE(Contains(run.out, "?NO TAPE")) << "the listing outlived the hard reset";
}

// The machine's own BASIC gets CLOAD and RUN, or CLOADM and EXEC, each
// once the ROM asks for a key again after its work (the stand-in reads the
// tape, then stays busy for half a second before it marks '*').
TEST_F(RunTapeTest, TheUsersRomIsTypedTheCommandsOfTheProgramKind) {
  SaveWithMonitor(0, kMc10Hello, "hello.k7");
  std::filesystem::copy_file(std::string(KORVANE_TEST_DATA) + "/prog.txt", Path("prog.txt"));
  InstallRecorder();
  struct Case {
    const char* tape;
    const char* typed;
  };
  for (const Case& c : {Case{"prog.txt", "CLOAD\r*RUN\r*"}, Case{"hello.k7", "CLOADM\r*EXEC\r*"}}) {
    SCOPED_TRACE(c.tape);
    const CliResult run = Run({"run", "--machine", "0", "--rom-dir", "roms", "--run-tape", c.tape, "--cycles", "836304",
                               "--dump-ram", "ram.bin"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Typed("ram.bin"), c.typed);
  }
}

// A fresh program folder has no ROM image and the default Alice 90 only
// its monitor: a BASIC tape runs on the machine that has BASIC, unless
// --machine chose the machine.
TEST_F(RunTapeTest, ABasicTapeRunsOnAMachineWithBasicUnlessTheMachineIsGiven) {
  std::filesystem::copy_file(std::string(KORVANE_TEST_DATA) + "/prog.txt", Path("PROG.TXT"));
  CliResult run = Run({"run", "--run-tape", "PROG.TXT", "--cycles", "298680", "--print-screen"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(Contains(run.out, "\nHI ")) << run.out;
  run = Run({"run", "--machine", "11", "--run-tape", "PROG.TXT", "--frames", "5", "--print-screen"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "\n10 PRINT \"HI\" ")) << "listed by the monitor: " << run.out;
}

// Tape files given together are one tape in their order: the second
// program is there for the first one's CLOAD.
TEST_F(RunTapeTest, SeveralTapeFilesAreOneTapeInTheOrderGiven) {
  WriteText("one.txt", "10 PRINT \"ONE\"\n");
  WriteText("two.txt", "10 PRINT \"TWO\"\n");
  const CliResult run = Run({"run", "--run-tape", "one.txt", "two.txt", "--cycles", "298680", "--type", "CLOAD\rRUN\r",
                             "--cycles", "1493400", "--print-screen"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "\nONE ")) << run.out;
  EXPECT_TRUE(Contains(run.out, "\nTWO ")) << run.out;
}

// A load the machine refuses stops the start there: nothing runs what was
// not loaded, one line names the tape and the machine's answer, and the
// run fails. A name block with no data after it, on Korvane BASIC and on
// the monitor.
TEST_F(RunTapeTest, AFailedLoadStopsTheStartAndFailsTheRun) {
  std::vector<uint8_t> name = {'E', 'M', 'P', 'T', 'Y', ' ', ' ', ' ', kTapeFileMachineCode, 0, 0, 0x45, 0, 0x45, 0};
  WriteFile("nodata.c10", BlockWithLeader(kTapeNameBlock, name, 128));
  struct Case {
    const char* machine;
    const char* answer;
    const char* notTyped;
  };
  for (const Case& c : {Case{"0", "?IO ERROR", "EXEC"}, Case{"2", "?NO TAPE", "G 4500"}}) {
    SCOPED_TRACE(c.machine);
    const CliResult run = Run({"run", "--machine", c.machine, "--run-tape", "nodata.c10", "--language", "en",
                               "--frames", "5", "--print-screen"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, std::string("warning: nodata.c10 could not be loaded (the computer answered ") +
                                      c.answer + "): the program is not run\n"))
        << run.err;
    EXPECT_FALSE(Contains(run.out, c.notTyped)) << run.out;
  }
}

// The monitor's area is small: a BASIC program too big for it is not
// "loaded and listed", and the message says what to do.
TEST_F(RunTapeTest, ABasicProgramTooBigForTheMonitorSaysSo) {
  std::string listing;
  for (int line = 1; line <= 400; ++line) listing += std::to_string(line * 10) + " PRINT \"A LINE OF THE PROGRAM\"\n";
  WriteText("big.txt", listing);
  const CliResult run =
      Run({"run", "--machine", "2", "--run-tape", "big.txt", "--language", "en", "--frames", "5"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.err, "big.txt is a BASIC program too big for the monitor's area: it was not loaded"))
      << run.err;
  EXPECT_FALSE(Contains(run.err, "listed")) << run.err;
}

TEST_F(RunTapeTest, ATapeWithoutAProgramIsRefusedWithItsReason) {
  WriteFile("empty.k7", {});
  std::filesystem::copy_file(std::string(KORVANE_TEST_DATA) + "/prog.txt", Path("prog.txt"));
  struct Case {
    const char* tape;
    std::string err;
  };
  const Case cases[] = {
      {"empty.k7", "warning: empty.k7 holds no program to run (no readable name block): the tape is inserted but "
                   "not run\n"},
      {"missing.k7", "korvane-cli: cannot read missing.k7: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tape);
    const CliResult run = Run({"run", "--machine", "0", "--run-tape", c.tape, "--language", "en", "--frames", "6"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
  }
}

}  // namespace
}  // namespace korvane::test

// Snapshots and media through the runner: what a run leaves in its files,
// driven by the built-in monitor's own tape and disk commands.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "core/host_file.h"
#include "files/snapshot.h"
#include "files/snapshot_state.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

const size_t kSnapshotWithoutTape = kSnapshotFixedSize + SnapshotStateSize();
constexpr size_t kDiskImageSize = 737280;

std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t offset, size_t count) {
  if (offset + count > bytes.size()) return {};
  return {bytes.begin() + static_cast<long>(offset), bytes.begin() + static_cast<long>(offset + count)};
}

// The snapshot brings its own configuration back, whatever the runner's
// default (11): the restore must set the configuration before the memory.
TEST_F(CliTest, SnapshotResumesTheSameMachine) {
  struct Case {
    int savedOn;
  };
  for (const Case c : {Case{0}, Case{4}, Case{11}}) {
    SCOPED_TRACE(c.savedOn);
    const CliResult saved =
        Run(Monitor(c.savedOn, {"--save-snapshot", "m.mrx", "--dump-ram", "saved.bin", "--print-screen"},
                    {"M 4100 12 34"}));
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(ReadFile("m.mrx").size(), kSnapshotWithoutTape);

    const CliResult restored = Run({"run", "--load-snapshot", "m.mrx", "--dump-ram", "restored.bin", "--print-screen"});
    ASSERT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(ReadFile("restored.bin"), ReadFile("saved.bin"));
    EXPECT_EQ(restored.out, saved.out);
    EXPECT_TRUE(Contains(restored.out, ">M 4100 12 34")) << restored.out;

    // The monitor goes on from where it was: the next command lands next to
    // the bytes the first one stored.
    const CliResult resumed = Run({"run", "--load-snapshot", "m.mrx", "--type", "M 4102 56\r", "--cycles", "4160000",
                                   "--dump-ram", "resumed.bin"});
    ASSERT_EQ(resumed.status, 0) << resumed.err;
    EXPECT_EQ(Slice(ReadFile("resumed.bin"), 0x4100, 3), (std::vector<uint8_t>{0x12, 0x34, 0x56}));
  }
}

// The language is the user's: a snapshot saved in French leaves the run's
// --language as it was, and the snapshot the run saves carries that one.
TEST_F(CliTest, ASnapshotKeepsTheLanguageGiven) {
  ASSERT_EQ(Run({"run", "--language", "fr", "--frames", "1", "--save-snapshot", "fr.mrx"}).status, 0);
  ASSERT_EQ(ReadFile("fr.mrx")[5], 0);
  const CliResult run = Run({"run", "--language", "en", "--load-snapshot", "fr.mrx", "--save-snapshot", "en.mrx"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile("en.mrx")[5], 1);
}

// A snapshot taken with a writable disk and a tape: what the command line
// says about media after --load-snapshot is what the run uses, and the
// snapshot's own disk file is never written when the command line does not
// name it.
TEST_F(CliTest, CommandLineMediaWinOverTheSnapshot) {
  WriteFile("saved.k7", {});
  WriteFile("saved.fd", {});
  const CliResult saved = Run(Monitor(8, {"--tape", "saved.k7", "--tape-writable", "--disk0", "saved.fd",
                                          "--disk-writable", "--save-snapshot", "s.mrx"},
                                      {"M 4300 DE AD", "S SAVED 4300 4301"}, 200));
  ASSERT_EQ(saved.status, 0) << saved.err;
  const std::vector<uint8_t> savedDisk = ReadFile("saved.fd");
  WriteText("other.txt", "10 END\n");
  ASSERT_EQ(Run({"listing", "other.txt", "other.k7"}).status, 0);

  struct Case {
    std::vector<std::string> options;
    std::string command;
    std::string shown;  // a screen line the command must print
  };
  const Case cases[] = {
      {{"--tape", "other.k7"}, "L", "FOUND OTHER"},
      {{}, "L", "?NO TAPE"},  // the snapshot's tape, still at the end of what was saved
      {{}, "X 0 00 0 01 4300", "?WRITE PROTECTED"},  // the runner's protection, not the snapshot's
      {{"--disk-writable"}, "X 0 00 0 01 4300", "OK"},  // written in memory only
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"run", "--load-snapshot", "s.mrx", "--type", c.command + "\r", "--cycles", "8320000",
                                  "--print-screen"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliResult run = Run(args);
    ASSERT_EQ(run.status, 0) << c.command << "\n" << run.err;
    const std::string screen = run.out.substr(run.out.find(">" + c.command));
    EXPECT_TRUE(Contains(screen, c.shown)) << c.command << "\n" << run.out;
    EXPECT_EQ(ReadFile("saved.fd"), savedDisk) << c.command;
  }

  const CliResult other = Run({"run", "--load-snapshot", "s.mrx", "--disk0", "other.fd", "--disk-writable", "--type",
                               "X 0 00 0 01 4300\r", "--cycles", "8320000"});
  WriteFile("other.fd", {});
  EXPECT_EQ(Run({"run", "--load-snapshot", "s.mrx", "--disk0", "other.fd", "--disk-writable", "--type",
                 "X 0 00 0 01 4300\r", "--cycles", "8320000"}).status, 0);
  EXPECT_EQ(Slice(ReadFile("other.fd"), 0, 2), (std::vector<uint8_t>{0xDE, 0xAD})) << "the named disk is written";
  EXPECT_EQ(ReadFile("saved.fd"), savedDisk);
  EXPECT_EQ(other.status, 1) << "a named disk that does not exist";

  for (const std::vector<std::string>& refused :
       {std::vector<std::string>{"run", "--load-snapshot", "s.mrx", "--machine", "8"},
        std::vector<std::string>{"run", "--frequency", "1000", "--load-snapshot", "s.mrx"}}) {
    const CliResult run = Run(refused);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(Contains(run.err, "--load-snapshot restores the machine and its frequency")) << run.err;
  }
}

// The monitor saves four bytes to a writable tape, then a second run loads
// them back from it: the first run grows the file, the second only reads it
// and must leave the file alone; a protected tape refuses the save. Every
// kind of tape file does it alike, a recording as sound: the monitor's L
// loads the program from the WAV the first run wrote.
TEST_F(CliTest, TapeIsWrittenBackOnlyWhenTheMachineWroteIt) {
  for (const std::string name : {"t.k7", "t.c10", "T.CAS", "t.wav"}) {
    SCOPED_TRACE(name);
    const bool recording = name == "t.wav";
    WriteFile(name, {});
    const CliResult save =
        Run(Monitor(0, {"--tape", name, "--tape-writable", "--print-screen", "--save-snapshot", "t.mrx"},
                    {"M 4300 DE AD BE EF", "S DATA 4300 4303"}, 200));
    ASSERT_EQ(save.status, 0) << save.err;
    const std::vector<uint8_t> tape = ReadFile(name);
    ASSERT_GT(tape.size(), 50u) << save.out;
    EXPECT_EQ(std::string(tape.begin(), tape.begin() + 4) == "RIFF", recording);
    // The snapshot carries the tape's bytes, not its sound.
    if (!recording) {
      EXPECT_EQ(ReadFile("t.mrx").size(), kSnapshotWithoutTape + tape.size());
    }
    const CliResult list = Run({"tape-files", "--language", "en", name});
    EXPECT_EQ(list.out.substr(0, list.out.find("\n\n") + 1),
              "pos. : name\ttype ascii gap execution load\n0000 : DATA    \t02 00 00 4300 4300\n");
    // Only a recording has places in seconds.
    EXPECT_EQ(Contains(list.out, "\t-\t"), !recording) << list.out;

    BackdateFile(Path(name));
    const auto stamp = fs::last_write_time(Path(name));
    const CliResult load = Run(Monitor(0, {"--tape", name, "--tape-writable", "--dump-ram", "ram.bin"}, {"L"}, 200));
    ASSERT_EQ(load.status, 0) << load.err;
    EXPECT_EQ(load.err, "");
    EXPECT_EQ(Slice(ReadFile("ram.bin"), 0x4300, 4), (std::vector<uint8_t>{0xDE, 0xAD, 0xBE, 0xEF}));
    EXPECT_EQ(ReadFile(name), tape);
    EXPECT_EQ(fs::last_write_time(Path(name)), stamp) << "a tape only read is not rewritten";

    const CliResult refused = Run(Monitor(0, {"--tape", name, "--language", "en"}, {"S MORE 4300 4303"}, 200));
    EXPECT_EQ(refused.status, 0);
    EXPECT_TRUE(Contains(refused.err, "warning: The K7 file is write-protected\n")) << refused.err;
    EXPECT_EQ(ReadFile(name), tape);
    EXPECT_EQ(fs::last_write_time(Path(name)), stamp);
  }
}

// Both drives start with the same 3-byte file; only a drive the machine
// wrote to is written back, and then whole.
TEST_F(CliTest, DiskIsWrittenBackWholeOnlyWhenChanged) {
  const std::vector<uint8_t> stub = {'a', 'b', 'c'};
  const std::vector<uint8_t> marker = {0xDE, 0xAD, 0xBE, 0xEF};
  struct Case {
    int machine;
    bool writable;
    const char* command;
    int changedDrive;  // -1: neither
    size_t offset;     // of the sector written
  };
  const Case cases[] = {
      {8, true, "X 0 00 0 01 4300", 0, 0},
      {11, true, "X 1 01 1 02 4300", 1, (1 * 18 + 9 + 1) * 512},
      {11, true, "R 0 00 0 01 4300", -1, 0},
      {8, false, "X 0 00 0 01 4300", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.machine) + " " + c.command);
    std::vector<std::string> options = {"--disk0", "d0.fd", "--disk1", "d1.fd", "--print-screen"};
    if (c.writable) options.push_back("--disk-writable");
    const std::string disks[] = {"d0.fd", "d1.fd"};
    fs::file_time_type stamps[2];
    for (int drive = 0; drive < 2; ++drive) {
      WriteFile(disks[drive], stub);
      BackdateFile(Path(disks[drive]));
      stamps[drive] = fs::last_write_time(Path(disks[drive]));
    }

    const CliResult run = Run(Monitor(c.machine, options, {"M 4300 DE AD BE EF", c.command}));
    ASSERT_EQ(run.status, 0) << run.err;
    for (int drive = 0; drive < 2; ++drive) {
      const std::string& disk = disks[drive];
      const std::vector<uint8_t> image = ReadFile(disk);
      if (drive != c.changedDrive) {
        EXPECT_EQ(image, stub) << disk << "\n" << run.out;
        EXPECT_EQ(fs::last_write_time(Path(disk)), stamps[drive]) << disk;
        continue;
      }
      ASSERT_EQ(image.size(), kDiskImageSize) << disk << "\n" << run.out;
      EXPECT_EQ(Slice(image, c.offset, 4), marker) << disk;
      if (c.offset > 0) {
        EXPECT_EQ(Slice(image, 0, 3), stub) << "the file's own bytes stay before the sector";
      }
    }
  }
}

// A desktop Korvane holds the disk (this test's lock stands for it): the
// run loads it write-protected, says so, and leaves the file alone.
TEST_F(CliTest, ADiskAnotherKorvaneHoldsIsNotWritten) {
  const std::vector<uint8_t> stub = {'a', 'b', 'c'};
  WriteFile("d0.fd", stub);
  HostFileLock desktop;
  ASSERT_EQ(desktop.Take(Path("d0.fd")), LockOutcome::kHeld);
  const CliResult run = Run(Monitor(8, {"--disk0", "d0.fd", "--disk-writable", "--language", "en"},
                                    {"M 4300 DE AD BE EF", "X 0 00 0 01 4300"}));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("d0.fd is in use by another Korvane: it is loaded write-protected"), std::string::npos)
      << run.err;
  EXPECT_EQ(ReadFile("d0.fd"), stub);
  desktop.Release();
  const CliResult free = Run(Monitor(8, {"--disk0", "d0.fd", "--disk-writable"}, {"M 4300 DE AD BE EF", "X 0 00 0 01 4300"}));
  EXPECT_EQ(free.status, 0) << free.err;
  EXPECT_EQ(ReadFile("d0.fd").size(), kDiskImageSize);
}

}  // namespace
}  // namespace korvane::test

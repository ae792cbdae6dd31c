// What the front ends share: the configuration that runs a tape, tape
// files given together, and the status line.
#include "core/front_end.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/machine.h"
#include "core/warnings.h"
#include "support/recording_host.h"
#include "support/scratch_machine.h"
#include "support/tape_blocks.h"
#include "support/temp_directory.h"

namespace korvane::test {
namespace {

// A name block, `bytes` of data in full blocks, and the end-of-file block.
std::vector<uint8_t> ProgramTape(const std::string& name, uint8_t fileType, int bytes) {
  std::vector<uint8_t> nameData(name.begin(), name.end());
  nameData.resize(8, ' ');
  nameData.insert(nameData.end(), {fileType, 0, 0, 0x45, 0x00, 0x45, 0x00});
  std::vector<uint8_t> tape = BlockWithLeader(kTapeNameBlock, nameData, 128);
  for (int left = bytes; left > 0; left -= 255)
    PutLeaderAndBlock(tape, kTapeDataBlock, std::vector<uint8_t>(static_cast<size_t>(std::min(left, 255)), 0x80));
  PutLeaderAndBlock(tape, kTapeEndOfFileBlock, {});
  return tape;
}

class FrontEndTest : public ::testing::Test, protected TempDirectory {
 protected:
  FrontEndTest() : TempDirectory("korvane-front-end") {
    SetHost(m, &host);
    KeepFilesIn(m, Directory(), "no-rom/");  // a fresh program folder: no ROM image
  }
  Machine m;
  RecordingHost host;
};

// A BASIC program runs on the machine in use when it has BASIC and room;
// otherwise on the tape's family (the Alice for a .k7, the MC-10 for the
// rest) with the least RAM that holds it. Machine code needs no BASIC.
TEST_F(FrontEndTest, TheMachineThatRunsATapeHasBasicAndRoomForIt) {
  struct Case {
    int current;
    const char* tape;
    uint8_t fileType;
    int bytes;
    std::optional<int> chosen;
  } cases[] = {
      {11, "prog.c10", kTapeFileBasic, 1000, 0},       // the default Alice 90 has only the monitor
      {11, "PROG.CAS", kTapeFileBasic, 1000, 0},
      {11, "prog.k7", kTapeFileBasic, 1000, 1},        // the Alice 4K
      {2, "big.c10", kTapeFileBasic, 5000, 4},         // past the 4K machine: +16K
      {3, "huge.k7", kTapeFileBasic, 25000, 9},        // past +16K: +32K with its disks
      {0, "prog.c10", kTapeFileBasic, 1000, std::nullopt},  // already runs it
      {1, "prog.c10", kTapeFileBasic, 1000, std::nullopt},  // the Alice 4K runs MC-10 tapes too
      {0, "big.c10", kTapeFileBasic, 5000, 4},         // has BASIC, not the room
      {11, "code.c10", kTapeFileMachineCode, 1000, std::nullopt},  // the monitor runs machine code
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tape) + " on " + std::to_string(c.current));
    SetMachineType(m, c.current);
    WriteFile(c.tape, ProgramTape("PROG", c.fileType, c.bytes));
    ASSERT_TRUE(LoadTapeFile(m, Path(c.tape)));
    const TapeProgram program = FindTapeProgram(m.tape.image.data(), m.tape.length);
    EXPECT_EQ(MachineToRun(m, program, c.tape), c.chosen);
  }
}

// The run switches, and the status line says why until another medium.
TEST_F(FrontEndTest, RunningATapeOnAMachineWithoutBasicSwitchesAndSaysSo) {
  SetLanguage(m, kEnglish);
  SelectMachine(m, 11);
  WriteFile("game.c10", ProgramTape("GAME", kTapeFileBasic, 600));
  ASSERT_TRUE(LoadTapeFile(m, Path("game.c10")));
  EXPECT_EQ(RunTapeProgram(m).kind, TapeProgramKind::kBasic);
  EXPECT_EQ(m.settings.machineType, 0);
  EXPECT_EQ(m.settings.frequencyKhz, kMachineTable[0].frequencyKhz);
  EXPECT_EQ(StatusLine(m).tape, "game.c10 needs BASIC: Korvane switched to MC10 to run it");
  ViewSettings view;
  OpenFiles(m, {Path("game.c10")}, view);  // another medium: the note goes
  EXPECT_EQ(StatusLine(m).tape, "(R) game.c10");
}

// Tape files given together are one tape, in the order given, and stay
// one through a hard reset; the first file is not written with the others.
TEST_F(FrontEndTest, TapeFilesGivenTogetherAreOneTapeInTheirOrder) {
  const std::vector<uint8_t> game = ProgramTape("GAME", kTapeFileBasic, 300);
  const std::vector<uint8_t> data = ProgramTape("DATA", kTapeFileData, 100);
  WriteFile("GAME.C10", game);
  WriteFile("DATA.C10", data);
  ViewSettings view;
  const std::vector<OpenedFile> opened = OpenFiles(m, {Path("GAME.C10"), Path("DATA.C10")}, view);
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_TRUE(opened[0].opened && opened[1].opened);
  EXPECT_EQ(std::vector<uint8_t>(m.tape.image.begin(), m.tape.image.begin() + m.tape.length), Joined({game, data}));
  EXPECT_EQ(FindTapeProgram(m.tape.image.data(), m.tape.length, static_cast<int>(game.size())).name, "DATA");
  EXPECT_TRUE(m.tape.writeProtect);

  HardReset(m);
  EXPECT_EQ(m.tape.length, static_cast<int>(game.size() + data.size()));
  FlushTape(m);
  EXPECT_EQ(ReadFile("GAME.C10"), game);
}

// One table opens every kind of file; each refusal names its own file.
TEST_F(FrontEndTest, FilesOpenByTheirExtensionAndRefusalsNameTheirFile) {
  SetLanguage(m, kEnglish);
  SelectMachine(m, 0);  // no drives
  WriteFile("work.FD", std::vector<uint8_t>(737280, 0));
  WriteText("notes.doc", "x");
  ViewSettings view;
  const std::vector<OpenedFile> opened = OpenFiles(m, {Path("work.FD"), Path("notes.doc")}, view);
  EXPECT_EQ(opened[0].kind, FileExtensionKind::kDisk);
  EXPECT_FALSE(opened[0].opened);
  EXPECT_EQ(opened[1].kind, FileExtensionKind::kUnknown);
  EXPECT_EQ(host.warnings, (std::vector<int>{kMessageNoDiskDrive, kMessageUnknownFileKind}));
}

// Each warning carries what it names: two short disks opened together
// give two warnings of one row, each with its own file and size.
TEST_F(FrontEndTest, TwoShortDisksGiveTwoWarningsEachNamingItsOwn) {
  SelectMachine(m, 11);
  WriteFile("a.fd", std::vector<uint8_t>(512, 0));
  WriteFile("b.fd", std::vector<uint8_t>(1024, 0));
  ViewSettings view;
  OpenFiles(m, {Path("a.fd"), Path("b.fd")}, view);
  ASSERT_EQ(host.posted.size(), 2u);
  EXPECT_EQ(host.posted[0].row, host.posted[1].row);
  EXPECT_EQ(host.posted[0].name, Path("a.fd"));
  EXPECT_EQ(host.posted[0].number, 512);
  EXPECT_EQ(host.posted[1].name, Path("b.fd"));
  EXPECT_EQ(host.posted[1].number, 1024);
  EXPECT_NE(WarningMessage(host.posted[0], kEnglish), WarningMessage(host.posted[1], kEnglish));
}

}  // namespace
}  // namespace korvane::test

// Starting the program on a tape: which file of a tape runs, what the start
// leaves alone, and the bounded wait for a machine that never comes back to
// its prompt.
#include <algorithm>
#include <string>
#include <vector>

#include "core/messages.h"
#include "devices/program_start.h"
#include "firmware/firmware_fixture.h"
#include "support/tape_blocks.h"

namespace korvane::test {
namespace {

class ProgramStartTest : public FirmwareTest {
 protected:
  // Runs the machine as the front ends do while a start goes on, one audio
  // sample period at a time; false when it still goes on after `limit`.
  bool Drive(uint64_t limit = 200'000'000) {
    const int step = CyclesPerSample(*m);
    for (uint64_t ran = 0; ProgramStarting(m->programStart); ran += static_cast<uint64_t>(step)) {
      if (ran > limit) return false;
      RunCycles(*m, step);
      AdvanceProgramStart(*m, static_cast<uint64_t>(step));
    }
    return true;
  }
  void InsertTape(const std::string& name) {
    ASSERT_TRUE(LoadTapeFile(*m, Path(name)));
  }
  bool Shown(const std::string& line) {
    const std::vector<std::string> lines = ScreenLines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

// The tape unit's file list starts the file the user picks: the start winds
// the tape to it, past the others (on the Alice 32's monitor, whose L names
// the file it finds).
TEST_F(ProgramStartTest, TheChosenFileOfATapeRuns) {
  Boot(2);
  InsertBlankTape("two.k7");
  Poke(0x4500, 0x39);  // RTS
  ASSERT_EQ(Command("S FIRST 4500 4500"), (std::vector<std::string>{"OK"}));
  const int second = m->tape.length;
  ASSERT_EQ(Command("S SECOND 4500 4500"), (std::vector<std::string>{"OK"}));
  FlushTape(*m);

  const TapeProgram program = StartTapeProgram(*m, second);
  EXPECT_EQ(program.name, "SECOND");
  ASSERT_TRUE(Drive());
  EXPECT_EQ(m->programStart.outcome, StartOutcome::kRunning);
  ASSERT_TRUE(RunUntilPrompt());
  EXPECT_TRUE(Shown("FOUND SECOND"));
  EXPECT_FALSE(Shown("FOUND FIRST"));
  EXPECT_TRUE(Shown(">G 4500"));
  EXPECT_TRUE(host.warnings.empty());
  EXPECT_FALSE(m->scheduler.watchKeyRequests) << "the key-request trap stays only while starting";
}

// Without a program nothing is reset or typed: the tape is only inserted.
TEST_F(ProgramStartTest, ATapeWithoutAProgramLeavesTheMachineAlone) {
  Boot(0);
  std::vector<uint8_t> data;
  PutLeaderAndBlock(data, 0x00, {'N', 'U', 'M', 'B', 'E', 'R', 'S', ' ', 4, 0, 0, 0, 0, 0, 0});
  WriteFile("data.k7", data);
  InsertTape("data.k7");
  Poke(0x4400, 0xAB);

  EXPECT_EQ(StartTapeProgram(*m).why, NoProgramReason::kNotAProgram);
  EXPECT_FALSE(ProgramStarting(m->programStart));
  EXPECT_EQ(Peek(0x4400), 0xAB);
  EXPECT_EQ(host.warnings, (std::vector<int>{kMessageTapeFileNotProgram}));
  EXPECT_EQ(host.Said(kMessageTapeFileNotProgram, kEnglish),
            "data.k7 holds a file of type 4, not a program: the tape is inserted but not run");
}

// A ROM that never asks for a key after CLOAD: the start gives up within
// its bound, names the command, and the machine is left running as it is.
TEST_F(ProgramStartTest, AMachineThatNeverComesBackGivesUpInBoundedTime) {
  std::filesystem::create_directory(Path("rom"));
  std::filesystem::copy_file(std::string(KORVANE_TEST_ROM_DIR) + "/typing-recorder-hang.rom", Path("rom/mc10.rom"));
  m = std::make_unique<Machine>();
  m->host = &host;
  KeepFilesIn(*m, Path(""));
  m->settings.machineType = 0;
  m->settings.frequencyKhz = 890;
  HardReset(*m);
  std::filesystem::copy_file(std::string(KORVANE_TEST_DATA) + "/prog.txt", Path("prog.txt"));
  InsertTape("prog.txt");

  ASSERT_EQ(StartTapeProgram(*m).kind, TapeProgramKind::kBasic);
  EXPECT_EQ(m->programStart.firmware, PromptFirmware::kRomBasic);
  const uint64_t bound = uint64_t{890} * 1000 * kStepLimitSeconds * 2 +
                         static_cast<uint64_t>(m->tape.length) * kLoadCyclesPerTapeByte;
  ASSERT_TRUE(Drive(bound));
  EXPECT_EQ(m->programStart.outcome, StartOutcome::kGaveUp);
  EXPECT_EQ(host.warnings, (std::vector<int>{kMessageStartGaveUp}));
  EXPECT_EQ(host.Said(kMessageStartGaveUp, kEnglish),
            "The program on prog.txt did not start: the computer did not come back to its prompt after CLOAD");
  std::string typed;
  for (uint16_t a = 0x4200; Peek(a) != 0; ++a) typed += static_cast<char>(Peek(a));
  EXPECT_EQ(typed, "CLOAD\r");
}

TEST_F(ProgramStartTest, AHardResetEndsTheStart) {
  Boot(0);
  std::filesystem::copy_file(std::string(KORVANE_TEST_DATA) + "/prog.txt", Path("prog.txt"));
  InsertTape("prog.txt");
  ASSERT_EQ(StartTapeProgram(*m).kind, TapeProgramKind::kBasic);
  RunCycles(*m, 1000);
  AdvanceProgramStart(*m, 1000);
  HardReset(*m);
  EXPECT_FALSE(ProgramStarting(m->programStart));
  EXPECT_EQ(m->programStart.outcome, StartOutcome::kCancelled);
  EXPECT_FALSE(m->scheduler.watchKeyRequests);
}

}  // namespace
}  // namespace korvane::test

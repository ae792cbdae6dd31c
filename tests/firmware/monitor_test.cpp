// The monitor's banner on every configuration, its line input and the
// commands that need no medium.
#include <algorithm>
#include <string>
#include <vector>

#include "firmware/firmware_fixture.h"

namespace korvane::test {
namespace {

using Text = std::vector<std::string>;

struct BannerCase {
  int type;
  bool optionalRam;
  const char* machineLine;
};

// RAM counts every kilobyte from 0x1000 up: 0x3000..0x4FFF on every
// machine, then the extensions.
const BannerCase kBanners[] = {
    {0, false, "MC-10 8K RAM"},
    {0, true, "MC-10 16K RAM"},
    {1, false, "ALICE 4K 8K RAM"},
    {2, false, "ALICE 32 8K RAM"},
    {3, false, "ALICE 90 32K RAM"},
    {4, false, "MC-10 24K RAM"},
    {5, false, "ALICE 4K 24K RAM"},
    {6, false, "ALICE 32 24K RAM"},
    {8, false, "MC-10 40K RAM 2 DRIVES"},
    {9, false, "ALICE 4K 40K RAM 2 DRIVES"},
    // With disks both have RAM up to 0xBEFF: nothing tells them apart.
    {10, false, "ALICE 32/90 40K RAM 2 DRIVES"},
    {11, false, "ALICE 32/90 40K RAM 2 DRIVES"},
};

// Ten million cycles at the prompt, with the timer ticking and the
// cursor's blinking, meet no undefined opcode.
TEST_F(FirmwareTest, EveryConfigurationShowsTheBannerAndWaitsAtThePrompt) {
  for (const BannerCase& c : kBanners) {
    SCOPED_TRACE("machine type " + std::to_string(c.type));
    Boot(c.type, c.optionalRam);
    RunCycles(*m, 10'000'000);
    EXPECT_EQ(m->lastIllegal.address, 0);
    EXPECT_EQ(m->lastIllegal.opcode, 0);
    Text lines = ScreenLines();
    // The EF9345 screens start with the (blank) service row.
    const size_t first = m->memory.ef9345Video ? 1 : 0;
    ASSERT_GE(lines.size(), first + 3);
    EXPECT_EQ(lines[first], "KORVANE MONITOR 1.0");
    EXPECT_EQ(lines[first + 1], c.machineLine);
    EXPECT_EQ(lines[first + 2], ">");
  }
}

TEST_F(FirmwareTest, StoredBytesDumpBackOnBothScreens) {
  for (int type : {0, 11}) {
    SCOPED_TRACE("machine type " + std::to_string(type));
    Boot(type);
    EXPECT_EQ(Command("M 4500 12 34 AB"), (Text{"OK"}));
    Text dump = Command("D 44FE");
    ASSERT_EQ(dump.size(), 9u);
    EXPECT_EQ(dump[0], "44FE FE FF 12 34 AB 03 04 05");
    EXPECT_EQ(dump[7], "4536 36 37 38 39 3A 3B 3C 3D");
    EXPECT_EQ(dump[8], "OK");
  }
}

TEST_F(FirmwareTest, BadCommandLinesSayWhatIsWrong) {
  Boot(0);
  const struct {
    const char* line;
    const char* answer;
  } kCases[] = {
      {"Q", "?UNKNOWN COMMAND"},
      {"DD 4000", "?UNKNOWN COMMAND"},
      {"D", "?SYNTAX"},
      {"D 4G00", "?SYNTAX"},
      {"M 4500 123", "?SYNTAX"},
      {"M 4500 12 ZZ", "?SYNTAX"},
      {"S NAME 4600 4500", "?SYNTAX"},
      {"V 1B", "?SYNTAX"},
      {"R 0 00 0 01 4500", "?UNKNOWN COMMAND"},  // no drives on this machine
  };
  for (const auto& c : kCases) EXPECT_EQ(Command(c.line), (Text{c.answer})) << c.line;
  // M stores the bytes as it reads them: those before the fault stay.
  EXPECT_EQ(Peek(0x4500), 0x12);
}

TEST_F(FirmwareTest, EmptyLinesAndLowerCaseAreAccepted) {
  Boot(2);
  Command("");
  EXPECT_EQ(ScreenLines()[3], ">");
  EXPECT_EQ(ScreenLines()[4], ">");
  EXPECT_EQ(Command("m 4600 5a"), (Text{"OK"}));
  EXPECT_EQ(Peek(0x4600), 0x5A);
}

TEST_F(FirmwareTest, CalledCodeRunsAndComesBackToThePrompt) {
  Boot(0);
  // LDAA #$55 / STAA $4610 / RTS
  Command("M 4600 86 55 B7 46 10 39");
  EXPECT_EQ(Command("G 4600"), (Text{"OK"}));
  EXPECT_EQ(Peek(0x4610), 0x55);
}

TEST_F(FirmwareTest, HelpListsTheDiskCommandsOnlyWithDrives) {
  Boot(3);
  Text plain = Command("H");
  Boot(11);
  Text disk = Command("H");
  EXPECT_EQ(plain.back(), "OK");
  EXPECT_EQ(disk.size(), plain.size() + 4);
  EXPECT_EQ(disk[disk.size() - 2], "C            COPY 0 TO 1");
}

TEST_F(FirmwareTest, ThePrinterGetsTheTextAndALineEnd) {
  Boot(1);
  {
    std::ofstream(Path("korvane-printer.txt"), std::ios::binary) << "OLD\r";
  }
  EXPECT_EQ(Command("P HELLO, WORLD"), (Text{"OK"}));
  ClosePrinter(*m);
  const std::vector<uint8_t> printed = ReadFile("korvane-printer.txt");
  EXPECT_EQ(std::string(printed.begin(), printed.end()), "OLD\rHELLO, WORLD\n");
}

// A line longer than the screen goes on at the start of the next row, its
// first character included; the printer gets it whole.
TEST_F(FirmwareTest, ALongLineWrapsOntoTheNextRow) {
  const std::string text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJ";
  const std::string echoed = ">P " + text;
  for (int type : {1, 2}) {
    SCOPED_TRACE(type);
    Boot(type);
    const size_t columns = m->memory.ef9345Video ? 40 : 32;
    StartTypingText(*m, "P " + text + "\r");
    while (m->keyboardSimulation.state != SimulationState::kIdle) TypeNextChunk(*m);
    ASSERT_TRUE(RunUntilPrompt());
    const Text lines = ScreenLines();
    const auto first = std::find(lines.begin(), lines.end(), echoed.substr(0, columns));
    ASSERT_NE(first, lines.end());
    ASSERT_LT(first + 1, lines.end());
    EXPECT_EQ(first[1], echoed.substr(columns));
    ClosePrinter(*m);
    EXPECT_EQ(ReadText("korvane-printer.txt"), text + "\n");
    std::filesystem::remove(Path("korvane-printer.txt"));
  }
}

TEST_F(FirmwareTest, ToneTogglesTheSoundBit) {
  Boot(0);
  StartTypingText(*m, "T\r");
  while (m->keyboardSimulation.state != SimulationState::kIdle) TypeNextChunk(*m);
  int changes = 0;
  uint8_t level = m->memory.soundLevel;
  for (int i = 0; i < 20000 && LastLine() != ">"; ++i) {
    RunCycles(*m, 100);
    if (m->memory.soundLevel != level) ++changes;
    level = m->memory.soundLevel;
  }
  EXPECT_GT(changes, 100);
  EXPECT_EQ(m->memory.soundLevel, 0);
  EXPECT_EQ(m->memory.videoModeLatch, 0);  // the text screen stayed
}

// Each mode stays until a key; then the text screen is back.
TEST_F(FirmwareTest, VideoModesHoldUntilAKeyIsPressed) {
  const struct {
    int type;
    const char* command;
    int mc6847Latch;  // -1 on the EF9345
    int ef9345Mode;
  } kCases[] = {
      {0, "V 2", 0x04, 0},  {0, "V A", 0x3C, 0},  {1, "V 13", 0x60, 0},
      {0, "V 10", 0x40, 0}, {2, "V 4", -1, 3},    {3, "V 2", -1, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.command);
    Boot(c.type);
    StartTypingText(*m, std::string(c.command) + "\r");
    while (m->keyboardSimulation.state != SimulationState::kIdle) TypeNextChunk(*m);
    RunCycles(*m, 3'000'000);
    if (c.mc6847Latch >= 0) {
      EXPECT_EQ(m->memory.videoModeLatch, c.mc6847Latch);
    }
    EXPECT_EQ(m->ef9345.mode, c.ef9345Mode);
    EXPECT_NE(LastLine(), ">");
    PressKey(kEnterKey);
    ASSERT_TRUE(RunUntilPrompt());
    EXPECT_EQ(m->memory.videoModeLatch, 0);
    EXPECT_EQ(m->ef9345.mode, 0);
    EXPECT_EQ(ScreenLines()[m->memory.ef9345Video ? 1 : 0], "OK");  // on a cleared screen
  }
}

}  // namespace
}  // namespace korvane::test

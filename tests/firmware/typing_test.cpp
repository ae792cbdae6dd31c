// A whole session typed in one go: the commands after the first one run
// inside the keyboard simulation's wait for the next key, so the tape,
// disk and printer entry points must be served there too.
#include <algorithm>
#include <string>
#include <vector>

#include "firmware/firmware_fixture.h"

namespace korvane::test {
namespace {

class FirmwareTypingTest : public FirmwareTest, public ::testing::WithParamInterface<int> {};

TEST_P(FirmwareTypingTest, OneTypedTextLoadsListsWritesAndPrints) {
  Boot(GetParam());
  std::filesystem::copy_file(std::string(KORVANE_TEST_DATA) + "/prog.txt", Path("prog.txt"));
  m->tape.directory = Path("");
  m->tape.fileName = "prog.txt";
  ASSERT_TRUE(LoadTape(*m));
  InsertDisk(0, false);
  for (int i = 0; i < 512; ++i) Poke(static_cast<uint16_t>(0x5000 + i), static_cast<uint8_t>(i * 7));

  StartTypingText(*m, "L\rB\rX 0 02 1 03 5000\rP ONE\rP TWO\r");
  while (m->keyboardSimulation.state != SimulationState::kIdle) TypeNextChunk(*m);
  ASSERT_TRUE(RunUntilPrompt());

  const std::vector<std::string> lines = ScreenLines();
  auto shown = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  EXPECT_TRUE(shown("100 DATA 1,2,THEN")) << "the program was loaded and listed";
  EXPECT_FALSE(shown("?NO TAPE"));
  EXPECT_FALSE(shown("?NO DISK"));
  const auto printing = std::find(lines.begin(), lines.end(), ">P ONE");
  ASSERT_LE(printing + 5, lines.end());
  EXPECT_EQ(std::vector<std::string>(printing, printing + 5),
            (std::vector<std::string>{">P ONE", "OK", ">P TWO", "OK", ">"}));

  const int sector = ((2 * 18) + 9 + 3 - 1) * 512;
  int wrong = 0;
  for (int i = 0; i < 512; ++i) wrong += m->disks[0].image[sector + i] != static_cast<uint8_t>(i * 7);
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(m->disks[0].modified);

  ClosePrinter(*m);
  EXPECT_EQ(ReadText("korvane-printer.txt"), "ONE\nTWO\n");
  EXPECT_TRUE(host.warnings.empty());
}

// Both families of disk configurations: their disk entry points differ.
INSTANTIATE_TEST_SUITE_P(DiskMachines, FirmwareTypingTest, ::testing::Values(8, 10),
                         [](const auto& info) { return "type" + std::to_string(info.param); });

}  // namespace
}  // namespace korvane::test

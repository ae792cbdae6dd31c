// The screen of every configuration as a bitmap and as text, after the
// built-in monitor has drawn its banner.
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"

namespace korvane::test {
namespace {

uint32_t Little(const std::vector<uint8_t>& bytes, size_t offset, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[offset + i];
  return value;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct ScreenCase {
  int machine;
  const char* command;  // typed before the pictures are taken, if any
  uint32_t width;       // of the bitmap: one pixel per dot
  size_t lines, columns;
  bool banner;
};

std::vector<ScreenCase> ScreenCases() {
  std::vector<ScreenCase> cases;
  for (int machine : kEveryMachineType) {
    const bool ef9345 = (machine & 3) >= 2;
    cases.push_back({machine, nullptr, 336, ef9345 ? 25u : 16u, ef9345 ? 40u : 32u, true});
  }
  // The monitor's test picture in the EF9345's 80-column mode, whose dots are
  // two pixels wide in the frame buffer instead of three.
  for (int machine : {2, 3, 11}) cases.push_back({machine, "V 4", 504, 25, 80, false});
  return cases;
}

TEST_F(CliTest, EveryConfigurationShowsItsScreen) {
  for (const ScreenCase& c : ScreenCases()) {
    SCOPED_TRACE(std::to_string(c.machine) + (c.command ? std::string(" ") + c.command : ""));
    std::vector<std::string> args = {"run", "--machine", std::to_string(c.machine), "--cycles", "4160000"};
    if (c.command) args.insert(args.end(), {"--type", std::string(c.command) + "\r", "--cycles", "4160000"});
    args.insert(args.end(), {"--screenshot", "s.bmp", "--print-screen"});
    const CliResult run = Run(args);
    ASSERT_EQ(run.status, 0) << run.err;

    const std::vector<uint8_t> bmp = ReadFile("s.bmp");
    const size_t size = 54 + 4 * size_t{c.width} * 270;
    ASSERT_EQ(bmp.size(), size);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(Little(bmp, 2, 4), size);
    EXPECT_EQ(Little(bmp, 10, 4), 54u);
    EXPECT_EQ(Little(bmp, 14, 4), 40u);
    EXPECT_EQ(Little(bmp, 18, 4), c.width);
    EXPECT_EQ(Little(bmp, 22, 4), 270u);
    EXPECT_EQ(Little(bmp, 26, 2), 1u);
    EXPECT_EQ(Little(bmp, 28, 2), 32u);
    EXPECT_EQ(Little(bmp, 30, 4), 0u);
    std::set<uint32_t> colours;
    size_t unusedBytesSet = 0;
    for (size_t offset = 54; offset < bmp.size(); offset += 4) {
      colours.insert(Little(bmp, offset, 4));
      unusedBytesSet += bmp[offset + 3] != 0;
    }
    EXPECT_GE(colours.size(), 2u) << "a drawn screen, not a blank frame";
    EXPECT_EQ(unusedBytesSet, 0u) << "blue, green, red and a 0 byte per pixel";

    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), c.lines) << run.out;
    for (const std::string& line : lines) EXPECT_EQ(line.size(), c.columns) << line;
    const char* banner = StartsInBasic(c.machine) ? "KORVANE BASIC 1.0" : "KORVANE MONITOR 1.0";
    EXPECT_EQ(Contains(run.out, banner), c.banner) << run.out;
  }
}

}  // namespace
}  // namespace korvane::test

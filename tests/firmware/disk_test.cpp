// The disk commands through the sector and copy traps, on both families
// of disk configurations (their entry points differ).
#include <string>
#include <vector>

#include "firmware/firmware_fixture.h"

namespace korvane::test {
namespace {

using Text = std::vector<std::string>;

class FirmwareDiskTest : public FirmwareTest, public ::testing::WithParamInterface<int> {};

// Sectors lie in the image by cylinder, then side, then sector; sectors count from 1, the other
// two from 0. Cylinder 79, side 1, sector 9 gives (1422 + 9 + 8) * 512 = 736768.
constexpr int SectorOffset(int cylinder, int side, int sector) {
  return ((cylinder * 18) + side * 9 + sector - 1) * 512;
}

TEST_P(FirmwareDiskTest, SectorsAreWrittenAndReadBack) {
  Boot(GetParam());
  InsertDisk(0, false);
  // The cast keeps the low byte, so the pattern repeats after 256 bytes: it starts with 0x5A and
  // ends with 0xA5.
  for (int i = 0; i < 512; ++i) Poke(static_cast<uint16_t>(0x5000 + i), static_cast<uint8_t>(i ^ 0x5A));
  // Cylinder 0x4F, side 1, sector 9: the very last sector.
  EXPECT_EQ(Command("X 0 4F 1 09 5000"), (Text{"OK"}));
  const std::vector<uint8_t>& image = m->disks[0].image;
  const int last = SectorOffset(79, 1, 9);
  EXPECT_EQ(last + 512, kDiskImageSize);
  EXPECT_EQ(image[last], 0x5A);
  EXPECT_EQ(image[last + 511], static_cast<uint8_t>(511 ^ 0x5A));

  // Reads into a different buffer, so the bytes poked at 0x5000 cannot satisfy the comparison.
  EXPECT_EQ(Command("R 0 4F 1 9 6000"), (Text{"OK"}));
  int wrong = 0;
  for (int i = 0; i < 512; ++i) wrong += Peek(static_cast<uint16_t>(0x6000 + i)) != static_cast<uint8_t>(i ^ 0x5A);
  EXPECT_EQ(wrong, 0);
}

TEST_P(FirmwareDiskTest, DiskTroubleIsReported) {
  Boot(GetParam());
  // Drive 1 stays empty until the table is done; its "?NO DISK" answers depend on that.
  InsertDisk(0, true);
  const struct {
    const char* line;
    const char* answer;
  } kCases[] = {
      {"R 1 00 0 01 5000", "?NO DISK"},
      {"X 0 00 0 01 5000", "?WRITE PROTECTED"},
      {"R 0 00 0 01 5000", "OK"},  // reading a protected disk is fine
      {"F 1", "?NO DISK"},
      {"F 0", "?WRITE PROTECTED"},
      {"C", "?NO DISK"},
      {"R 2 00 0 01 5000", "?SYNTAX"},
      {"R 0 80 0 01 5000", "?SYNTAX"},  // the cylinder's bit 7 is the side
      {"X 0 00 2 01 5000", "?SYNTAX"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Command(c.line), (Text{c.answer})) << c.line;
  InsertDisk(1, true);
  EXPECT_EQ(Command("C"), (Text{"?WRITE PROTECTED"}));
}

TEST_P(FirmwareDiskTest, FormatFillsEveryTrackAndCopyDuplicatesTheDisk) {
  Boot(GetParam());
  // The fill must differ from 0xE5, or sectors the format skipped would go unnoticed.
  InsertDisk(0, false, 0x00);
  EXPECT_EQ(Command("F 0"), (Text{"OK"}));
  const std::vector<uint8_t>& image = m->disks[0].image;
  int unformatted = 0;
  for (uint8_t byte : image) unformatted += byte != 0xE5;
  EXPECT_EQ(unformatted, 0);

  // One odd byte sets the source apart from a freshly formatted disk, so formatting drive 1 alone
  // cannot pass for a copy.
  m->disks[0].image[SectorOffset(40, 0, 5)] = 0x42;
  InsertDisk(1, false, 0x00);
  EXPECT_EQ(Command("C"), (Text{"OK"}));
  EXPECT_TRUE(m->disks[1].image == m->disks[0].image);
  EXPECT_TRUE(m->disks[1].modified);
}

INSTANTIATE_TEST_SUITE_P(DiskMachines, FirmwareDiskTest, ::testing::Values(8, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                           // Every value but 8 is named Alice32; a third machine type needs its
                           // own name, since GoogleTest requires unique ones.
                           return info.param == 8 ? std::string("Mc10") : std::string("Alice32");
                         });

}  // namespace
}  // namespace korvane::test

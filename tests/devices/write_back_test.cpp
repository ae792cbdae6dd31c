// The tape's and the disks' one write-back path: a write that fails keeps
// the image in memory and the old file whole; a converted listing never
// overwrites a tape of its name; a linked image is written through the link.
#include <filesystem>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/warnings.h"
#include "device_fixture.h"
#include "devices/disk.h"
#include "devices/tape.h"
#include "support/write_limit.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

class WriteBackTest : public DeviceTest {
 protected:
  void LoadTapeFile(const std::string& name) {
    m.tape.fileName = name;
    ASSERT_TRUE(LoadTape(m));
    m.tape.writeProtect = false;
  }
  // A recording longer than the file size limits below allow.
  void Record(int count, uint8_t value) {
    for (int i = 0; i < count; ++i) PutTapeByte(m, value);
  }
  void LoadDiskFile(const std::string& name) {
    m.disks[0].fileName = name;
    ASSERT_TRUE(LoadDisk(m, 0));
    m.disks[0].writeProtect = false;
  }
  std::string Said(int row) const { return WarningMessage(m, row, kEnglish); }
};

TEST_F(WriteBackTest, TapeOnAFullDiskStaysInMemoryAndTheOldFileWhole) {
  const std::vector<uint8_t> old = Counting(300);
  WriteFile("game.k7", old);
  LoadTapeFile("game.k7");
  Record(5000, 0x42);
  {
    FileSizeLimit limit(1000);
    FlushTape(m);
    // A hard reset's reload and an unload keep the recording too.
    EXPECT_TRUE(LoadTape(m));
    UnloadTape(m);
  }
  EXPECT_EQ(ReadFile("game.k7"), old);
  EXPECT_EQ(NamesIn(Directory()), std::vector<std::string>{"game.k7"});
  EXPECT_TRUE(m.tape.loaded);
  EXPECT_TRUE(m.tape.modified);
  EXPECT_EQ(m.tape.length, 5000);
  EXPECT_EQ(m.tape.image[4999], 0x42);
  EXPECT_EQ(host.warnings, (std::vector<int>{kMessageWriteFailed, kMessageWriteFailed, kMessageWriteFailed, 28}));
  EXPECT_EQ(Said(kMessageWriteFailed), "The file " + Path("game.k7") +
                                           " could not be written: the old file is intact and the new data stay in memory");

  FlushTape(m);
  EXPECT_FALSE(m.tape.modified);
  EXPECT_EQ(ReadFile("game.k7"), std::vector<uint8_t>(5000, 0x42));
}

TEST_F(WriteBackTest, DiskOnAFullDiskStaysInMemoryAndTheOldFileWhole) {
  std::vector<uint8_t> old = Counting(kDiskImageSize);
  WriteFile("work.fd", old);
  LoadDiskFile("work.fd");
  DiskDrive& disk = m.disks[0];
  disk.image[600000] = 0xEE;
  disk.modified = true;
  {
    FileSizeLimit limit(4096);
    FlushDisk(m, 0);
    EXPECT_TRUE(LoadDisk(m, 0));
    UnloadDisk(m, 0);
  }
  EXPECT_EQ(ReadFile("work.fd"), old);
  EXPECT_EQ(NamesIn(Directory()), std::vector<std::string>{"work.fd"});
  EXPECT_EQ(disk.fileName, "work.fd");
  EXPECT_TRUE(disk.modified);
  EXPECT_EQ(disk.image[600000], 0xEE);
  EXPECT_EQ(host.warnings, (std::vector<int>{kMessageWriteFailed, kMessageWriteFailed, kMessageWriteFailed}));
  EXPECT_NE(Said(kMessageWriteFailed).find(Path("work.fd")), std::string::npos);

  FlushDisk(m, 0);
  EXPECT_FALSE(disk.modified);
  old[600000] = 0xEE;
  EXPECT_EQ(ReadFile("work.fd"), old);
}

TEST_F(WriteBackTest, AConvertedListingNeverOverwritesATapeOfItsName) {
  WriteText("prog.txt", "10 PRINT\r");
  const std::vector<uint8_t> someoneElses = Counting(77, 9);
  WriteFile("prog.k7", someoneElses);
  LoadTapeFile("prog.txt");
  ASSERT_EQ(m.tape.fileName, "prog.k7");
  const std::vector<uint8_t> converted(m.tape.image.begin(), m.tape.image.begin() + m.tape.length);
  SetTapePosition(m, m.tape.length);
  Record(3, 0x11);

  FlushTape(m);
  EXPECT_EQ(ReadFile("prog.k7"), someoneElses);
  EXPECT_TRUE(m.tape.modified);
  EXPECT_EQ(std::vector<uint8_t>(m.tape.image.begin(), m.tape.image.begin() + static_cast<int>(converted.size())),
            converted);
  EXPECT_EQ(host.warnings, std::vector<int>{kMessageListingTapeExists});
  EXPECT_EQ(Said(kMessageListingTapeExists),
            "The tape converted from a listing was not written: " + Path("prog.k7") + " already exists. It stays in memory");
  EXPECT_EQ(NamesIn(Directory()), (std::vector<std::string>{"prog.k7", "prog.txt"}));

  // Once the name is free, the recording goes there, and from then on the
  // .k7 is the tape's own file.
  fs::remove(Path("prog.k7"));
  FlushTape(m);
  EXPECT_FALSE(m.tape.modified);
  EXPECT_EQ(ReadFile("prog.k7").size(), converted.size() + 3);
  Record(1, 0x22);
  FlushTape(m);
  EXPECT_EQ(ReadFile("prog.k7").size(), converted.size() + 4);
  EXPECT_EQ(host.warnings.size(), 1u);
}

TEST_F(WriteBackTest, LinkedImagesAreWrittenThroughTheirLinks) {
  fs::create_directory(Path("library"));
  WriteFile("library/game.k7", Counting(10));
  WriteFile("library/work.fd", Counting(kDiskImageSize));
  fs::create_symlink("library/game.k7", Path("game.k7"));
  fs::create_symlink(Path("library/work.fd"), Path("work.fd"));
  LoadTapeFile("game.k7");
  Record(2, 0x33);
  LoadDiskFile("work.fd");
  m.disks[0].image[0] = 0x44;
  m.disks[0].modified = true;

  FlushTape(m);
  FlushDisk(m, 0);
  EXPECT_TRUE(host.warnings.empty());
  EXPECT_TRUE(fs::is_symlink(Path("game.k7")));
  EXPECT_TRUE(fs::is_symlink(Path("work.fd")));
  EXPECT_EQ(ReadFile("library/game.k7"), (std::vector<uint8_t>{0x33, 0x33, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(ReadFile("library/work.fd")[0], 0x44);
  EXPECT_EQ(NamesIn(Path("library")), (std::vector<std::string>{"game.k7", "work.fd"}));
}

}  // namespace
}  // namespace korvane::test

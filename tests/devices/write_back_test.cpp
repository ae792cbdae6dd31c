// The tape's and the disks' one write-back path: a write that fails keeps
// the image in memory and the old file whole; a converted listing never
// overwrites a tape of its name; a linked image is written through the link.
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/warnings.h"
#include "device_fixture.h"
#include "devices/disk.h"
#include "devices/tape.h"
#include "devices/unsaved_media.h"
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
  std::string Said(int row) const { return host.Said(row, kEnglish); }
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
  EXPECT_EQ(m.tape.writeError, EEXIST);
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

// What the desktop's exit offers for a recording that could not be
// written: the same file again, another file (a .wav as its sound), or
// nothing. The library says what failed and why; it warns nobody itself.
TEST_F(WriteBackTest, UnsavedChangesGoToTheirFileAnotherOrNowhere) {
  const std::vector<uint8_t> old = Counting(300);
  WriteFile("game.k7", old);
  LoadTapeFile("game.k7");
  Record(5000, 0x42);
  {
    FileSizeLimit limit(1000);
    const std::optional<WriteFailure> again = WriteBackUnit(m, MediumUnit::kTape);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->path, Path("game.k7"));
    EXPECT_EQ(again->error, EFBIG);
    const std::optional<WriteFailure> elsewhere = SaveUnitAs(m, MediumUnit::kTape, Path("copy.wav"));
    ASSERT_TRUE(elsewhere);
    EXPECT_EQ(elsewhere->path, Path("copy.wav"));
    EXPECT_EQ(elsewhere->error, EFBIG);
  }
  EXPECT_TRUE(host.warnings.empty());
  EXPECT_EQ(m.tape.fileName, "game.k7");
  EXPECT_TRUE(HasUnsavedChanges(m, MediumUnit::kTape));

  EXPECT_FALSE(SaveUnitAs(m, MediumUnit::kTape, Path("copy.wav")));
  EXPECT_EQ(ReadFile("game.k7"), old);
  const std::vector<uint8_t> wav = ReadFile("copy.wav");
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(m.tape.fileName, "copy.wav");
  EXPECT_TRUE(IsUserFile(m, m.tape));
  EXPECT_FALSE(HasUnsavedChanges(m, MediumUnit::kTape));

  Record(10, 0x43);
  {
    FileSizeLimit limit(1000);
    ASSERT_TRUE(WriteBackUnit(m, MediumUnit::kTape));
  }
  DiscardUnitChanges(m, MediumUnit::kTape);
  FlushTape(m);
  EXPECT_EQ(ReadFile("copy.wav"), wav);
  EXPECT_TRUE(host.warnings.empty());

  // A tape too long for a recording Korvane could read again is not saved
  // as one; a .k7 takes it.
  LoadTapeFile("game.k7");
  Record(static_cast<int>(LargestTapeImage("x.wav")) + 1, 0x44);
  const std::optional<WriteFailure> tooLong = SaveUnitAs(m, MediumUnit::kTape, Path("long.wav"));
  ASSERT_TRUE(tooLong);
  EXPECT_EQ(tooLong->error, EFBIG);
  EXPECT_FALSE(Exists("long.wav"));
  EXPECT_FALSE(SaveUnitAs(m, MediumUnit::kTape, Path("long.k7")));
  EXPECT_EQ(ReadFile("long.k7").size(), LargestTapeImage("x.wav") + 1);
}

}  // namespace
}  // namespace korvane::test

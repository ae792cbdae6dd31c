// Whole-file writes: the old file survives every failure byte for byte, no
// temporary file is left, and what the user set up around the file (its
// permissions, a link to it) survives a successful write.
#include "core/host_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_directory.h"
#include "support/write_limit.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

class HostFileTest : public ::testing::Test, protected TempDirectory {
 protected:
  HostFileTest() : TempDirectory("korvane-host-file") {}

  static std::vector<uint8_t> Filled(size_t size, uint8_t value) { return std::vector<uint8_t>(size, value); }

  const std::vector<uint8_t> old_ = {'o', 'l', 'd', 0x00, 0xFF, '\n'};
};

TEST_F(HostFileTest, FullDiskLeavesTheOldFileWholeAndNoTemporaryFile) {
  WriteFile("image.k7", old_);
  {
    FileSizeLimit limit(1000);
    EXPECT_EQ(WriteHostFile(Path("image.k7"), Filled(5000, 0xAA)), WriteOutcome::kWriteFailed);
    EXPECT_EQ(errno, EFBIG);  // the runner's message tells why
    // A new name fails alike and is not created at all.
    EXPECT_EQ(WriteHostFile(Path("new.k7"), Filled(5000, 0xAA)), WriteOutcome::kWriteFailed);
  }
  EXPECT_EQ(ReadFile("image.k7"), old_);
  EXPECT_EQ(NamesIn(Directory()), std::vector<std::string>{"image.k7"});

  EXPECT_EQ(WriteHostFile(Path("image.k7"), Filled(5000, 0xAA)), WriteOutcome::kWritten);
  EXPECT_EQ(ReadFile("image.k7"), Filled(5000, 0xAA));
  EXPECT_EQ(NamesIn(Directory()), std::vector<std::string>{"image.k7"});
}

TEST_F(HostFileTest, TargetsThatCannotHoldAFile) {
  WriteFile("plain", old_);
  fs::create_directory(Path("folder"));
  // A folder where the file should be, a file where its folder should be,
  // a folder that is not there.
  EXPECT_EQ(WriteHostFile(Path("folder"), old_), WriteOutcome::kCannotCreate);
  EXPECT_EQ(WriteHostFile(Path("plain/x.k7"), old_), WriteOutcome::kCannotCreate);
  EXPECT_EQ(WriteHostFile(Path("missing/x.k7"), old_), WriteOutcome::kCannotCreate);
  EXPECT_TRUE(fs::is_empty(Path("folder")));
  EXPECT_EQ(ReadFile("plain"), old_);
  EXPECT_EQ(NamesIn(Directory()), (std::vector<std::string>{"folder", "plain"}));
}

TEST_F(HostFileTest, AReplacedFileKeepsItsPermissions) {
  WriteFile("disk.fd", old_);
  fs::permissions(Path("disk.fd"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_EQ(WriteHostFile(Path("disk.fd"), Filled(10, 1)), WriteOutcome::kWritten);
  EXPECT_EQ(fs::status(Path("disk.fd")).permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(HostFileTest, ALinkIsWrittenThroughAndStaysALink) {
  fs::create_directory(Path("media"));
  WriteFile("media/real.k7", old_);
  // A relative link, as users make them, and a link to that link.
  fs::create_symlink("media/real.k7", Path("game.k7"));
  fs::create_symlink(Path("game.k7"), Path("again.k7"));
  ASSERT_EQ(WriteHostFile(Path("again.k7"), Filled(3, 7)), WriteOutcome::kWritten);
  EXPECT_TRUE(fs::is_symlink(Path("game.k7")));
  EXPECT_TRUE(fs::is_symlink(Path("again.k7")));
  EXPECT_EQ(ReadFile("media/real.k7"), Filled(3, 7));
  EXPECT_EQ(NamesIn(Path("media")), std::vector<std::string>{"real.k7"});

  // A loop of links holds no file at all.
  fs::create_symlink(Path("loop2"), Path("loop1"));
  fs::create_symlink(Path("loop1"), Path("loop2"));
  EXPECT_EQ(WriteHostFile(Path("loop1"), old_), WriteOutcome::kCannotCreate);
}

TEST_F(HostFileTest, RefusedOverwriteWritesOnlyAFreeName) {
  WriteFile("taken.k7", old_);
  fs::create_symlink(Path("nowhere.k7"), Path("dangling.k7"));
  EXPECT_EQ(WriteHostFile(Path("taken.k7"), Filled(4, 9), Overwrite::kRefused), WriteOutcome::kAlreadyExists);
  EXPECT_EQ(WriteHostFile(Path("dangling.k7"), Filled(4, 9), Overwrite::kRefused), WriteOutcome::kAlreadyExists);
  EXPECT_EQ(ReadFile("taken.k7"), old_);
  EXPECT_FALSE(Exists("nowhere.k7"));

  EXPECT_EQ(WriteHostFile(Path("free.k7"), Filled(4, 9), Overwrite::kRefused), WriteOutcome::kWritten);
  EXPECT_EQ(ReadFile("free.k7"), Filled(4, 9));
  EXPECT_EQ(NamesIn(Directory()), (std::vector<std::string>{"dangling.k7", "free.k7", "taken.k7"}));
}

TEST_F(HostFileTest, ADeviceIsWrittenIntoNotReplaced) {
  // /dev/null stays the device; /dev/full tells its full disk.
  EXPECT_EQ(WriteHostFile("/dev/null", old_), WriteOutcome::kWritten);
  struct stat node {};
  ASSERT_EQ(stat("/dev/null", &node), 0);
  EXPECT_TRUE(S_ISCHR(node.st_mode));
  EXPECT_EQ(WriteHostFile("/dev/full", old_), WriteOutcome::kWriteFailed);
  EXPECT_EQ(errno, ENOSPC);
}

}  // namespace
}  // namespace korvane::test

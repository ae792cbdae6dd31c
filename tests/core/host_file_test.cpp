// Whole-file writes: the old file survives every failure byte for byte, no
// temporary file is left, and what the user set up around the file (its
// permissions, a link to it) survives a successful write.
#include "core/host_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Anything but a regular file is refused at once, without a read: a FIFO
// nobody writes would block the open itself, a device may never end.
TEST_F(HostFileTest, OnlyRegularFilesAreRead) {
  ASSERT_EQ(mkfifo(Path("pipe.k7").c_str(), 0600), 0);
  fs::create_directory(Path("folder.fd"));
  WriteFile("plain.k7", old_);
  fs::create_symlink(Path("pipe.k7"), Path("to-pipe.k7"));
  fs::create_symlink(Path("plain.k7"), Path("to-plain.k7"));
  const struct {
    std::string path;
    ReadProblem problem;
  } cases[] = {
      {Path("pipe.k7"), ReadProblem::kNotRegularFile},  {Path("to-pipe.k7"), ReadProblem::kNotRegularFile},
      {Path("folder.fd"), ReadProblem::kNotRegularFile}, {"/dev/zero", ReadProblem::kNotRegularFile},
      {Path("missing.k7"), ReadProblem::kCannotOpen},    {Path("to-plain.k7"), ReadProblem::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ReadProblem problem = ReadProblem::kReadFailed;
    const std::optional<std::vector<uint8_t>> bytes = ReadHostFile(c.path, 100, &problem);
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(bytes.has_value(), c.problem == ReadProblem::kNone);
    if (bytes) {
      EXPECT_EQ(*bytes, old_);
    }
  }
}

// Asking changes nothing: no file is created or removed, a dangling link
// stays a link, and its target is the file asked about.
TEST_F(HostFileTest, WritabilityIsFoundWithoutTouchingAnything) {
  fs::create_directory(Path("media"));
  fs::create_symlink("media/missing.bmp", Path("dangling.bmp"));
  fs::create_symlink("nowhere/missing.bmp", Path("no-folder.bmp"));
  WriteFile("locked.fd", old_);
  fs::permissions(Path("locked.fd"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_directory(Path("folder.fd"));
  const struct {
    const char* name;
    bool writable;
  } cases[] = {
      {"dangling.bmp", true}, {"new.bmp", true},         {"no-folder.bmp", false},
      {"locked.fd", false},   {"folder.fd", false},      {"nowhere/new.bmp", false},
  };
  const std::vector<std::string> before = NamesIn(Directory());
  for (const auto& c : cases) EXPECT_EQ(CanWriteHostFile(Path(c.name)), c.writable) << c.name;
  EXPECT_EQ(NamesIn(Directory()), before);
  EXPECT_TRUE(fs::is_empty(Path("media")));
  EXPECT_TRUE(fs::is_symlink(Path("dangling.bmp")));

  // The write then goes through the link to its missing target.
  ASSERT_EQ(WriteHostFile(Path("dangling.bmp"), old_), WriteOutcome::kWritten);
  EXPECT_TRUE(fs::is_symlink(Path("dangling.bmp")));
  EXPECT_EQ(ReadFile("media/missing.bmp"), old_);
}

// A read-only file is left as it is; a file with a second name keeps both
// names on one inode (the write goes over it in place) and its permissions.
TEST_F(HostFileTest, ReadOnlyAndHardLinkedFiles) {
  WriteFile("locked.fd", old_);
  fs::permissions(Path("locked.fd"), fs::perms::owner_read);
  EXPECT_TRUE(IsReadOnlyHostFile(Path("locked.fd")));
  EXPECT_EQ(WriteHostFile(Path("locked.fd"), Filled(10, 1)), WriteOutcome::kReadOnly);
  fs::permissions(Path("locked.fd"), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadFile("locked.fd"), old_);

  WriteFile("disk.fd", old_);
  fs::permissions(Path("disk.fd"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_hard_link(Path("disk.fd"), Path("other-name.fd"));
  EXPECT_FALSE(IsReadOnlyHostFile(Path("disk.fd")));
  ASSERT_EQ(WriteHostFile(Path("disk.fd"), Filled(3, 7)), WriteOutcome::kWritten);
  EXPECT_EQ(ReadFile("other-name.fd"), Filled(3, 7));
  EXPECT_EQ(fs::hard_link_count(Path("disk.fd")), 2u);
  EXPECT_EQ(fs::status(Path("disk.fd")).permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Longer, then shorter: the file takes the new length each time.
  ASSERT_EQ(WriteHostFile(Path("other-name.fd"), Filled(200000, 9)), WriteOutcome::kWritten);
  ASSERT_EQ(WriteHostFile(Path("other-name.fd"), Filled(5, 4)), WriteOutcome::kWritten);
  EXPECT_EQ(ReadFile("disk.fd"), Filled(5, 4));
  EXPECT_EQ(NamesIn(Directory()), (std::vector<std::string>{"disk.fd", "locked.fd", "other-name.fd"}));
}

// A process killed during a write leaves its temporary file; the next
// load of that file removes it, but not one of a running process nor one of
// another file.
TEST_F(HostFileTest, TemporaryFilesOfEndedProcessesAreRemoved) {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string dead = std::to_string(child), alive = std::to_string(getpid());
  WriteFile("game.k7", old_);
  for (const std::string& name : {".game.k7." + dead + "-0.korvane-tmp", ".game.k7." + dead + "-12.korvane-tmp",
                                  ".game.k7." + alive + "-0.korvane-tmp", ".other.k7." + dead + "-0.korvane-tmp",
                                  ".game.k7.x" + dead + "-0.korvane-tmp"})
    WriteFile(name, old_);
  fs::create_symlink(Path("game.k7"), Path("link.k7"));
  RemoveStaleTemporaries(Path("link.k7"));  // the temporary files sit beside the link's target
  EXPECT_EQ(NamesIn(Directory()), (std::vector<std::string>{".game.k7." + alive + "-0.korvane-tmp",
                                                            ".game.k7.x" + dead + "-0.korvane-tmp",
                                                            ".other.k7." + dead + "-0.korvane-tmp", "game.k7",
                                                            "link.k7"}));
}

// Written piece by piece: nothing takes the name before the commit, and an
// abandoned writer leaves the old file and no temporary file.
TEST_F(HostFileTest, APieceByPieceWriteTakesTheNameOnlyWhenCommitted) {
  WriteFile("sound.wav", old_);
  {
    HostFileWriter writer(Path("sound.wav"));
    ASSERT_TRUE(writer.ok());
    EXPECT_TRUE(writer.Write(Filled(4, 1).data(), 4));
  }
  EXPECT_EQ(NamesIn(Directory()), std::vector<std::string>{"sound.wav"});
  EXPECT_EQ(ReadFile("sound.wav"), old_);
  HostFileWriter writer(Path("sound.wav"));
  EXPECT_TRUE(writer.Write(Filled(4, 1).data(), 4));
  EXPECT_TRUE(writer.WriteAt(1, Filled(2, 5).data(), 2));
  EXPECT_EQ(ReadFile("sound.wav"), old_);
  ASSERT_EQ(writer.Commit(), WriteOutcome::kWritten);
  EXPECT_EQ(ReadFile("sound.wav"), (std::vector<uint8_t>{1, 5, 5, 1}));
  EXPECT_EQ(NamesIn(Directory()), std::vector<std::string>{"sound.wav"});
}

// Two locks stand for two Korvanes: each opens the file on its own.
TEST_F(HostFileTest, ALockFollowsTheFileItsWriteReplaces) {
  WriteFile("d0.fd", old_);
  fs::create_hard_link(Path("d0.fd"), Path("linked.fd"));
  HostFileLock first, second;
  EXPECT_EQ(first.Take(Path("missing.fd")), LockOutcome::kUnavailable);
  ASSERT_EQ(first.Take(Path("d0.fd")), LockOutcome::kHeld);
  EXPECT_EQ(second.Take(Path("d0.fd")), LockOutcome::kHeldElsewhere);
  EXPECT_EQ(second.Take(Path("linked.fd")), LockOutcome::kHeldElsewhere);  // the same file
  fs::remove(Path("linked.fd"));

  // The write gives the name a new file, held as the old one was; a write
  // that fails keeps the lock where it was.
  ASSERT_EQ(WriteHostFile(Path("d0.fd"), Filled(10, 1), Overwrite::kAllowed, &first), WriteOutcome::kWritten);
  EXPECT_TRUE(first.Holds(Path("d0.fd")));
  EXPECT_EQ(second.Take(Path("d0.fd")), LockOutcome::kHeldElsewhere);
  {
    FileSizeLimit limit(5);
    EXPECT_EQ(WriteHostFile(Path("d0.fd"), Filled(10, 2), Overwrite::kAllowed, &first), WriteOutcome::kWriteFailed);
  }
  EXPECT_EQ(second.Take(Path("d0.fd")), LockOutcome::kHeldElsewhere);
  EXPECT_EQ(NamesIn(Directory()), std::vector<std::string>{"d0.fd"});

  // A new file is held once written; a folder can be held too.
  ASSERT_EQ(WriteHostFile(Path("new.k7"), Filled(3, 3), Overwrite::kRefused, &second), WriteOutcome::kWritten);
  EXPECT_EQ(first.Take(Path("new.k7")), LockOutcome::kHeldElsewhere);
  EXPECT_FALSE(first.Holds(Path("d0.fd")));  // taking another let go of it
  EXPECT_EQ(second.Take(Path("d0.fd")), LockOutcome::kHeld);
  ASSERT_EQ(first.Take(Directory()), LockOutcome::kHeld);
  EXPECT_EQ(second.Take(Directory()), LockOutcome::kHeldElsewhere);
  first.Release();
  EXPECT_EQ(second.Take(Directory()), LockOutcome::kHeld);
}

}  // namespace
}  // namespace korvane::test

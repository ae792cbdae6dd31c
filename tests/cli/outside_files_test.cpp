// Files that are not what their names suggest: pipes and devices, links
// to nothing, read-only and hard-linked images, and what a killed write
// left behind. The runner neither hangs nor loses a link, a file's other
// names or its protection.
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "devices/disk.h"
#include "support/write_limit.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

class OutsideFilesTest : public CliTest {};

// Every input the runner reads, given as a FIFO nobody writes: refused at
// once with a line naming it, never waited on.
TEST_F(OutsideFilesTest, APipeIsRefusedWhereverAFileIsRead) {
  ASSERT_EQ(mkfifo(Path("pipe.k7").c_str(), 0600), 0);
  fs::create_directory(Path("roms"));
  ASSERT_EQ(mkfifo(Path("roms/mc10.rom").c_str(), 0600), 0);
  const std::string named = "cannot read pipe.k7: not a regular file (a pipe or a device)";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"run", "--tape", "pipe.k7"}, 1, named},
      {{"run", "--disk0", "pipe.k7"}, 1, named},
      {{"run", "--load-snapshot", "pipe.k7"}, 1, named},
      {{"run", "--type-file", "pipe.k7"}, 1, named},
      {{"listing", "pipe.k7", "out.k7"}, 1, named},
      {{"tape-files", "pipe.k7"}, 1, named},
      {{"tape-convert", "pipe.k7", "out.k7"}, 1, named},
      {{"disasm", "pipe.k7", "--org", "0"}, 1, named},
      // A ROM image is optional: the built-in firmware stands in, and the
      // pipe is said to be one rather than a file of the wrong size.
      {{"run", "--language", "en", "--machine", "0", "--rom-dir", "roms", "--frames", "6"}, 0,
       "mc10.rom is not a regular file (a folder, a pipe or a device)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const CliResult run = Run(c.args, 5);
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_TRUE(Contains(run.err, c.err)) << run.err;
  }
  // Nor is an output that is a pipe nobody reads waited on.
  const CliResult run = Run({"run", "--frames", "3", "--screenshot", "pipe.k7"}, 5);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.err, "cannot write pipe.k7")) << run.err;
}

// The link stays a link, its target gets the picture, nothing else appears.
TEST_F(OutsideFilesTest, ADanglingLinkAsAnOutputIsWrittenThrough) {
  fs::create_directory(Path("pictures"));
  fs::create_symlink("pictures/shot.bmp", Path("dang.bmp"));
  fs::create_symlink("no/such/folder/shot.bmp", Path("nowhere.bmp"));
  CliResult run = Run({"run", "--frames", "3", "--screenshot", "nowhere.bmp"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.err, "cannot write nowhere.bmp")) << run.err;
  EXPECT_TRUE(fs::is_symlink(Path("nowhere.bmp")));

  run = Run({"run", "--frames", "3", "--screenshot", "dang.bmp"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(Path("dang.bmp")));
  EXPECT_EQ(ReadText("pictures/shot.bmp").substr(0, 2), "BM");
  EXPECT_EQ(NamesIn(Path("pictures")), std::vector<std::string>{"shot.bmp"});
}

// A sector written by the monitor: a read-only image is protected (the
// machine is told so) and left unchanged; a hard-linked one is written in
// place, so both names hold the sector.
TEST_F(OutsideFilesTest, ReadOnlyAndHardLinkedDisks) {
  const std::vector<uint8_t> stub = {'a', 'b', 'c'};
  const std::vector<std::string> write = {"M 4300 DE AD BE EF", "X 0 00 0 01 4300"};
  WriteFile("locked.fd", stub);
  fs::permissions(Path("locked.fd"), fs::perms::owner_read | fs::perms::group_read);
  CliResult run = Run(Monitor(8, {"--language", "en", "--disk0", "locked.fd", "--disk-writable"}, write));
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.err, "warning: " + Path("locked.fd") + " is read-only: it is loaded write-protected"))
      << run.err;
  EXPECT_EQ(ReadFile("locked.fd"), stub);

  WriteFile("disk.fd", stub);
  fs::create_hard_link(Path("disk.fd"), Path("same-disk.fd"));
  run = Run(Monitor(8, {"--disk0", "disk.fd", "--disk-writable"}, write));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(fs::hard_link_count(Path("disk.fd")), 2u);
  const std::vector<uint8_t> image = ReadFile("same-disk.fd");
  ASSERT_EQ(image.size(), static_cast<size_t>(kDiskImageSize));
  EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.begin() + 4), (std::vector<uint8_t>{0xDE, 0xAD, 0xBE, 0xEF}));
}

// A write-back that fails ends the run with status 1, the file whole.
TEST_F(OutsideFilesTest, AFailedWriteBackFailsTheRun) {
  const std::vector<uint8_t> stub = {'a', 'b', 'c'};
  WriteFile("d0.fd", stub);
  const std::vector<std::string> args =
      Monitor(8, {"--disk0", "d0.fd", "--disk-writable"}, {"M 4300 DE AD BE EF", "X 0 00 0 01 4300"});
  CliResult run;
  {
    FileSizeLimit limit(1000);  // inherited by the runner
    run = Run(args);
  }
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(Contains(run.err, "d0.fd")) << run.err;
  EXPECT_EQ(ReadFile("d0.fd"), stub);
  for (const std::string& name : NamesIn(Directory())) EXPECT_FALSE(name.ends_with(".korvane-tmp")) << name;
}

// Printed output that cannot reach its file fails the run, which never waits
// on a FIFO put in the file's place: neither a FIFO nobody reads nor a full
// disk lets the run end 0.
TEST_F(OutsideFilesTest, APrinterFileThatCannotBeWrittenFailsTheRun) {
  const std::vector<std::string> args = {"run", "--language", "en", "--machine", "2", "--cycles", "599040",
                                         "--type", "P HELLO\r", "--cycles", "399360"};
  const std::string said = "The printer file " + Path("korvane-printer.txt") + " cannot be written";
  ASSERT_EQ(mkfifo(Path("korvane-printer.txt").c_str(), 0600), 0);
  CliResult run = Run(args, 10);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(Contains(run.err, said)) << run.err;
  EXPECT_TRUE(fs::is_fifo(Path("korvane-printer.txt")));

  // A file already at the size limit cannot grow: a full disk.
  fs::remove(Path("korvane-printer.txt"));
  WriteFile("korvane-printer.txt", std::vector<uint8_t>(100000, 'x'));
  {
    FileSizeLimit full(100000);
    run = Run(args, 10);
  }
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(Contains(run.err, said)) << run.err;
}

// A read-only file system is named as such, whether the output is new or
// replaces a file: "Permission denied" would send the user after the
// file's rights. The mount is the test's own, in a namespace of its own.
TEST_F(OutsideFilesTest, AReadOnlyFileSystemIsSaidToBeOne) {
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    GTEST_SKIP() << "no mount namespace here";
  fs::create_directory(Path("ro"));
  ASSERT_EQ(mount("tmpfs", Path("ro").c_str(), "tmpfs", 0, nullptr), 0);
  WriteFile("ro/old.png", {1, 2, 3});
  ASSERT_EQ(mount(nullptr, Path("ro").c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  for (const char* shot : {"ro/new.png", "ro/old.png"}) {
    SCOPED_TRACE(shot);
    const CliResult run = Run({"run", "--frames", "1", "--screenshot", shot}, 10);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(Contains(run.err, std::string("cannot write ") + shot + ": Read-only file system")) << run.err;
  }
  umount2(Path("ro").c_str(), MNT_DETACH);
}

// A temporary file of a killed write beside a disk is removed when the
// disk is loaded; one of a running process stays.
TEST_F(OutsideFilesTest, LeftoversOfAKilledWriteAreRemovedAtStart) {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  WriteFile("d0.fd", {});
  const std::string stale = ".d0.fd." + std::to_string(child) + "-0.korvane-tmp";
  const std::string running = ".d0.fd." + std::to_string(getpid()) + "-0.korvane-tmp";
  WriteFile(stale, std::vector<uint8_t>(1000, 1));
  WriteFile(running, std::vector<uint8_t>(1000, 1));
  const CliResult run = Run({"run", "--machine", "8", "--disk0", "d0.fd", "--frames", "6"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(Exists(stale));
  EXPECT_TRUE(Exists(running));
}

// What the readers would refuse is never written: a recording past 1 GB,
// a tape past 16 MB. Both are refused before anything is made.
TEST_F(OutsideFilesTest, ConversionsRefuseWhatTheReadersWouldRefuse) {
  std::vector<uint8_t> tape = {0x55, 0x3C, 0x01, 0x00, 0x01, 0x55};
  tape.resize(8 << 20, 0x00);  // 147 samples a byte: 1.2 GB of sound
  WriteFile("long.k7", tape);
  CliResult run = Run({"tape-convert", "--language", "en", "long.k7", "long.wav"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.err, "long.wav would be larger than 1 GB, the largest recording read: it was not written"))
      << run.err;
  EXPECT_FALSE(Exists("long.wav"));

  std::string listing;
  for (size_t made = 0; made < (size_t{16} << 20); made += 26) listing += "1 A\n";
  WriteText("huge.txt", listing);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"listing", "--language", "en", "huge.txt", "huge.k7"},
                                               {"tape-convert", "--language", "en", "huge.txt", "huge.k7"}}) {
    run = Run(args);
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_TRUE(Contains(run.err, "would make a tape larger than 16 MB")) << run.err;
    EXPECT_FALSE(Exists("huge.k7"));
  }
}

}  // namespace
}  // namespace korvane::test

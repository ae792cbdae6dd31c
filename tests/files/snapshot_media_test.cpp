// A snapshot names the files its tape and disks go back to, and a snapshot
// may come from anyone: only an image file of the medium's kind, or a new
// one in a folder that exists, is ever written.
#include <filesystem>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/warnings.h"
#include "devices/disk.h"
#include "devices/tape.h"
#include "files/files_fixture.h"
#include "files/settings.h"
#include "files/snapshot.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

class SnapshotMediaTest : public FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    WriteText("victim.txt", "precious");
    fs::create_directory(Path("sub"));
    fs::create_directory(Path("folder.k7"));
    fs::create_directory(Path("folder.fd"));
    fs::create_symlink(Path("victim.txt"), Path("link.k7"));
    fs::create_symlink(Path("victim.txt"), Path("link.fd"));
    WriteText("good.k7", "old tape");
    WriteText("good.fd", "old disk");
  }

  // A snapshot whose tape and drive 0 are modified and named as given.
  void RestoreCrafted(const std::string& directory, const std::string& tapeName, const std::string& diskName) {
    Machine source;
    RecordingHost quiet;
    source.host = &quiet;
    KeepFilesIn(source, dir_);
    source.tape.image.assign(16, 0xA5);
    source.tape.capacity = 16;
    source.tape.length = 16;
    source.tape.loaded = true;
    source.tape.modified = true;
    source.tape.directory = directory;
    source.tape.fileName = tapeName;
    source.disks[0].image.assign(kDiskImageSize, 0xD5);
    source.disks[0].modified = true;
    source.disks[0].directory = directory;
    source.disks[0].fileName = diskName;
    ASSERT_EQ(SaveSnapshot(source, Path("crafted.mrx")), SnapshotResult::kOk);
    ASSERT_EQ(RestoreSnapshot(m, Path("crafted.mrx")), SnapshotResult::kOk);
    host.warnings.clear();
  }
};

TEST_F(SnapshotMediaTest, OnlyAnImageFileOfTheMediumsKindIsWritten) {
  struct Case {
    const char* directory;  // "" is the scratch folder
    const char* tape;
    const char* disk;
    bool written;
  };
  const Case cases[] = {
      {"sub/", "../victim.txt", "../victim.txt", false},
      {"", "link.k7", "link.fd", false},    // a link, even with the right name
      {"", "folder.k7", "folder.fd", false},
      {"/dev/", "null", "null", false},
      {"", "good.fd", "good.k7", false},    // the other medium's kind
      {"", "good.k7", "good.fd", true},
      {"", "NEW.CAS", "new.FD", true},      // a new image in a folder that exists
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tape);
    const std::string directory = c.directory[0] == '/' ? c.directory : dir_ + c.directory;
    RestoreCrafted(directory, c.tape, c.disk);
    FlushTape(m);
    FlushDisk(m, 0);
    EXPECT_EQ(ReadText("victim.txt"), "precious");
    EXPECT_TRUE(fs::is_symlink(Path("link.k7")));
    EXPECT_TRUE(fs::is_empty(Path("folder.k7")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    if (c.written) {
      EXPECT_EQ(host.warnings, std::vector<int>{});
      EXPECT_FALSE(m.tape.modified);
      EXPECT_FALSE(m.disks[0].modified);
      EXPECT_EQ(ReadFile(std::string(c.directory) + c.tape), std::vector<uint8_t>(16, 0xA5));
      EXPECT_EQ(ReadFile(std::string(c.directory) + c.disk), std::vector<uint8_t>(kDiskImageSize, 0xD5));
      continue;
    }
    // Refused, said with the file's name, and kept for a later flush.
    EXPECT_EQ(host.warnings, (std::vector<int>{kMessageSnapshotMediumRefused, kMessageSnapshotMediumRefused}));
    EXPECT_EQ(WarningMessage(m, kMessageSnapshotMediumRefused, kEnglish),
              directory + c.disk +
                  ", named by a snapshot, is not a plain .k7, .c10, .cas, .wav or .fd image: it was not written and the "
                  "data stay in memory");
    EXPECT_TRUE(m.tape.modified);
    EXPECT_TRUE(m.disks[0].modified);
    EXPECT_EQ(m.tape.image[15], 0xA5);
    EXPECT_EQ(m.disks[0].image[0], 0xD5);
    EXPECT_EQ(ReadText("good.k7"), "old tape");
    EXPECT_EQ(ReadText("good.fd"), "old disk");
  }
}

TEST_F(SnapshotMediaTest, TheUsersNextChoiceIsWrittenAsChosen) {
  // A snapshot's name does not stick to the unit: the file the user picks
  // next, a link among them, is written back through it.
  RestoreCrafted(dir_, "link.k7", "link.fd");
  m.tape.modified = false;
  m.disks[0].modified = false;
  WriteText("mine.k7", "");
  fs::create_symlink(Path("mine.k7"), Path("linked.k7"));
  ASSERT_TRUE(LoadTapeFile(m, Path("linked.k7")));
  m.tape.writeProtect = false;
  PutTapeByte(m, 0x61);
  FlushTape(m);
  EXPECT_TRUE(host.warnings.empty());
  EXPECT_EQ(ReadText("mine.k7"), "a");
  EXPECT_TRUE(fs::is_symlink(Path("linked.k7")));
}

TEST_F(SnapshotMediaTest, TheSettingsKeepOnlyTheFolderOfARefusedName) {
  // Stored whole, the name would come back at the next start as the user's.
  RestoreCrafted(dir_ + "sub/", "../victim.txt", "disk.fd");
  const std::vector<uint8_t> refused = EncodeSettings(m);
  const std::string refusedPaths(refused.begin() + 16, refused.end());
  EXPECT_EQ(refusedPaths, dir_ + "sub/" + '\0' + dir_ + "sub/disk.fd" + '\0' + dir_ + '\0');

  RestoreCrafted(dir_, "good.k7", "good.fd");
  const std::vector<uint8_t> kept = EncodeSettings(m);
  const std::string keptPaths(kept.begin() + 16, kept.end());
  EXPECT_EQ(keptPaths, dir_ + "good.k7" + '\0' + dir_ + "good.fd" + '\0' + dir_ + '\0');
}

}  // namespace
}  // namespace korvane::test

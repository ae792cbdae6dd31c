// A snapshot names the files its tape and disks go back to, and a snapshot
// may come from anyone: its media are written only to a file the user chose,
// or allowed when asked (a plain image file of the medium's kind, or a new
// one in a folder that exists); any other is kept write-protected in memory.
#include <filesystem>
#include <string>
#include <vector>

#include "core/front_end.h"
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

  // A snapshot whose tape and drive 0 are modified, writable and named as
  // given.
  void RestoreCrafted(const std::string& directory, const std::string& tapeName, const std::string& diskName,
                      bool writeProtect = false) {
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
    source.tape.writeProtect = source.disks[0].writeProtect = writeProtect;
    ASSERT_EQ(SaveSnapshot(source, Path("crafted.mrx"), view), SnapshotResult::kOk);
    ASSERT_EQ(RestoreSnapshot(m, Path("crafted.mrx"), view), SnapshotResult::kOk);
    host.warnings.clear();
  }

  // The machine records on the tape and writes drive 0, as its traps do
  // where the medium takes writes; then the exit's write-back.
  void WriteAndFlush() {
    SetTapePosition(m, m.tape.length);
    if (!m.tape.writeProtect) PutTapeByte(m, 0x5A);
    if (!m.disks[0].writeProtect) {
      m.disks[0].image[0] = 0x5A;
      m.disks[0].modified = true;
    }
    FlushTape(m);
    FlushDisk(m, 0);
  }
};

TEST_F(SnapshotMediaTest, WrittenOnlyWhereTheUserChoseOrAgreed) {
  struct Case {
    const char* directory;  // "" is the scratch folder
    const char* tape;
    const char* disk;
    bool answer;       // to "may Korvane write to this file?"
    bool asked;        // once for each medium
    bool written;
    bool protect = false;  // the snapshot's own write-protect flags
  };
  const Case cases[] = {
      {"sub/", "../victim.txt", "../victim.txt", true, false, false},  // no image file: not even asked
      {"", "link.k7", "link.fd", true, false, false},  // a link, even with the right name
      {"", "folder.k7", "folder.fd", true, false, false},
      {"/dev/", "null", "null", true, false, false},
      {"", "good.fd", "good.k7", true, false, false},  // the other medium's kind
      {"", "good.k7", "good.fd", false, true, false},  // an existing file of someone's: refused
      {"", "good.k7", "good.fd", true, true, true},
      {"", "NEW.CAS", "new.FD", true, true, true},  // a new image in a folder that exists
      {"", "good.k7", "good.fd", true, true, false, true},  // allowed, yet protected by the snapshot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tape) + (c.answer ? " yes" : " no"));
    host.questions.clear();
    host.answer = c.answer;
    m.userMediaFiles.clear();
    WriteText("good.k7", "old tape");
    WriteText("good.fd", "old disk");
    fs::remove(Path("NEW.CAS"));
    fs::remove(Path("new.FD"));
    const std::string directory = c.directory[0] == '/' ? c.directory : dir_ + c.directory;
    // Nothing takes writes while the user thinks it over: the status line
    // shows the drive protected through both questions, the tape through
    // its own.
    std::vector<std::string> shownWhileAsked;
    host.onConfirm = [&] {
      const StatusTexts status = StatusLine(m);
      shownWhileAsked.push_back(shownWhileAsked.empty() ? status.tape.substr(0, 3) + status.disks[0].substr(0, 3)
                                                        : status.disks[0].substr(0, 3));
    };
    RestoreCrafted(directory, c.tape, c.disk, c.protect);
    host.onConfirm = nullptr;
    const std::vector<std::string> protectedWhileAsked = {"(R)(R)", "(R)"};
    EXPECT_EQ(shownWhileAsked, c.asked ? protectedWhileAsked : std::vector<std::string>{});
    // The file's modified flags count for nothing.
    EXPECT_FALSE(m.tape.modified);
    EXPECT_FALSE(m.disks[0].modified);
    EXPECT_EQ(m.tape.image[15], 0xA5);
    EXPECT_EQ(m.disks[0].image[0], 0xD5);
    EXPECT_EQ(host.questions, c.asked ? std::vector<int>(2, kMessageConfirmSnapshotMedium) : std::vector<int>{});
    if (c.asked) {
      EXPECT_EQ(host.Asked(kMessageConfirmSnapshotMedium, kEnglish),
                "The snapshot names the file " + directory + c.disk +
                    ".\nMay Korvane write the changes the machine makes to it back to that file?");
    }
    const bool held = !c.asked || !c.answer;
    EXPECT_EQ(m.tape.heldFromSnapshot, held);
    EXPECT_EQ(m.disks[0].heldFromSnapshot, held);
    // Allowed, a medium takes the snapshot's own protection again.
    EXPECT_EQ(m.tape.writeProtect, held || c.protect);
    EXPECT_EQ(m.disks[0].writeProtect, held || c.protect);
    WriteAndFlush();
    EXPECT_EQ(ReadText("victim.txt"), "precious");
    EXPECT_TRUE(fs::is_symlink(Path("link.k7")));
    EXPECT_TRUE(fs::is_empty(Path("folder.k7")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_TRUE(host.warnings.empty());
    if (c.written) {
      std::vector<uint8_t> tape(16, 0xA5);
      tape.push_back(0x5A);
      std::vector<uint8_t> disk(kDiskImageSize, 0xD5);
      disk[0] = 0x5A;
      EXPECT_EQ(ReadFile(std::string(c.directory) + c.tape), tape);
      EXPECT_EQ(ReadFile(std::string(c.directory) + c.disk), disk);
      continue;
    }
    EXPECT_EQ(ReadText("good.k7"), "old tape");
    EXPECT_EQ(ReadText("good.fd"), "old disk");
    EXPECT_FALSE(Exists("NEW.CAS"));
    if (!held) continue;
    // Even an image changed behind the protection goes nowhere.
    m.tape.modified = m.disks[0].modified = true;
    FlushTape(m);
    FlushDisk(m, 0);
    EXPECT_EQ(ReadText("good.k7"), "old tape");
    EXPECT_EQ(ReadText("good.fd"), "old disk");
    m.tape.modified = m.disks[0].modified = false;
  }
}

// A file the user chose in this run, or kept in korvane.ini, is theirs: a
// snapshot naming it needs no question. Asked once, a file stays allowed.
TEST_F(SnapshotMediaTest, TheUsersOwnFilesNeedNoQuestion) {
  ASSERT_TRUE(LoadTapeFile(m, Path("good.k7")));
  ASSERT_TRUE(LoadDiskFile(m, 0, Path("good.fd")));
  host.answer = false;
  RestoreCrafted(dir_, "good.k7", "good.fd");
  EXPECT_TRUE(host.questions.empty());
  EXPECT_FALSE(m.tape.heldFromSnapshot);
  WriteAndFlush();
  EXPECT_EQ(ReadFile("good.fd")[0], 0x5A);

  host.answer = true;
  RestoreCrafted(dir_, "NEW.CAS", "good.fd");
  EXPECT_EQ(host.questions, std::vector<int>{kMessageConfirmSnapshotMedium});
  host.answer = false;
  RestoreCrafted(dir_, "NEW.CAS", "good.fd");
  EXPECT_EQ(host.questions, std::vector<int>{kMessageConfirmSnapshotMedium});
  EXPECT_FALSE(m.tape.heldFromSnapshot);
}

// Numbers the desktop sizes its window and scales its sound by, out of
// range in the file, take their defaults before anything sees them.
TEST_F(SnapshotMediaTest, HugeZoomAndVolumeTakeTheirDefaults) {
  Machine source;
  RecordingHost quiet;
  source.host = &quiet;
  KeepFilesIn(source, dir_);
  ViewSettings huge;
  huge.zoomWidth = 100000;
  huge.zoomHeight = 2000000000;
  source.settings.volume = 2000000000;
  source.settings.language = -5;
  ASSERT_EQ(SaveSnapshot(source, Path("huge.mrx"), huge), SnapshotResult::kOk);
  // Full screen is 1 or nothing.
  const SnapshotField& fullScreen = kSnapshotFieldTable[21];
  ASSERT_STREQ(fullScreen.content, "FullScreen");
  std::vector<uint8_t> file = ReadFile("huge.mrx");
  file[fullScreen.offset] = 7;
  WriteFile("huge.mrx", file);
  view.fullScreen = true;
  ASSERT_EQ(RestoreSnapshot(m, Path("huge.mrx"), view), SnapshotResult::kOk);
  const Settings defaults;
  const ViewSettings defaultView;
  EXPECT_EQ(view.zoomWidth, defaultView.zoomWidth);
  EXPECT_EQ(view.zoomHeight, defaultView.zoomHeight);
  EXPECT_EQ(m.settings.volume, defaults.volume);
  EXPECT_EQ(m.settings.language, defaults.language);
  EXPECT_FALSE(view.fullScreen);
}

// Changes that could not be written are not replaced without a question.
TEST_F(SnapshotMediaTest, UnwrittenChangesAreReplacedOnlyIfTheUserAgrees) {
  RestoreCrafted(dir_, "good.k7", "good.fd");
  ASSERT_TRUE(LoadDiskFile(m, 0, Path("good.fd")));
  m.disks[0].image[0] = 0x77;
  m.disks[0].modified = true;
  fs::permissions(Path("good.fd"), fs::perms::owner_read);  // the write-back fails
  for (const bool answer : {false, true}) {
    host.questions.clear();
    host.answer = answer;
    EXPECT_EQ(RestoreSnapshot(m, Path("crafted.mrx"), view), answer ? SnapshotResult::kOk : SnapshotResult::kCancelled);
    ASSERT_FALSE(host.questions.empty());
    EXPECT_EQ(host.questions.front(), kMessageConfirmLoseChanges);
    EXPECT_EQ(m.disks[0].image[0], answer ? 0xD5 : 0x77);
  }
  fs::permissions(Path("good.fd"), fs::perms::owner_read | fs::perms::owner_write);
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

// A snapshot's listing is read again at every hard reset, and stays the
// snapshot's through each: shown by the listing's name, never stored in
// korvane.ini, and no .k7 made beside it. Only the user's own choice of
// the file makes it theirs.
TEST_F(SnapshotMediaTest, ASnapshotsListingStaysTheSnapshotsThroughEveryReset) {
  WriteText("sub/list.txt", "10 PRINT \"HI\"\r\n");
  RestoreCrafted(dir_ + "sub/", "list.txt", "");
  m.settings.language = kEnglish;
  for (int reset = 0; reset < 2; ++reset) {
    SCOPED_TRACE(reset);
    HardReset(m);
    EXPECT_TRUE(m.tape.loaded);
    EXPECT_EQ(m.tape.nameOrigin, NameOrigin::kSnapshot);
    EXPECT_EQ(StatusLine(m).tape.substr(4), "Write-protected (snapshot): list.txt");
    const std::vector<uint8_t> settings = EncodeSettings(m, view);
    EXPECT_EQ(std::string(settings.begin() + 16, settings.end()),
              dir_ + "sub/" + '\0' + dir_ + "sub/" + '\0' + dir_ + '\0');
    m.tape.writeProtect = false;  // even unprotected by hand
    WriteAndFlush();
    EXPECT_FALSE(Exists("sub/list.k7"));
    EXPECT_EQ(ReadText("sub/list.txt"), "10 PRINT \"HI\"\r\n");
  }
  m.tape.modified = false;  // the user let the unwritten changes go
  ASSERT_TRUE(LoadTapeFile(m, Path("sub/list.txt")));
  EXPECT_EQ(m.tape.nameOrigin, NameOrigin::kListing);
  EXPECT_EQ(StatusLine(m).tape.find("snapshot"), std::string::npos);
}

TEST_F(SnapshotMediaTest, TheSettingsKeepOnlyTheFolderOfARefusedName) {
  // Stored whole, the name would come back at the next start as the user's.
  RestoreCrafted(dir_ + "sub/", "../victim.txt", "disk.fd");
  const std::vector<uint8_t> refused = EncodeSettings(m, view);
  const std::string refusedPaths(refused.begin() + 16, refused.end());
  EXPECT_EQ(refusedPaths, dir_ + "sub/" + '\0' + dir_ + "sub/" + '\0' + dir_ + '\0');

  host.answer = true;
  RestoreCrafted(dir_, "good.k7", "good.fd");
  const std::vector<uint8_t> kept = EncodeSettings(m, view);
  const std::string keptPaths(kept.begin() + 16, kept.end());
  EXPECT_EQ(keptPaths, dir_ + "good.k7" + '\0' + dir_ + "good.fd" + '\0' + dir_ + '\0');
}

}  // namespace
}  // namespace korvane::test

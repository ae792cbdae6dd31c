// Two Korvanes on one folder: a medium file one of them may write is held
// by it, and the other loads it write-protected and never writes it. Two
// Machines in one process open the file separately, and flock keeps them
// apart as it keeps two processes apart.
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/warnings.h"
#include "device_fixture.h"
#include "devices/disk.h"
#include "devices/tape.h"
#include "devices/unsaved_media.h"
#include "files/snapshot.h"

namespace korvane::test {
namespace {

class MediumLockTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    other.host = &otherHost;
    otherHost.machine = &other;
    KeepFilesIn(other, Directory());
    for (Machine* each : {&m, &other}) {
      each->settings.machineType = 11;  // two drives
      for (DiskDrive& disk : each->disks) disk.writeProtect = false;
      each->tape.writeProtect = false;
    }
  }

  std::string Said(const RecordingHost& machineHost, int row) const { return machineHost.Said(row); }

  RecordingHost otherHost;
  Machine other;
};

TEST_F(MediumLockTest, TheSecondLoadsTheDiskWriteProtectedAndSaysWhy) {
  const std::vector<uint8_t> first = Counting(kDiskImageSize);
  WriteFile("d0.fd", first);
  ASSERT_TRUE(LoadDiskFile(m, 0, Path("d0.fd")));
  ASSERT_TRUE(LoadDiskFile(other, 0, Path("d0.fd")));
  EXPECT_FALSE(m.disks[0].writeProtect);
  EXPECT_TRUE(other.disks[0].writeProtect);
  EXPECT_TRUE(host.warnings.empty());
  EXPECT_EQ(otherHost.warnings, std::vector<int>{kMessageMediumInUse});
  EXPECT_EQ(Said(otherHost, kMessageMediumInUse),
            Path("d0.fd") + " is in use by another Korvane: it is loaded write-protected");
  EXPECT_EQ(otherHost.Said(kMessageMediumInUse, kFrench),
            Path("d0.fd") + " est utilisé par un autre Korvane : il est chargé protégé en écriture");

  // The first writes its changes back; the file is a new one then, and it
  // is still held: the second cannot take it after the first's write.
  m.disks[0].image[5] = 0xEE;
  m.disks[0].modified = true;
  FlushDisk(m, 0);
  EXPECT_FALSE(m.disks[0].modified);
  EXPECT_EQ(ReadFile("d0.fd")[5], 0xEE);
  UnloadDisk(other, 0);
  other.disks[0].writeProtect = false;
  ASSERT_TRUE(LoadDiskFile(other, 0, Path("d0.fd")));
  EXPECT_TRUE(other.disks[0].writeProtect);

  // Protection lifted by hand does not let the second write over the file.
  other.disks[0].writeProtect = false;
  other.disks[0].image[5] = 0x11;
  other.disks[0].modified = true;
  otherHost.warnings.clear();
  FlushDisk(other, 0);
  EXPECT_EQ(otherHost.warnings, std::vector<int>{kMessageMediumInUseNotWritten});
  EXPECT_EQ(Said(otherHost, kMessageMediumInUseNotWritten),
            Path("d0.fd") + " is in use by another Korvane: the changes were not written to it");
  EXPECT_TRUE(other.disks[0].modified);
  EXPECT_EQ(ReadFile("d0.fd")[5], 0xEE);

  // Once the first lets go of the disk, the second writes its changes.
  UnloadDisk(m, 0);
  FlushDisk(other, 0);
  EXPECT_FALSE(other.disks[0].modified);
  EXPECT_EQ(ReadFile("d0.fd")[5], 0x11);
}

TEST_F(MediumLockTest, AWriteProtectedDiskLeavesTheFileFree) {
  WriteFile("d1.fd", Counting(kDiskImageSize));
  m.disks[1].writeProtect = true;
  ASSERT_TRUE(LoadDiskFile(m, 1, Path("d1.fd")));
  ASSERT_TRUE(LoadDiskFile(other, 1, Path("d1.fd")));
  EXPECT_FALSE(other.disks[1].writeProtect);
  EXPECT_TRUE(otherHost.warnings.empty());
}

TEST_F(MediumLockTest, TheSecondLoadsTheTapeWriteProtected) {
  WriteFile("game.k7", Counting(100));
  ASSERT_TRUE(LoadTapeFile(m, Path("game.k7")));
  ASSERT_TRUE(LoadTapeFile(other, Path("game.k7")));
  EXPECT_FALSE(m.tape.writeProtect);
  EXPECT_TRUE(other.tape.writeProtect);
  EXPECT_EQ(otherHost.warnings, std::vector<int>{kMessageMediumInUse});
  // The first's new recording goes to the file; its tape stays held.
  PutTapeByte(m, 0x42);
  FlushTape(m);
  EXPECT_EQ(ReadFile("game.k7")[0], 0x42);
  UnloadTape(other);
  other.tape.writeProtect = false;
  ASSERT_TRUE(LoadTapeFile(other, Path("game.k7")));
  EXPECT_TRUE(other.tape.writeProtect);
  // Unloaded, the tape is free for the second.
  UnloadTape(m);
  UnloadTape(other);
  other.tape.writeProtect = false;
  otherHost.warnings.clear();
  ASSERT_TRUE(LoadTapeFile(other, Path("game.k7")));
  EXPECT_FALSE(other.tape.writeProtect);
  EXPECT_TRUE(otherHost.warnings.empty());
}

TEST_F(MediumLockTest, ASnapshotsMediumTheOtherHoldsIsWriteProtected) {
  WriteFile("d0.fd", Counting(kDiskImageSize));
  ASSERT_TRUE(LoadDiskFile(m, 0, Path("d0.fd")));
  ViewSettings view;
  ASSERT_EQ(SaveSnapshot(m, Path("s.mrx"), view), SnapshotResult::kOk);
  UnloadDisk(m, 0);
  // The snapshot names a writable disk this machine chose, now held by
  // the other.
  ASSERT_TRUE(LoadDiskFile(other, 0, Path("d0.fd")));
  ASSERT_TRUE(host.warnings.empty());
  ASSERT_EQ(RestoreSnapshot(m, Path("s.mrx"), view), SnapshotResult::kOk);
  EXPECT_EQ(m.disks[0].fileName, "d0.fd");
  EXPECT_TRUE(m.disks[0].writeProtect);
  EXPECT_EQ(host.warnings, std::vector<int>{kMessageMediumInUse});
}

// Another program replaces the file under the first Korvane, and a second
// one loads the new file and saves its changes there. The first's changes
// must not land over them, nor, through a link pointed elsewhere, over a
// file it never loaded: they stay in memory, the exit box says why and a
// Save as still saves them.
enum class Replacement { kRenameOver, kDeleteAndRecreate, kLinkRetargeted };

TEST_F(MediumLockTest, AFileReplacedSinceTheLoadIsNotWrittenOver) {
  namespace fs = std::filesystem;
  const std::vector<uint8_t> loaded = Counting(kDiskImageSize), replacing = Counting(kDiskImageSize, 7);
  const struct {
    const char* what;
    Replacement replacement;
    MediumUnit unit;
  } cases[] = {
      {"disk renamed over", Replacement::kRenameOver, MediumUnit::kDisk0},
      {"disk deleted and made again", Replacement::kDeleteAndRecreate, MediumUnit::kDisk0},
      {"disk's link retargeted", Replacement::kLinkRetargeted, MediumUnit::kDisk0},
      {"tape renamed over", Replacement::kRenameOver, MediumUnit::kTape},
      {"tape's link retargeted", Replacement::kLinkRetargeted, MediumUnit::kTape},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool tape = c.unit == MediumUnit::kTape;
    const std::string name = tape ? "m.k7" : "m.fd", path = Path(name);
    for (const char* each : {"m.k7", "m.fd", "a.img", "b.img", "new", "saved.fd", "saved.k7"})
      fs::remove(Path(each));
    if (c.replacement == Replacement::kLinkRetargeted) {
      WriteFile("a.img", loaded);
      fs::create_symlink("a.img", path);
    } else {
      WriteFile(name, loaded);
    }
    auto load = [&](Machine& machine) {
      return tape ? LoadTapeFile(machine, path) : LoadDiskFile(machine, 0, path);
    };
    auto change = [&](Machine& machine, uint8_t value) {
      if (tape) {
        SetTapePosition(machine, 0);
        PutTapeByte(machine, value);
      } else {
        machine.disks[0].image[0] = value;
        machine.disks[0].modified = true;
      }
    };
    // An unloaded tape is write-protected again.
    m.tape.writeProtect = other.tape.writeProtect = false;
    ASSERT_TRUE(load(m));
    ASSERT_FALSE(UnitMedium(m, c.unit).writeProtect);
    change(m, 0xAA);

    switch (c.replacement) {
      case Replacement::kRenameOver:
        WriteFile("new", replacing);
        fs::rename(Path("new"), path);
        break;
      case Replacement::kDeleteAndRecreate:
        fs::remove(path);
        WriteFile(name, replacing);
        break;
      case Replacement::kLinkRetargeted:
        WriteFile("b.img", replacing);
        fs::remove(path);
        fs::create_symlink("b.img", path);
        break;
    }
    // The second Korvane takes the file now there and saves its changes.
    otherHost.warnings.clear();
    ASSERT_TRUE(load(other));
    ASSERT_FALSE(UnitMedium(other, c.unit).writeProtect);
    change(other, 0xBB);
    ASSERT_FALSE(WriteBackUnit(other, c.unit));
    EXPECT_EQ(ReadFile(name)[0], 0xBB);

    host.warnings.clear();
    const std::optional<WriteFailure> failure = WriteBackUnit(m, c.unit);
    if (c.replacement == Replacement::kLinkRetargeted) {
      // Written to the file loaded; the link's new target keeps the
      // second's changes.
      EXPECT_FALSE(failure);
      EXPECT_EQ(ReadFile("a.img")[0], 0xAA);
      EXPECT_EQ(ReadFile("b.img")[0], 0xBB);
      EXPECT_TRUE(fs::is_symlink(path));
      UnloadDisk(m, 0);
      UnloadTape(m);
      UnloadDisk(other, 0);
      UnloadTape(other);
      continue;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->error, ESTALE);
    EXPECT_EQ(WriteFailureReason(*failure, kEnglish), "it was replaced by another file since it was loaded");
    EXPECT_EQ(ReadFile(name)[0], 0xBB);
    EXPECT_TRUE(HasUnsavedChanges(m, c.unit));
    // A flush that warns names the file and says what happened.
    FlushTape(m);
    FlushDisk(m, 0);
    EXPECT_EQ(host.warnings, std::vector<int>{kMessageMediumReplacedNotWritten});
    EXPECT_EQ(Said(host, kMessageMediumReplacedNotWritten),
              path + " was replaced by another file since it was loaded: the changes were not written to it");
    EXPECT_EQ(ReadFile(name)[0], 0xBB);

    const std::string saved = tape ? "saved.k7" : "saved.fd";
    EXPECT_FALSE(SaveUnitAs(m, c.unit, Path(saved)));
    EXPECT_EQ(ReadFile(saved)[0], 0xAA);
    EXPECT_EQ(ReadFile(name)[0], 0xBB);
    UnloadDisk(m, 0);
    UnloadTape(m);
    UnloadDisk(other, 0);
    UnloadTape(other);
  }
}

}  // namespace
}  // namespace korvane::test

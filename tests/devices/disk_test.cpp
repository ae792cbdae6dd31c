/*
 * Checks the disk trap handlers and the loading and writing back of disk images. Requests go in as
 * the emulated program would leave them, as bytes in RAM, and the results are read from the status
 * byte, the carry, the program counter and the drive's in-memory image. The image and its modified
 * flag link the two halves: a sector write or a format changes the image and sets the flag, and a
 * later flush or unload writes the file because of it. The recording host collects warnings,
 * pauses and drive activity, so the tests can check those as well.
 */
#include "devices/disk.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/messages.h"
#include "core/warnings.h"

#include "device_fixture.h"

namespace korvane::test {
namespace {

// Address handed to the sector trap to continue at; Request checks that the program counter ends
// there whether the command succeeded or failed.
constexpr uint16_t kResume = 0x096C;
constexpr uint16_t kBuffer = 0x3000;
constexpr uint16_t kStatus = 0xBDC6;

// The product binds before the XOR, so the sector number is mixed into the low byte of the offset.
// Without it the bytes would repeat every 256 and a read of the wrong sector would go unnoticed.
// Offset 0 gives 0x00, while offset 512, the next sector's first byte, gives 0x1F.
uint8_t PatternByte(int offset) { return static_cast<uint8_t>(offset ^ (offset >> 9) * 31); }

// Drive 0 holds the pattern, while drive 1 keeps the image the machine was built with, which the
// write and copy tests expect to be zero. Both start writable.
class DiskTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    for (int i = 0; i < kDiskImageSize; ++i) m.disks[0].image[i] = PatternByte(i);
    m.disks[0].fileName = "zero.fd";
    m.disks[0].writeProtect = false;
    m.disks[1].fileName = "one.fd";
    m.disks[1].writeProtect = false;
  }

  // Reaches the RAM array directly, without the address decoding that ReadMemory and WriteMemory
  // go through.
  uint8_t& Ram(uint16_t address) { return m.memory.ram[address]; }

  // Returns true when the request succeeded (carry clear).
  bool Request(int command, int drive, int cylinderSide = 0, int sector = 1) {
    // The parameter block is command, drive, cylinder with the side in bit 7, sector counted from
    // 1, then the buffer address with its high byte first. The status byte follows at 0xBDC6.
    Ram(0xBDC0) = static_cast<uint8_t>(command);
    Ram(0xBDC1) = static_cast<uint8_t>(drive);
    Ram(0xBDC2) = static_cast<uint8_t>(cylinderSide);
    Ram(0xBDC3) = static_cast<uint8_t>(sector);
    Ram(0xBDC4) = kBuffer >> 8;
    Ram(0xBDC5) = kBuffer & 0xFF;
    // No case expects 0x55, so a handler that forgets to store a status is caught.
    Ram(kStatus) = 0x55;
    m.cpu.pc = 0x08EF;
    // Carry starts clear, so a failure shows only if the handler sets it.
    m.cpu.cc = 0xD0;
    DiskSectorTrap(m, kResume);
    EXPECT_EQ(m.cpu.pc, kResume);
    return (m.cpu.cc & kFlagC) == 0;
  }
};

// The expected offset is (cylinder * 18 + side * 9 + sector - 1) * 512. For 0xCF, sector 9, that
// is cylinder 79, side 1: (1422 + 9 + 8) * 512 = 736768. An address outside the image still
// reports success with status 0, but leaves the buffer as it was.
TEST_F(DiskTest, ReadSectorCopiesTheAddressedBytes) {
  struct Case {
    const char* what;
    int drive, cylinderSide, sector;
    int offset;  // -1: nothing transferred
  } cases[] = {
      {"cylinder 0 side 1 sector 1", 0, 0x80, 1, 4608},
      {"cylinder 79 side 1 sector 9", 0, 0xCF, 9, 736768},
      {"cylinder 3 side 0 sector 4", 0, 0x03, 4, (3 * 18 + 3) * 512},
      {"drive bits above bit 0 ignored", 0xFE, 0x00, 2, 512},
      {"cylinder 80 lies past the image", 0, 0x50, 1, -1},
      {"sector 0 of cylinder 0 lies before it", 0, 0x00, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One byte more than a sector is filled, so the check after the loop catches a transfer that
    // runs past 512 bytes.
    std::fill(m.memory.ram.begin() + kBuffer, m.memory.ram.begin() + kBuffer + 513, 0xAA);
    EXPECT_TRUE(Request(2, c.drive, c.cylinderSide, c.sector));
    EXPECT_EQ(Ram(kStatus), 0x00);
    for (int k = 0; k < 512; ++k) {
      uint8_t expected = c.offset < 0 ? 0xAA : PatternByte(c.offset + k);
      ASSERT_EQ(Ram(kBuffer + k), expected) << k;
    }
    EXPECT_EQ(Ram(kBuffer + 512), 0xAA);
  }
}

// 0x81 is cylinder 1 on side 1, so sector 2 is the image's sector 18 + 9 + 1 = 28, at byte 14336.
// The zero bytes on either side of it show that nothing else was overwritten.
TEST_F(DiskTest, WriteSectorStoresMemoryAndMarksTheDisk) {
  for (int k = 0; k < 512; ++k) Ram(kBuffer + k) = static_cast<uint8_t>(k * 3);
  EXPECT_TRUE(Request(3, 1, 0x81, 2));
  const int offset = (18 + 9 + 1) * 512;
  for (int k = 0; k < 512; ++k) ASSERT_EQ(m.disks[1].image[offset + k], static_cast<uint8_t>(k * 3));
  EXPECT_EQ(m.disks[1].image[offset - 1], 0);
  EXPECT_EQ(m.disks[1].image[offset + 512], 0);
  EXPECT_TRUE(m.disks[1].modified);
  EXPECT_FALSE(m.disks[0].modified);
  // The activity mark follows the cylinder.
  EXPECT_EQ(m.disks[1].shownTrack, 1);
  EXPECT_EQ(host.diskActivity, std::vector<int>{1});
}

// Write protection fails the check, write and format commands with 0x40, but lets restore, read
// and command 4 through. A missing disk and command 6 both give 0x80.
TEST_F(DiskTest, CommandsAndTheirStatus) {
  struct Case {
    const char* what;
    int command;
    bool noDisk, writeProtect;
    bool succeeds;
    uint8_t status;
  } cases[] = {
      {"restore", 0, false, true, true, 0x00},
      {"check", 1, false, false, true, 0x00},
      {"check protected", 1, false, true, false, 0x40},
      {"write protected", 3, false, true, false, 0x40},
      {"format protected", 5, false, true, false, 0x40},
      {"read protected", 2, false, true, true, 0x00},
      {"command 4", 4, false, true, true, 0x00},
      {"command 6", 6, false, false, false, 0x80},
      {"no disk", 2, true, false, false, 0x80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DiskDrive& disk = m.disks[0];
    // An empty file name is what marks a drive as having no disk.
    disk.fileName = c.noDisk ? "" : "zero.fd";
    disk.writeProtect = c.writeProtect;
    disk.modified = false;
    Ram(0x00C3) = 9;
    Ram(0x00C4) = 0;
    // A full copy, so that a failing command can be shown to leave the whole image alone.
    std::vector<uint8_t> before = disk.image;
    EXPECT_EQ(Request(c.command, 0, 0x02, 3), c.succeeds);
    EXPECT_EQ(Ram(kStatus), c.status);
    if (!c.succeeds) {
      EXPECT_FALSE(disk.modified);
      EXPECT_TRUE(disk.image == before);
    }
  }
  // Restore put the ROM's head back on cylinder 0 and side 0.
  m.disks[0].fileName = "zero.fd";
  // Both bytes start at values other than the ones restore leaves, so the checks below cannot pass
  // by chance. The side byte is inverted: 1 selects side 0.
  Ram(0x00C3) = 9;
  Ram(0x00C4) = 0;
  Request(0, 0);
  EXPECT_EQ(Ram(0x00C3), 0);
  EXPECT_EQ(Ram(0x00C4), 1);
}

// Format takes its track from the work bytes at 0x00C3 and 0x00C4, not from the parameter block,
// which stays at cylinder 0 here. Selector 0 means side 1, so cylinder 5 with selector 0 is track
// 5 * 2 + 1 = 11, at 11 * 4608 = 50688. A track beyond the image is accepted and fills nothing.
TEST_F(DiskTest, FormatFillsOneTrack) {
  struct Case {
    int cylinder, sideSelector;
    int firstByte;  // -1: the track lies beyond the image
  } cases[] = {{5, 0, 50688}, {5, 1, 46080}, {79, 0, 159 * 4608}, {80, 1, -1}, {255, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cylinder * 2 + (c.sideSelector == 0));
    DiskDrive& disk = m.disks[1];
    // Cleared for each case, or the tracks formatted earlier would be counted too.
    disk.image.assign(kDiskImageSize, 0x00);
    Ram(0x00C3) = static_cast<uint8_t>(c.cylinder);
    Ram(0x00C4) = static_cast<uint8_t>(c.sideSelector);
    EXPECT_TRUE(Request(5, 1));
    int filled = static_cast<int>(std::count(disk.image.begin(), disk.image.end(), 0xE5));
    if (c.firstByte < 0) {
      EXPECT_EQ(filled, 0);
      continue;
    }
    EXPECT_EQ(filled, 4608);
    EXPECT_EQ(disk.image[c.firstByte], 0xE5);
    EXPECT_EQ(disk.image[c.firstByte + 4607], 0xE5);
    EXPECT_TRUE(disk.modified);
  }
}

class DiskCopyTest : public DiskTest {
 protected:
  // The trap gets two addresses: 0x0D75 to continue at after a copy and 0x0D78 after an error. B
  // is zeroed first, so an error code found there comes from the trap.
  void Copy(int source, int destination) {
    Ram(0x00FD) = static_cast<uint8_t>(source);
    Ram(0x00FE) = static_cast<uint8_t>(destination);
    m.cpu.pc = 0x0D6B;
    m.cpu.b = 0;
    DiskCopyTrap(m, 0x0D75, 0x0D78);
  }
};

TEST_F(DiskCopyTest, CopiesTheWholeDiskWhilePaused) {
  Copy(0, 1);
  EXPECT_EQ(m.cpu.pc, 0x0D75);
  EXPECT_TRUE(m.disks[1].image == m.disks[0].image);
  EXPECT_TRUE(m.disks[1].modified);
  EXPECT_FALSE(m.disks[0].modified);
  EXPECT_EQ(host.pauseCalls, (std::vector<bool>{true, false}));
  // 160 tracks, two sides of 80 cylinders, at 50 ms each make 8000 ms; the 320 activity calls
  // below are two per track.
  EXPECT_EQ(host.sleptMilliseconds, 160 * 50);
  EXPECT_EQ(host.diskActivity.size(), 320u);
  EXPECT_EQ(m.disks[1].shownTrack, 160);
}

// Drive numbers are not cut down to bit 0 here as they are in a sector request, so 2 and 0xFF are
// refused. The pause is lifted after a refusal too.
TEST_F(DiskCopyTest, RefusedCopiesReportDiskBasicErrors) {
  struct Case {
    const char* what;
    int source, destination;
    bool protect;
    uint8_t error;
  } cases[] = {
      {"destination protected", 0, 1, true, 42},
      {"no such source drive", 2, 1, false, 34},
      {"no such destination drive", 0, 0xFF, false, 34},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.disks[1].writeProtect = c.protect;
    host.pauseCalls.clear();
    Copy(c.source, c.destination);
    EXPECT_EQ(m.cpu.b, c.error);
    EXPECT_EQ(m.cpu.pc, 0x0D78);
    EXPECT_EQ(host.pauseCalls, (std::vector<bool>{true, false}));
  }
  // The last case left drive 1 writable, so error 34 can only come from the empty source drive.
  m.disks[0].fileName.clear();
  Copy(0, 1);
  EXPECT_EQ(m.cpu.b, 34);
  EXPECT_FALSE(m.disks[1].modified);
  // A copy would have left PatternByte(100), which is 100, in this place.
  EXPECT_EQ(m.disks[1].image[100], 0);
}

TEST_F(DiskTest, LoadingFillsAShortFileWithZerosAndFlushWritesItWhole) {
  std::vector<uint8_t> half(kDiskImageSize / 2, 0x5A);
  WriteFile("half.fd", half);
  DiskDrive& disk = m.disks[0];
  disk.fileName = "half.fd";
  ASSERT_TRUE(LoadDisk(m, 0));
  EXPECT_EQ(disk.image[kDiskImageSize / 2 - 1], 0x5A);
  EXPECT_EQ(disk.image[kDiskImageSize / 2], 0x00);
  EXPECT_FALSE(disk.modified);

  FlushDisk(m, 0);
  EXPECT_EQ(ReadFile("half.fd").size(), half.size());  // unchanged: not written
  // Editing the image directly bypasses the trap, so the modified flag has to be set by hand. The
  // byte lies in the half the file did not have, which shows that the flush writes the full size.
  disk.image[kDiskImageSize - 1] = 0x11;
  disk.modified = true;
  FlushDisk(m, 0);
  std::vector<uint8_t> written = ReadFile("half.fd");
  ASSERT_EQ(written.size(), static_cast<size_t>(kDiskImageSize));
  EXPECT_EQ(written.back(), 0x11);
  EXPECT_FALSE(disk.modified);
}

// The image keeps its fixed size whatever the file's length, and the 100 bytes beyond it are left
// out.
TEST_F(DiskTest, LongerFilesLoadOnlyTheImage) {
  WriteFile("long.fd", std::vector<uint8_t>(kDiskImageSize + 100, 0x33));
  m.disks[1].fileName = "long.fd";
  ASSERT_TRUE(LoadDisk(m, 1));
  EXPECT_EQ(m.disks[1].image.size(), static_cast<size_t>(kDiskImageSize));
  EXPECT_EQ(m.disks[1].image.back(), 0x33);
}

// Every size but the image's own is named with the file; a larger file is
// never written to, even once its protection is lifted, since writing the
// image back would cut it.
TEST_F(DiskTest, FilesOfAnotherSizeAreNamedAndLargerOnesKeptWhole) {
  struct Case {
    size_t size;
    int warning;  // 0: none
    bool writable;
    size_t sizeAfterAWrite;
  };
  const Case cases[] = {
      {0, 0, true, kDiskImageSize},  // a new blank disk
      {3, kMessageDiskTooSmall, true, kDiskImageSize},
      {kDiskImageSize / 2, kMessageDiskTooSmall, true, kDiskImageSize},
      {kDiskImageSize - 1, kMessageDiskTooSmall, true, kDiskImageSize},
      {kDiskImageSize, 0, true, kDiskImageSize},
      {kDiskImageSize + 1, kMessageDiskTooLarge, false, kDiskImageSize + 1},
      {2 * kDiskImageSize, kMessageDiskTooLarge, false, 2 * kDiskImageSize},
  };
  DiskDrive& disk = m.disks[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    WriteFile("d.fd", std::vector<uint8_t>(c.size, 0x33));
    disk.fileName = "d.fd";
    disk.writeProtect = false;
    host.warnings.clear();
    ASSERT_TRUE(LoadDisk(m, 0));
    // Looks at the last byte that came from the file: index 2 for a size of 3, and the image's
    // last byte for a file twice as long. An empty file has no such byte, so index 0 is read and
    // must be zero.
    EXPECT_EQ(disk.image[std::min<size_t>(c.size, kDiskImageSize) - (c.size > 0)], c.size > 0 ? 0x33 : 0x00);
    if (c.warning == 0) {
      EXPECT_TRUE(host.warnings.empty());
    } else {
      EXPECT_EQ(host.warnings, std::vector<int>{c.warning});
      EXPECT_EQ(host.Last(c.warning).name, Path("d.fd"));
      EXPECT_EQ(host.Last(c.warning).number, static_cast<int64_t>(c.size));
    }
    EXPECT_EQ(disk.writeProtect, !c.writable);

    // Lifting the protection shows that an oversized file is refused for its size and not merely
    // for the flag that loading set.
    disk.writeProtect = false;
    EXPECT_EQ(Request(3, 0), c.writable);
    EXPECT_EQ(disk.modified, c.writable);
    // Forces the flush to decide for itself: it must leave an oversized file at its length and
    // still clear the flag.
    disk.modified = true;  // as a snapshot may leave it
    FlushDisk(m, 0);
    EXPECT_EQ(ReadFile("d.fd").size(), c.sizeAfterAWrite);
    EXPECT_FALSE(disk.modified);
  }
}

TEST_F(DiskTest, FoldersAndDevicesAreRefused) {
  std::filesystem::create_directory(Path("folder.fd"));
  std::vector<std::string> paths = {Path("folder.fd")};
  // The device exists only on Unix-like systems; a read of it never reaches an end, so it has to
  // be refused before its contents are loaded.
  if (std::filesystem::exists("/dev/zero")) paths.push_back("/dev/zero");
  for (bool interactive : {false, true}) {
    for (const std::string& path : paths) {
      SCOPED_TRACE(path);
      host.warnings.clear();
      const std::filesystem::path p(path);
      // Set again in each round because a refusal empties the file name. The folder carries its
      // trailing slash, since the name is joined straight onto it.
      m.disks[1].directory = p.parent_path().string() + "/";
      m.disks[1].fileName = p.filename().string();
      EXPECT_FALSE(interactive ? LoadDiskFile(m, 1, path) : LoadDisk(m, 1));
      EXPECT_TRUE(m.disks[1].fileName.empty());
      EXPECT_EQ(host.warnings, std::vector<int>{kMessageNotARegularFile});
      EXPECT_EQ(host.Last(kMessageNotARegularFile).name, path);
    }
  }
}

// The new disk is writable, so it can be formatted at once; an existing
// one chosen next keeps the drive's write protection.
TEST_F(DiskTest, ChoosingANewNameCreatesAnEmptyWritableFile) {
  m.disks[1].writeProtect = true;
  ASSERT_TRUE(LoadDiskFile(m, 1, Path("new.fd")));
  EXPECT_FALSE(m.disks[1].writeProtect);
  EXPECT_EQ(m.disks[1].fileName, "new.fd");
  EXPECT_EQ(std::count(m.disks[1].image.begin(), m.disks[1].image.end(), 0), kDiskImageSize);
  EXPECT_TRUE(Exists("new.fd"));
  // Choosing the name creates the file with no bytes in it; the blank image exists only in memory
  // so far.
  EXPECT_EQ(ReadFile("new.fd").size(), 0u);

  // The same file exists by now, so this goes the other way and the protection stays on.
  m.disks[0].writeProtect = true;
  ASSERT_TRUE(LoadDiskFile(m, 0, Path("new.fd")));
  EXPECT_TRUE(m.disks[0].writeProtect);
}

TEST_F(DiskTest, MediaThatCannotBeOpened) {
  // Chosen by the user: warned. Stored from an earlier run: emptied quietly.
  EXPECT_FALSE(LoadDiskFile(m, 0, Path("no-folder/new.fd")));
  EXPECT_TRUE(m.disks[0].fileName.empty());
  // The folder that failed is not remembered; the drive still points at the scratch directory.
  EXPECT_EQ(m.disks[0].directory, Path(""));
  EXPECT_EQ(host.warnings, std::vector<int>{kMessageDiskFile});
  // The warning names the file and the system's reason.
  EXPECT_EQ(host.Said(kMessageDiskFile, kEnglish),
            "The disk image " + Path("no-folder/new.fd") + " could not be opened or created: " + std::strerror(ENOENT));

  m.disks[1].directory = Path("no-folder/");
  EXPECT_FALSE(LoadDisk(m, 1));
  EXPECT_TRUE(m.disks[1].fileName.empty());
  // Still the one warning from the first half, so LoadDisk added none.
  EXPECT_EQ(host.warnings.size(), 1u);
}

TEST_F(DiskTest, FailedWriteBackWarnsAndKeepsTheChanges) {
  DiskDrive& disk = m.disks[0];
  // This folder does not exist yet, which is what makes the write fail.
  disk.directory = Path("gone/");
  disk.modified = true;
  FlushDisk(m, 0);
  EXPECT_EQ(host.warnings, std::vector<int>{kMessageWriteFailed});
  EXPECT_NE(host.Said(kMessageWriteFailed, kEnglish).find(Path("gone/zero.fd")), std::string::npos);
  EXPECT_TRUE(disk.modified);

  // Neither a reset's reload nor an unload may drop the unsaved image.
  EXPECT_TRUE(LoadDisk(m, 0));
  UnloadDisk(m, 0);
  EXPECT_EQ(disk.fileName, "zero.fd");
  // PatternByte(1000) is 0xE8 ^ 0x1F = 0xF7, so an image that had been blanked would show here.
  EXPECT_EQ(disk.image[1000], PatternByte(1000));

  // With the folder in place the same unload can write the file, and only then does it empty the
  // drive and clear the flag.
  std::filesystem::create_directory(Path("gone"));
  UnloadDisk(m, 0);
  EXPECT_TRUE(disk.fileName.empty());
  EXPECT_FALSE(disk.modified);
  EXPECT_EQ(ReadFile("gone/zero.fd")[1000], PatternByte(1000));
}

TEST_F(DiskTest, UnloadKeepsTheFolderForTheNextDialog) {
  m.disks[0].directory = Path("disks/");
  // The image is unmodified, so the missing folder does not matter: there is nothing to write
  // back.
  UnloadDisk(m, 0);
  EXPECT_TRUE(m.disks[0].fileName.empty());
  EXPECT_EQ(m.disks[0].directory, Path("disks/"));
  // A sector request now finds no disk.
  EXPECT_FALSE(Request(2, 0));
  EXPECT_EQ(Ram(kStatus), 0x80);
}

// The same request through a disk configuration's own memory map: the
// parameter block and the ROM's work bytes must be RAM there after a reset.
TEST_F(DeviceTest, SectorTrapOnAResetDiskMachine) {
  for (int type : {8, 11}) {
    SCOPED_TRACE(type);
    m.settings.machineType = type;
    m.romDirectory = Path("rom/");
    HardReset(m);
    // The drive is filled after the reset, so that nothing done by the reset can replace its
    // contents.
    DiskDrive& disk = m.disks[1];
    disk.fileName = "one.fd";
    disk.writeProtect = false;
    disk.image.assign(kDiskImageSize, 0);
    // Byte 7 of cylinder 0, side 1, sector 1, which the request below addresses as 0x80 and 1. It
    // should arrive at kBuffer + 7, the buffer address being sent as 0x30, 0x00.
    disk.image[4608 + 7] = 0x42;
    const uint8_t request[] = {2, 1, 0x80, 1, 0x30, 0x00};
    // Written through WriteMemory and not Ram, because the machine's own decoding is what is being
    // tested.
    for (int i = 0; i < 6; ++i) WriteMemory(m, static_cast<uint16_t>(0xBDC0 + i), request[i]);
    DiskSectorTrap(m, kResume);
    EXPECT_EQ(m.cpu.cc & kFlagC, 0);
    EXPECT_EQ(ReadMemory(m, kStatus), 0x00);
    EXPECT_EQ(ReadMemory(m, kBuffer + 7), 0x42);

    WriteMemory(m, 0xBDC0, 0);  // restore
    DiskSectorTrap(m, kResume);
    EXPECT_EQ(ReadMemory(m, 0x00C4), 1);
  }
}

}  // namespace
}  // namespace korvane::test

/*
 * Checks how settings become the bytes of korvane.ini, how they are read back, and who may write
 * them when two machines share a directory. The file is 16 fixed bytes, then the paths of the
 * tape, drive 0 and drive 1, ended by 0 bytes. Tests either save from the fixture's machine and
 * view, or patch the fixed bytes, write them with Load and look at what LoadSettings left in that
 * same pair, which carries over from one Load to the next within a test.
 */
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/warnings.h"
#include "files/files_fixture.h"
#include "files/settings.h"

namespace korvane::test {
namespace {

// Two-byte numbers are stored high byte first: 0x03, 0xE8 at offset 4 is 1000 kHz, and 0x00, 0xC8
// at offset 7 is a zoom width of 200. The last three bytes are the ends of three empty paths.
const std::vector<uint8_t> kDefaultFile = {0x04, 0x00, 0x0B, 0x47, 0x03, 0xE8, 0x00, 0x00, 0xC8, 0x00,
                                           0xC8, 0x00, 0x00, 0xF0, 0x00, 0x04, 0x00, 0x00, 0x00};

class SettingsTest : public FilesTest {
 protected:
  // The 16 fixed bytes of the default file, patched at `offset`.
  static std::vector<uint8_t> FixedWith(size_t offset, std::vector<uint8_t> patch) {
    std::vector<uint8_t> bytes(kDefaultFile.begin(), kDefaultFile.begin() + 16);
    // Nothing checks the bounds here: offset plus the patch's size must not exceed 16. An empty
    // patch gives the default bytes unchanged.
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<long>(offset));
    return bytes;
  }
  bool Load(const std::vector<uint8_t>& file) {
    WriteFile("korvane.ini", file);
    return LoadSettings(m, view);
  }
};

TEST_F(SettingsTest, DefaultsWithNoMediaEncodeToNineteenBytes) {
  m.settings.language = 1;
  m.tape.writeProtect = false;
  SetDefaultSettings(m);
  // With the folders emptied each path shrinks to its 0 byte, which gives 16 + 3 = 19 bytes.
  m.tape.directory.clear();
  for (DiskDrive& disk : m.disks) disk.directory.clear();
  EXPECT_EQ(EncodeSettings(m, view), kDefaultFile);
  EXPECT_TRUE(m.tape.present);
  EXPECT_TRUE(m.memory.ef9345Video);
}

// New settings type by character; a korvane.ini that says keys by place
// (every file older than the choice) keeps saying so.
TEST_F(SettingsTest, TypingByCharacterIsTheDefaultButAStoredChoiceStays) {
  EXPECT_FALSE(Load({})) << "no file";
  EXPECT_TRUE(m.settings.typeByCharacter);
  // The default flag byte 0x47 without its 0x40 bit is 0x07, so only the typing choice differs
  // from a default file.
  ASSERT_TRUE(Load(FixedWith(3, {0x07})));
  EXPECT_FALSE(m.settings.typeByCharacter);
}

TEST_F(SettingsTest, SavedFileReadsBackTheSameValues) {
  m.settings.language = 1;
  m.settings.machineType = 2;
  m.settings.optionalRam = true;
  m.settings.stopOnInvalidOpcode = true;
  m.settings.frequencyKhz = 9999;
  m.settings.joystickAssignment = 1;
  view.zoomWidth = 1;
  view.zoomHeight = 999;
  view.integerScaling = true;
  m.settings.breakpointAddress = 0x1234;
  m.settings.patchAddress = 0xF000;
  m.settings.volume = 9;
  m.settings.typeByCharacter = true;
  m.tape.writeProtect = false;
  m.disks[1].writeProtect = false;
  m.tape.fileName = "space.k7";
  m.disks[0].directory = "/floppies/";
  m.disks[1].directory.clear();
  ASSERT_TRUE(SaveSettings(m, view));

  // A fresh machine shows that the values come from the file; it needs the same program directory
  // to find korvane.ini.
  Machine other;
  other.programDirectory = dir_;
  ViewSettings otherView;
  otherView.fullScreen = true;
  ASSERT_TRUE(LoadSettings(other, otherView));
  const Settings& s = other.settings;
  EXPECT_EQ(s.language, 1);
  EXPECT_EQ(s.machineType, 2);
  EXPECT_TRUE(s.optionalRam);
  EXPECT_TRUE(s.stopOnInvalidOpcode);
  EXPECT_EQ(s.frequencyKhz, 9999);
  EXPECT_EQ(s.joystickAssignment, 1);
  EXPECT_EQ(otherView.zoomWidth, 1);
  EXPECT_EQ(otherView.zoomHeight, 999);
  EXPECT_TRUE(otherView.integerScaling);
  EXPECT_TRUE(otherView.fullScreen) << "korvane.ini keeps no full screen: the window's stays";
  EXPECT_EQ(s.breakpointAddress, 0x1234);
  EXPECT_EQ(s.patchAddress, 0xF000);
  EXPECT_EQ(s.volume, 9);
  EXPECT_TRUE(s.typeByCharacter);
  EXPECT_EQ(EncodeSettings(m, view)[3] & 0x40, 0x40);  // a flag older files leave clear
  EXPECT_FALSE(other.tape.writeProtect);
  EXPECT_TRUE(other.disks[0].writeProtect);
  EXPECT_FALSE(other.disks[1].writeProtect);
  EXPECT_TRUE(other.memory.ef9345Video);
  EXPECT_EQ(other.tape.directory, dir_);
  EXPECT_EQ(other.tape.fileName, "space.k7");
  // A folder alone is remembered for the next file dialog.
  EXPECT_EQ(other.disks[0].directory, "/floppies/");
  EXPECT_EQ(other.disks[0].fileName, "");
  // Nothing stored: the program directory and one more slash.
  EXPECT_EQ(other.disks[1].directory, dir_ + "/");
}

TEST_F(SettingsTest, OutOfRangeValuesKeepTheirDefaultOneByOne) {
  struct Case {
    const char* what;
    size_t offset;
    std::vector<uint8_t> bytes;
    // Exactly one of the two member pointers is set in a case; the check below picks the structure
    // to read by which one is null.
    int Settings::*field;
    int ViewSettings::*viewField;
    int expected;
  };
  // Cases sit on both sides of a limit: 0x270F is 9999 and is taken, 0x2710 is 10000 and falls
  // back to 1000. Machine 7 is refused although 0 and 11 are valid, so the type is no plain range.
  // The volume is judged as a whole byte: 0x10 gives the default 4, not the 0 that its low four
  // bits would give.
  const Case cases[] = {
      {"frequency 99", 4, {0x00, 0x63}, &Settings::frequencyKhz, nullptr, 1000},
      {"frequency 100", 4, {0x00, 0x64}, &Settings::frequencyKhz, nullptr, 100},
      {"frequency 9999", 4, {0x27, 0x0F}, &Settings::frequencyKhz, nullptr, 9999},
      {"frequency 10000", 4, {0x27, 0x10}, &Settings::frequencyKhz, nullptr, 1000},
      {"zoom width 0", 7, {0x00, 0x00}, nullptr, &ViewSettings::zoomWidth, 200},
      {"zoom width 1", 7, {0x00, 0x01}, nullptr, &ViewSettings::zoomWidth, 1},
      {"zoom height 999", 9, {0x03, 0xE7}, nullptr, &ViewSettings::zoomHeight, 999},
      {"zoom height 1000", 9, {0x03, 0xE8}, nullptr, &ViewSettings::zoomHeight, 200},
      {"machine 12", 2, {12}, &Settings::machineType, nullptr, 11},
      {"machine 7", 2, {7}, &Settings::machineType, nullptr, 11},
      {"machine 0", 2, {0}, &Settings::machineType, nullptr, 0},
      {"language 2", 1, {2}, &Settings::language, nullptr, 0},
      {"joystick 2", 6, {2}, &Settings::joystickAssignment, nullptr, 0},
      {"volume with bit 4", 15, {0x10}, &Settings::volume, nullptr, 4},
      {"volume 9", 15, {0x09}, &Settings::volume, nullptr, 9},
      {"volume 10", 15, {0x0A}, &Settings::volume, nullptr, 4},
      {"volume 15", 15, {0x0F}, &Settings::volume, nullptr, 4},
      {"volume as a signed byte", 15, {0xE0}, &Settings::volume, nullptr, 4},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = FixedWith(c.offset, c.bytes);
    file[13] = 0x12;  // the other fields are still taken
    view.zoomWidth = view.zoomHeight = 50;  // a file's zoom out of range takes the default, not this
    ASSERT_TRUE(Load(file)) << c.what;
    EXPECT_EQ(c.field ? m.settings.*c.field : view.*c.viewField, c.expected) << c.what;
    // Byte 13 is the high byte of the patch address, so 0xF000 becomes 0x1200. One refused value
    // must neither fail the load nor stop the fields after it.
    EXPECT_EQ(m.settings.patchAddress, 0x1200) << c.what;
  }
}

TEST_F(SettingsTest, MissingShortOrForeignFilesLeaveTheDefaults) {
  m.settings.language = 1;
  m.tape.fileName = "old.k7";
  // This has to come before the first Load, which creates the file. A false result still resets
  // the machine: the language and the tape's name set above are gone.
  EXPECT_FALSE(LoadSettings(m, view));  // no file at all
  EXPECT_EQ(m.settings.language, 0);
  EXPECT_EQ(m.tape.fileName, "");

  // Both files carry language 1, so a language of 0 afterwards proves that none of their bytes
  // were used. The first differs in byte 0, 3 instead of 4; the second is one byte short of the
  // fixed 16.
  std::vector<uint8_t> foreign = FixedWith(0, {3, 1});
  std::vector<uint8_t> shortFile = FixedWith(1, {1});
  shortFile.resize(15);
  for (const auto& file : {foreign, shortFile}) {
    EXPECT_FALSE(Load(file));
    EXPECT_EQ(m.settings.language, 0);
    EXPECT_EQ(m.settings.machineType, 11);
  }
}

TEST_F(SettingsTest, PathsCutShortByTheEndOfTheFileStillCount) {
  std::vector<uint8_t> file = FixedWith(0, {});
  std::string tape = "/tapes/a.k7";
  file.insert(file.end(), tape.begin(), tape.end());
  file.push_back(0);
  std::string disk = "/disks/b.fd";  // no 0 byte: the file ends inside it
  file.insert(file.end(), disk.begin(), disk.end());
  ASSERT_TRUE(Load(file));
  // A path is split after its last slash, and the folder keeps that slash.
  EXPECT_EQ(m.tape.directory, "/tapes/");
  EXPECT_EQ(m.tape.fileName, "a.k7");
  EXPECT_EQ(m.disks[0].directory, "/disks/");
  EXPECT_EQ(m.disks[0].fileName, "b.fd");
  EXPECT_EQ(m.disks[1].directory, dir_ + "/");
  EXPECT_EQ(m.disks[1].fileName, "");

  ASSERT_TRUE(Load(FixedWith(0, {})));  // ends right after byte 15
  for (const std::string* d : {&m.tape.directory, &m.disks[0].directory, &m.disks[1].directory})
    EXPECT_EQ(*d, dir_ + "/");
  EXPECT_EQ(m.tape.fileName, "");
}

TEST_F(SettingsTest, OverLongPathIsCutWithoutSpillingIntoTheNext) {
  std::vector<uint8_t> file = FixedWith(0, {});
  std::string longPath = "/" + std::string(300, 'x');
  file.insert(file.end(), longPath.begin(), longPath.end());
  file.push_back(0);
  std::string disk = "/disks/b.fd";
  file.insert(file.end(), disk.begin(), disk.end());
  file.push_back(0);
  ASSERT_TRUE(Load(file));
  // Of the path's 301 characters 259 are kept, the slash and 258 x's. The other 42 must be skipped
  // up to the 0 byte, or they would be read as drive 0's path.
  EXPECT_EQ(m.tape.fileName, std::string(258, 'x'));
  EXPECT_EQ(m.disks[0].fileName, "b.fd");
}

// Two Korvanes in one program directory: the second reads the settings,
// is told once, and never writes them; the first still does.
TEST_F(SettingsTest, SettingsAnotherKorvaneHoldsAreReadOnly) {
  // Language 1 marks the file, so the second machine's read can be told from its defaults.
  ASSERT_TRUE(Load(FixedWith(1, {0x01})));
  ASSERT_TRUE(HoldSettings(m));
  Machine second;
  RecordingHost secondHost;
  second.host = &secondHost;
  KeepFilesIn(second, dir_);
  EXPECT_FALSE(HoldSettings(second));
  EXPECT_TRUE(second.settingsReadOnly);
  EXPECT_EQ(secondHost.warnings, std::vector<int>{kMessageSettingsInUse});
  EXPECT_EQ(secondHost.Said(kMessageSettingsInUse, kEnglish),
            "Another Korvane is using the settings in " + dir_ + ": this one will not save them");
  ASSERT_TRUE(LoadSettings(second, view));
  EXPECT_EQ(second.settings.language, 1);

  second.settings.language = 0;
  // Saving while read-only reports success without writing, so a caller can't tell from the result
  // that the file is unchanged.
  EXPECT_TRUE(SaveSettings(second, view));
  EXPECT_EQ(ReadFile("korvane.ini"), FixedWith(1, {0x01}));
  EXPECT_EQ(secondHost.warnings.size(), 1u);
  ASSERT_TRUE(SaveSettings(m, view));
  // The first machine's values are still those it loaded, but a saved file also holds the paths,
  // so it is longer than the 16 bytes written above.
  EXPECT_NE(ReadFile("korvane.ini"), FixedWith(1, {0x01}));

  // Once the first has ended, the next Korvane holds them.
  m.settingsLock.Release();
  // The second machine still exists here, so its failed attempt must not have left a hold of its
  // own.
  Machine third;
  KeepFilesIn(third, dir_);
  EXPECT_TRUE(HoldSettings(third));
  EXPECT_FALSE(third.settingsReadOnly);
}

}  // namespace
}  // namespace korvane::test

#include "devices/tape.h"

#include <filesystem>

#include "core/messages.h"
#include "core/warnings.h"

#include "device_fixture.h"

namespace korvane::test {
namespace {

constexpr uint16_t kReadPc = 0xFF14;
constexpr uint16_t kWritePc = 0xFD03;
constexpr uint16_t kResume = 0xFF6A;

class TapeTest : public DeviceTest {
 protected:
  // Loads `bytes` from a file the way a hard reset does.
  void LoadStored(const std::vector<uint8_t>& bytes, const std::string& name = "game.k7") {
    WriteFile(name, bytes);
    m.tape.fileName = name;
    ASSERT_TRUE(LoadTape(m, false));
  }

  // One trapped read; returns whether the handler took the byte.
  bool Read() {
    m.cpu.pc = kReadPc;
    TapeReadByte(m, kResume);
    return m.cpu.pc == kResume;
  }

  bool Write(uint8_t value) {
    m.cpu.pc = kWritePc;
    m.cpu.a = value;
    TapeWriteByte(m, kResume);
    return m.cpu.pc == kResume;
  }
};

// Remembers the folder the file dialog was opened in.
class FolderHost : public RecordingHost {
 public:
  bool ChooseFile(FileKind kind, std::string& path) override {
    offered.push_back(path);
    return RecordingHost::ChooseFile(kind, path);
  }
  std::vector<std::string> offered;
};

TEST_F(TapeTest, ReadsEveryByteThenWarnsOnceAtTheEnd) {
  LoadStored({0x55, 0x3C, 0x07});
  for (uint8_t expected : {0x55, 0x3C, 0x07}) {
    ASSERT_TRUE(Read());
    EXPECT_EQ(m.cpu.a, expected);
  }
  EXPECT_FALSE(Read());
  EXPECT_EQ(m.tape.position, 4);
  EXPECT_FALSE(Read());
  EXPECT_EQ(m.tape.position, 4);
  EXPECT_EQ(host.warnings, std::vector<int>{40});

  SetTapePosition(m, 0);
  ASSERT_TRUE(Read());
  EXPECT_EQ(m.cpu.a, 0x55);
}

TEST_F(TapeTest, HandlersDeclineWithoutATape) {
  struct Case {
    const char* what;
    bool present, loaded;
  } cases[] = {{"no image", true, false}, {"no tape unit", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m.tape.image = {1, 2, 3};
    m.tape.capacity = m.tape.length = 3;
    m.tape.position = 0;
    m.tape.present = c.present;
    m.tape.loaded = c.loaded;
    m.tape.writeProtect = false;
    EXPECT_FALSE(Read());
    EXPECT_FALSE(Write(9));
    EXPECT_EQ(m.tape.position, 0);
    EXPECT_FALSE(m.tape.modified);
  }
  EXPECT_TRUE(host.warnings.empty());
}

TEST_F(TapeTest, CounterRefreshesEvery512Bytes) {
  LoadStored(Counting(1100));
  for (int i = 0; i < 1100; ++i) ASSERT_TRUE(Read());
  EXPECT_EQ(host.tapeCounterRefreshes - 1, 2);  // one came from the load
}

TEST_F(TapeTest, CapacityDoublesWhenTheImageIsFull) {
  LoadStored(Counting(10));
  m.tape.writeProtect = false;
  EXPECT_EQ(m.tape.capacity, 4106);
  EXPECT_EQ(m.tape.image.size(), 4106u);
  SetTapePosition(m, 10);
  for (int i = 10; i < 4106; ++i) ASSERT_TRUE(Write(static_cast<uint8_t>(i)));
  EXPECT_EQ(m.tape.capacity, 4106);
  ASSERT_TRUE(Write(0xAB));  // the 4107th byte
  EXPECT_EQ(m.tape.capacity, 8212);
  EXPECT_EQ(m.tape.image.size(), 8212u);
  EXPECT_EQ(m.tape.length, 4107);
  EXPECT_EQ(m.tape.image[9], 9);
  EXPECT_EQ(m.tape.image[4106], 0xAB);
}

TEST_F(TapeTest, PutTapeByteGrowsAnEmptyBuffer) {
  m.tape = TapeDeck{};
  for (int i = 0; i < 3000; ++i) PutTapeByte(m, static_cast<uint8_t>(i));
  EXPECT_EQ(m.tape.length, 3000);
  EXPECT_GE(m.tape.capacity, 3000);
  EXPECT_EQ(m.tape.image.size(), static_cast<size_t>(m.tape.capacity));
  EXPECT_EQ(m.tape.image[2999], static_cast<uint8_t>(2999));
}

TEST_F(TapeTest, WritingInTheMiddleOverwrites) {
  LoadStored(Counting(10));
  m.tape.writeProtect = false;
  SetTapePosition(m, 2);
  for (uint8_t b : {0xA0, 0xA1, 0xA2}) ASSERT_TRUE(Write(b));
  EXPECT_EQ(m.tape.length, 10);
  EXPECT_EQ(m.tape.position, 5);
  std::vector<uint8_t> expected = {0, 1, 0xA0, 0xA1, 0xA2, 5, 6, 7, 8, 9};
  EXPECT_EQ(std::vector<uint8_t>(m.tape.image.begin(), m.tape.image.begin() + 10), expected);

  FlushTape(m);
  EXPECT_FALSE(m.tape.modified);
  EXPECT_EQ(ReadFile("game.k7"), expected);
}

TEST_F(TapeTest, WriteProtectionRefusesEveryByte) {
  LoadStored(Counting(4));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Write(0xEE));
  EXPECT_EQ(host.warnings, (std::vector<int>{42, 42, 42}));
  EXPECT_EQ(m.tape.position, 0);
  EXPECT_FALSE(m.tape.modified);
  EXPECT_EQ(m.tape.image[0], 0);
}

TEST_F(TapeTest, FlushWritesOnlyAChangedImage) {
  LoadStored(Counting(4));
  std::filesystem::remove(Path("game.k7"));
  FlushTape(m);
  EXPECT_FALSE(Exists("game.k7"));

  m.tape.writeProtect = false;
  ASSERT_TRUE(Write(0x77));
  FlushTape(m);
  EXPECT_EQ(ReadFile("game.k7"), (std::vector<uint8_t>{0x77, 1, 2, 3}));
}

TEST_F(TapeTest, FailedWriteBackKeepsTheRecording) {
  std::filesystem::create_directory(Path("sub"));
  LoadStored(Counting(4), "sub/game.k7");
  m.tape.writeProtect = false;
  SetTapePosition(m, 4);
  ASSERT_TRUE(Write(0x99));
  std::filesystem::remove_all(Path("sub"));

  // A hard reset's reload must not lose the only copy.
  EXPECT_TRUE(LoadTape(m, false));
  EXPECT_TRUE(m.tape.loaded);
  EXPECT_TRUE(m.tape.modified);
  EXPECT_EQ(m.tape.position, 0);
  EXPECT_EQ(m.tape.length, 5);
  // Nor may an explicit unload. Each failed flush names the file; the
  // refused unload says so too.
  UnloadTape(m);
  EXPECT_TRUE(m.tape.loaded);
  EXPECT_EQ(host.warnings, (std::vector<int>{kMessageWriteFailed, kMessageWriteFailed, 28}));
  EXPECT_EQ(WarningMessage(m, kMessageWriteFailed, kEnglish),
            "The file " + Path("sub/game.k7") + " could not be written: the old file is intact and the new data stay in memory");

  std::filesystem::create_directory(Path("sub"));
  FlushTape(m);
  EXPECT_FALSE(m.tape.modified);
  EXPECT_EQ(ReadFile("sub/game.k7"), (std::vector<uint8_t>{0, 1, 2, 3, 0x99}));
}

TEST_F(TapeTest, StoredFileMissingAtResetEmptiesSilently) {
  m.tape.directory = Path("elsewhere/");
  m.tape.fileName = "gone.k7";
  EXPECT_FALSE(LoadTape(m, false));
  EXPECT_FALSE(m.tape.loaded);
  EXPECT_TRUE(m.tape.fileName.empty());
  EXPECT_EQ(m.tape.directory, Path(""));
  EXPECT_TRUE(host.warnings.empty());
}

TEST_F(TapeTest, ChoosingANewNameCreatesAnEmptyTape) {
  host.nextChoice = Path("new.k7");
  ASSERT_TRUE(LoadTape(m, true));
  EXPECT_EQ(host.chosenKinds, std::vector<FileKind>{FileKind::kTape});
  EXPECT_TRUE(Exists("new.k7"));
  EXPECT_EQ(m.tape.fileName, "new.k7");
  EXPECT_EQ(m.tape.directory, Path(""));
  EXPECT_EQ(m.tape.length, 0);
  EXPECT_FALSE(Read());
  EXPECT_EQ(host.warnings, std::vector<int>{40});
}

TEST_F(TapeTest, ChosenFileThatCannotBeCreatedWarns) {
  host.nextChoice = Path("missing-folder/new.k7");
  EXPECT_FALSE(LoadTape(m, true));
  EXPECT_FALSE(m.tape.loaded);
  EXPECT_TRUE(m.tape.fileName.empty());
  EXPECT_EQ(host.warnings, std::vector<int>{28});
}

TEST_F(TapeTest, CancellingTheDialogLeavesTheUnitEmptyAndProtected) {
  FolderHost folders;
  m.host = &folders;
  std::filesystem::create_directory(Path("games"));
  LoadStored(Counting(4), "games/a.k7");
  m.tape.directory = Path("games/");
  m.tape.fileName = "a.k7";
  m.tape.writeProtect = false;

  EXPECT_FALSE(LoadTape(m, true));
  EXPECT_FALSE(m.tape.loaded);
  EXPECT_TRUE(m.tape.writeProtect);
  EXPECT_TRUE(m.tape.fileName.empty());
  EXPECT_EQ(m.tape.length, 0);
  // The next dialog still opens where the last tape was.
  EXPECT_FALSE(LoadTape(m, true));
  EXPECT_EQ(folders.offered, (std::vector<std::string>{Path("games/"), Path("games/")}));
}

TEST_F(TapeTest, OnlyALowerCaseTxtNameIsAListing) {
  std::vector<uint8_t> bytes = {'1', '0', ' ', 'E', 'N', 'D', '\r', '\n'};
  // Upper-case extension, or ".txt" only in the folder: a raw image.
  std::filesystem::create_directory(Path("notes.txt"));
  struct Case {
    std::string directory, fileName;
  } cases[] = {{Path(""), "PROG.TXT"}, {Path("notes.txt/"), "prog.k7"}, {Path(""), "my.txt.k7"},
               {Path(""), "prog.txt~"}, {Path(""), "prog.Txt"}, {Path(""), "txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    WriteFile(c.directory.substr(Path("").size()) + c.fileName, bytes);
    m.tape.directory = c.directory;
    m.tape.fileName = c.fileName;
    ASSERT_TRUE(LoadTape(m, false));
    EXPECT_EQ(m.tape.length, 8);
    EXPECT_EQ(m.tape.image[3], 'E');
    EXPECT_EQ(m.tape.fileName, c.fileName);
  }
  m.tape.directory = Path("");
  // Converted: the file name turns into a .k7, which is not written until
  // the machine records something.
  LoadStored(bytes, "prog.txt");
  EXPECT_EQ(m.tape.fileName, "prog.k7");
  EXPECT_FALSE(m.tape.modified);
  LoadStored(bytes, "old.txt.txt");  // the last extension decides
  EXPECT_GT(m.tape.length, 8);
  LoadStored(bytes, "prog.txt");
  EXPECT_GT(m.tape.length, 0);
  FlushTape(m);
  EXPECT_FALSE(Exists("prog.k7"));
}

// A folder, a device that never ends, and a file past the 16 MB limit are
// refused with a warning naming them, chosen or stored alike; the limit
// itself still loads.
TEST_F(TapeTest, FoldersDevicesAndHugeFilesAreRefused) {
  std::filesystem::create_directory(Path("folder.k7"));
  auto sized = [&](const std::string& name, size_t size) {
    WriteFile(name, {});
    std::filesystem::resize_file(Path(name), size);
    return Path(name);
  };
  struct Case {
    std::string path;
    int warning;
  };
  std::vector<Case> cases = {
      {Path("folder.k7"), kMessageNotARegularFile},
      {sized("huge.k7", kLargestTapeFile + 1), kMessageTapeTooLarge},
  };
  if (std::filesystem::exists("/dev/zero")) cases.push_back({"/dev/zero", kMessageNotARegularFile});
  for (bool interactive : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.path);
      host.warnings.clear();
      const std::filesystem::path path(c.path);
      m.tape.directory = path.parent_path().string() + "/";
      m.tape.fileName = path.filename().string();
      host.nextChoice = c.path;
      EXPECT_FALSE(LoadTape(m, interactive));
      EXPECT_FALSE(m.tape.loaded);
      EXPECT_EQ(host.warnings, std::vector<int>{c.warning});
      EXPECT_EQ(m.warningSubjects[c.warning].name, c.path);
    }
  }
  m.tape.directory = Path("");
  m.tape.fileName = "limit.k7";
  sized("limit.k7", kLargestTapeFile);
  EXPECT_TRUE(LoadTape(m, false));
  EXPECT_EQ(static_cast<size_t>(m.tape.length), kLargestTapeFile);
}

TEST_F(TapeTest, PositionIsClampedToTheTape) {
  LoadStored(Counting(10));
  struct Case {
    int requested, expected;
  } cases[] = {{-5, 0}, {0, 0}, {7, 7}, {10, 10}, {11, 10}, {5000, 10}};
  for (const Case& c : cases) {
    SetTapePosition(m, c.requested);
    EXPECT_EQ(m.tape.position, c.expected) << c.requested;
  }
  m.tape.present = false;
  SetTapePosition(m, 3);
  EXPECT_EQ(m.tape.position, 10);
  EXPECT_EQ(host.warnings, std::vector<int>{41});
}

TEST_F(TapeTest, UnloadEmptiesButKeepsTheFolder) {
  LoadStored(Counting(10));
  m.tape.writeProtect = false;
  UnloadTape(m);
  EXPECT_FALSE(m.tape.loaded);
  EXPECT_TRUE(m.tape.writeProtect);
  EXPECT_TRUE(m.tape.fileName.empty());
  EXPECT_EQ(m.tape.directory, Path(""));
  EXPECT_EQ(m.tape.length + m.tape.capacity + m.tape.position, 0);
  EXPECT_TRUE(m.tape.image.empty());
}

// A name block as the ROM writes it, its last leader byte at `at`.
void PutNameBlock(std::vector<uint8_t>& tape, size_t at, const char (&name)[9]) {
  const uint8_t block[] = {0x55, 0x3C, 0x00, 15, 0, 0, 0, 0, 0, 0, 0, 0,
                           0x02, 0x00, 0xFF, 0x12, 0x34, 0xAB, 0xCD};
  std::copy(std::begin(block), std::end(block), tape.begin() + at);
  std::copy(name, name + 8, tape.begin() + at + 4);
}

TEST(TapeFileListTest, ListsEveryNameBlock) {
  struct Case {
    const char* what;
    size_t length;
    size_t at;
    std::vector<std::string> expected;
  } cases[] = {
      {"counter in units of 500", 1100, 1000, {"0002 : GAME    \t02 00 ff 1234 abcd"}},
      {"last offset tested", 33, 0, {"0000 : GAME    \t02 00 ff 1234 abcd"}},
      {"32 bytes list nothing", 32, 0, {}},
      {"block too close to the end", 1032, 1000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TapeDeck tape;
    tape.image.assign(std::max<size_t>(c.length, c.at + 19), 0x55);
    PutNameBlock(tape.image, c.at, "GAME    ");
    tape.length = static_cast<int>(c.length);
    EXPECT_EQ(TapeFileList(tape), c.expected);
  }
}

TEST(TapeFileListTest, NameStopsAtAZeroByte) {
  TapeDeck tape;
  tape.image.assign(40, 0);
  PutNameBlock(tape.image, 0, "AB\0CDEFG");
  tape.length = 40;
  EXPECT_EQ(TapeFileList(tape), std::vector<std::string>{"0000 : AB\t02 00 ff 1234 abcd"});
}

}  // namespace
}  // namespace korvane::test

#include "devices/tape.h"

#include <cstdio>
#include <filesystem>

#include "core/messages.h"
#include "core/warnings.h"
#include "files/cassette_signal.h"
#include "files/listing.h"
#include "files/snapshot.h"
#include "files/wav_file.h"

#include "device_fixture.h"
#include "support/tape_blocks.h"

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
    ASSERT_TRUE(LoadTape(m));
  }

  // One trapped read; returns whether the handler took the byte.
  bool Read() {
    m.cpu.pc = kReadPc;
    TapeReadByte(m, kResume);
    return m.cpu.pc == kResume;
  }

  std::string Said(int row) const { return host.Said(row, kEnglish); }

  bool Write(uint8_t value) {
    m.cpu.pc = kWritePc;
    m.cpu.a = value;
    TapeWriteByte(m, kResume);
    return m.cpu.pc == kResume;
  }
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
  EXPECT_EQ(host.tapePositionChanges - 1, 2);  // one came from the load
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

// The file list follows what the machine writes: a name block is reported
// once its 33rd byte from the last leader byte is down, and every 512 bytes
// (which may have written over one) with the counter.
TEST_F(TapeTest, WritingANameBlockReportsTheTapesContents) {
  WriteFile("new.k7", {});
  ASSERT_TRUE(LoadTapeFile(m, Path("new.k7")));
  m.tape.writeProtect = false;
  auto contents = [&] {
    int n = 0;
    for (unsigned what : host.changes) n += (what & kChangeTapeContents) ? 1 : 0;
    return n;
  };
  std::vector<uint8_t> block(16, kTapeLeaderByte);
  block.insert(block.end(), {kTapeSyncByte, kTapeNameBlock, 15});
  block.resize(15 + kNameBlockSpan, 'N');
  for (size_t i = 0; i + 1 < block.size(); ++i) ASSERT_TRUE(Write(block[i]));
  EXPECT_EQ(contents(), 0);
  ASSERT_TRUE(Write(block.back()));
  EXPECT_EQ(contents(), 1);
  EXPECT_EQ(TapeFileList(m.tape.image.data(), m.tape.length).size(), 1u);
  const int positions = host.tapePositionChanges;
  while (m.tape.position < 512) ASSERT_TRUE(Write(0));
  EXPECT_EQ(contents(), 2);
  EXPECT_EQ(host.tapePositionChanges, positions + 1);
}

// A listing's .k7 is not written until the machine records something: a
// hard reset meanwhile reads the listing again, never a .k7 of that name
// that was there before; once written, the .k7 is the tape.
TEST_F(TapeTest, AHardResetReadsAListingAgainUntilItsTapeIsWritten) {
  const std::string text = "10 PRINT 1\n";
  WriteFile("prog.txt", {text.begin(), text.end()});
  WriteFile("prog.k7", Counting(40));  // someone's tape, never to be read for the listing
  ASSERT_TRUE(LoadTapeFile(m, Path("prog.txt")));
  const std::vector<uint8_t> converted(m.tape.image.begin(), m.tape.image.begin() + m.tape.length);
  m.tape.position = 5;
  ASSERT_TRUE(LoadTape(m));
  EXPECT_EQ(std::vector<uint8_t>(m.tape.image.begin(), m.tape.image.begin() + m.tape.length), converted);
  EXPECT_EQ(m.tape.position, 0);
  EXPECT_EQ(m.tape.fileName, "prog.k7");
  EXPECT_EQ(ShownTapeName(m.tape), "prog.txt");

  std::filesystem::remove(Path("prog.k7"));
  m.tape.writeProtect = false;
  m.tape.position = m.tape.length;
  ASSERT_TRUE(Write(0x55));
  FlushTape(m);
  ASSERT_TRUE(Exists("prog.k7"));
  WriteFile("prog.txt", {});  // the listing changed since: the tape is the .k7 now
  ASSERT_TRUE(LoadTape(m));
  EXPECT_EQ(m.tape.length, static_cast<int>(converted.size()) + 1);
  EXPECT_EQ(ShownTapeName(m.tape), "prog.txt");
  UnloadTape(m);
  EXPECT_EQ(ShownTapeName(m.tape), "");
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
  EXPECT_TRUE(LoadTape(m));
  EXPECT_TRUE(m.tape.loaded);
  EXPECT_TRUE(m.tape.modified);
  EXPECT_EQ(m.tape.position, 0);
  EXPECT_EQ(m.tape.length, 5);
  // Nor may an explicit unload. Each failed flush names the file; the
  // refused unload says so too.
  UnloadTape(m);
  EXPECT_TRUE(m.tape.loaded);
  EXPECT_EQ(host.warnings, (std::vector<int>{kMessageWriteFailed, kMessageWriteFailed, 28}));
  EXPECT_EQ(host.Said(kMessageWriteFailed, kEnglish),
            "The file " + Path("sub/game.k7") + " could not be written: the old file is intact and the new data stay in memory");

  std::filesystem::create_directory(Path("sub"));
  FlushTape(m);
  EXPECT_FALSE(m.tape.modified);
  EXPECT_EQ(ReadFile("sub/game.k7"), (std::vector<uint8_t>{0, 1, 2, 3, 0x99}));
}

TEST_F(TapeTest, StoredFileMissingAtResetEmptiesSilently) {
  m.tape.directory = Path("elsewhere/");
  m.tape.fileName = "gone.k7";
  EXPECT_FALSE(LoadTape(m));
  EXPECT_FALSE(m.tape.loaded);
  EXPECT_TRUE(m.tape.fileName.empty());
  EXPECT_EQ(m.tape.directory, Path(""));
  EXPECT_TRUE(host.warnings.empty());
}

TEST_F(TapeTest, ChoosingANewNameCreatesAnEmptyTape) {
  ASSERT_TRUE(LoadTapeFile(m, Path("new.k7")));
  EXPECT_TRUE(Exists("new.k7"));
  EXPECT_EQ(m.tape.fileName, "new.k7");
  EXPECT_EQ(m.tape.directory, Path(""));
  EXPECT_EQ(m.tape.length, 0);
  EXPECT_FALSE(Read());
  EXPECT_EQ(host.warnings, std::vector<int>{40});
}

TEST_F(TapeTest, ChosenFileThatCannotBeCreatedWarns) {
  EXPECT_FALSE(LoadTapeFile(m, Path("missing-folder/new.k7")));
  EXPECT_FALSE(m.tape.loaded);
  EXPECT_TRUE(m.tape.fileName.empty());
  EXPECT_EQ(host.warnings, std::vector<int>{28});
}

TEST_F(TapeTest, LoadingAFileUnloadsTheTapeFirstAndKeepsTheProtectionOfTheUnload) {
  std::filesystem::create_directory(Path("games"));
  LoadStored(Counting(4), "games/a.k7");
  m.tape.writeProtect = false;
  WriteFile("b.k7", Counting(6));
  ASSERT_TRUE(LoadTapeFile(m, Path("b.k7")));
  EXPECT_TRUE(m.tape.writeProtect) << "the unload protected the unit";
  EXPECT_EQ(m.tape.fileName, "b.k7");
  EXPECT_EQ(m.tape.directory, Path(""));
  EXPECT_EQ(m.tape.length, 6);
  EXPECT_EQ(m.tape.position, 0);
}

TEST_F(TapeTest, OnlyATxtNameIsAListing) {
  std::vector<uint8_t> bytes = {'1', '0', ' ', 'E', 'N', 'D', '\r', '\n'};
  // ".txt" only in the folder or inside the name: a raw image.
  std::filesystem::create_directory(Path("notes.txt"));
  struct Case {
    std::string directory, fileName;
  } cases[] = {{Path("notes.txt/"), "prog.k7"}, {Path(""), "my.txt.k7"}, {Path(""), "prog.txt~"},
               {Path(""), "txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    WriteFile(c.directory.substr(Path("").size()) + c.fileName, bytes);
    m.tape.directory = c.directory;
    m.tape.fileName = c.fileName;
    ASSERT_TRUE(LoadTape(m));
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
  // The extension in any case, as collections of listings spell it.
  WriteFile("GAME.TXT", bytes);
  ASSERT_TRUE(LoadTapeFile(m, Path("GAME.TXT")));
  EXPECT_EQ(m.tape.fileName, "GAME.k7");
  EXPECT_GT(m.tape.length, 8);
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
      EXPECT_FALSE(interactive ? LoadTapeFile(m, c.path) : LoadTape(m));
      EXPECT_FALSE(m.tape.loaded);
      EXPECT_EQ(host.warnings, std::vector<int>{c.warning});
      EXPECT_EQ(host.Last(c.warning).name, c.path);
    }
  }
  m.tape.directory = Path("");
  m.tape.fileName = "limit.k7";
  sized("limit.k7", kLargestTapeFile);
  EXPECT_TRUE(LoadTape(m));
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

// A recording of a whole tape file: a name block, two data blocks, the end.
std::vector<uint8_t> TapeImage() {
  std::vector<uint8_t> name = {'G', 'A', 'M', 'E', ' ', ' ', ' ', ' ', 0x02, 0x00, 0x00, 0x43, 0x00, 0x43, 0x00};
  return Joined({BlockWithLeader(0x00, name, 128), BlockWithLeader(0x01, DeviceTest::Counting(200), 128),
                 BlockWithLeader(0x01, DeviceTest::Counting(100, 7), 1), BlockWithLeader(0xFF, {}, 1)});
}

std::vector<uint8_t> Recording(const std::vector<uint8_t>& image) {
  return WavFile(EncodeCassetteSignal(image.data(), image.size()), kCassetteSampleRate);
}

TEST_F(TapeTest, CleanRecordingLoadsAsItsBytesWithoutAWord) {
  const std::vector<uint8_t> image = TapeImage();
  WriteFile("game.WAV", Recording(image));
  ASSERT_TRUE(LoadTapeFile(m, Path("game.WAV")));
  EXPECT_EQ(std::vector<uint8_t>(m.tape.image.begin(), m.tape.image.begin() + m.tape.length), image);
  EXPECT_TRUE(host.warnings.empty());
  EXPECT_EQ(TapeFileList(m.tape.image.data(), m.tape.length), std::vector<std::string>{"0000 : GAME    \t02 00 00 4300 4300"});
  // A hard reset reads it again.
  m.tape.position = 9;
  ASSERT_TRUE(LoadTape(m));
  EXPECT_EQ(m.tape.position, 0);
  EXPECT_EQ(m.tape.length, static_cast<int>(image.size()));
  EXPECT_TRUE(host.warnings.empty());
  EXPECT_FALSE(m.tape.modified);
}

TEST_F(TapeTest, DamagedBlockOfARecordingIsNamedWithItsPlace) {
  std::vector<uint8_t> wav = Recording(TapeImage());
  // Silence 10 ms just inside the first data block, where a clean reading
  // finds its sync byte.
  const TapeReading clean = ReadRecording(wav);
  ASSERT_EQ(clean.seconds.size(), 4u);
  const WavReading reading = ReadWav(wav);
  ASSERT_EQ(reading.problem, WavProblem::kNone);
  const size_t data = static_cast<size_t>(reading.sound.frames - wav.data());
  const size_t inside = data + static_cast<size_t>(kCassetteSampleRate * (clean.seconds[1] + 0.1));
  std::fill(wav.begin() + inside, wav.begin() + inside + kCassetteSampleRate / 100, 0x80);
  LoadStored(wav, "worn.wav");
  ASSERT_EQ(host.warnings, std::vector<int>{kMessageRecordingFailedBlocks});
  const std::string said = host.Said(kMessageRecordingFailedBlocks, kEnglish);
  const std::string expected = ": blocks read: 4, wrong checksum in blocks (counter, seconds) 2 (0000, ";
  EXPECT_EQ(said.rfind(Path("worn.wav") + expected, 0), 0u)
      << said;
  char place[32];
  std::snprintf(place, sizeof place, "2 (0000, %.2f)", clean.seconds[1]);
  EXPECT_NE(said.find(place), std::string::npos) << said;
  EXPECT_EQ(said.find(", 3 ("), std::string::npos) << said;
}

// A new recording starts empty and open for recording, whatever protection
// the settings gave the unit: the user named it into being to CSAVE on it.
// What the machine saves on it is written back as sound, under the rules of
// every tape: only when changed, never while protected, and decoded again
// on the next load.
TEST_F(TapeTest, MachineSavesOntoARecordingAsSound) {
  m.tape.writeProtect = true;
  ASSERT_TRUE(LoadTapeFile(m, Path("new.wav")));
  EXPECT_EQ(m.tape.length, 0);
  EXPECT_TRUE(host.warnings.empty());
  EXPECT_TRUE(ReadFile("new.wav").empty());
  EXPECT_FALSE(m.tape.writeProtect);

  const std::vector<uint8_t> image = TapeImage();
  for (uint8_t b : image) ASSERT_TRUE(Write(b));
  FlushTape(m);
  const std::vector<uint8_t> wav = ReadFile("new.wav");
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
  EXPECT_EQ(ReadWav(wav).problem, WavProblem::kNone);

  m.tape.writeProtect = true;
  ASSERT_TRUE(LoadTape(m));
  EXPECT_EQ(std::vector<uint8_t>(m.tape.image.begin(), m.tape.image.begin() + m.tape.length), image);
  EXPECT_TRUE(host.warnings.empty());
  BackdateFile(Path("new.wav"));
  const auto stamp = std::filesystem::last_write_time(Path("new.wav"));
  FlushTape(m);
  EXPECT_EQ(std::filesystem::last_write_time(Path("new.wav")), stamp) << "a recording only read is not rewritten";
}

// .c10 and .cas images are the bytes themselves, written back under their
// own names.
TEST_F(TapeTest, C10AndCasImagesAreWrittenBackAsBytes) {
  for (const char* name : {"game.c10", "GAME.CAS"}) {
    SCOPED_TRACE(name);
    LoadStored(TapeImage(), name);
    m.tape.writeProtect = false;
    SetTapePosition(m, m.tape.length);
    ASSERT_TRUE(Write(0x55));
    FlushTape(m);
    std::vector<uint8_t> expected = TapeImage();
    expected.push_back(0x55);
    EXPECT_EQ(ReadFile(name), expected);
    EXPECT_EQ(m.tape.fileName, name);
  }
}

// A program recording without end: the tape stops at the largest file
// Korvane reads, says so once, and the snapshot holding it restores.
TEST_F(TapeTest, ATapeStopsGrowingAtTheLimitAndItsSnapshotRestores) {
  struct Case {
    const char* name;
    size_t limit;
  };
  for (const Case c : {Case{"full.k7", kLargestTapeFile}, Case{"full.wav", kLargestRecordingImage}}) {
    SCOPED_TRACE(c.name);
    host.warnings.clear();
    m.tape.modified = false;  // the last case's tape is not written anywhere
    LoadStored({}, c.name);
    m.tape.writeProtect = false;
    // Just short of the limit, as a long recording would get there.
    m.tape.image.assign(c.limit - 3, 0x55);
    m.tape.length = m.tape.capacity = static_cast<int>(c.limit - 3);
    SetTapePosition(m, m.tape.length);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Write(0x3C));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(Write(0x3C));
    EXPECT_EQ(m.tape.length, static_cast<int>(c.limit));
    EXPECT_EQ(m.tape.image.size(), c.limit);
    EXPECT_EQ(host.warnings, std::vector<int>{kMessageTapeFull});
    EXPECT_EQ(Said(kMessageTapeFull), "The tape " + Path(c.name) + " is full: the recording stops here");
  }
  // The .k7 one is the largest tape: kept in a snapshot, it comes back.
  m.tape.fileName = "full.k7";
  m.tape.image.assign(kLargestTapeFile, 0x3C);
  m.tape.length = m.tape.capacity = static_cast<int>(kLargestTapeFile);
  ViewSettings view;
  ASSERT_EQ(SaveSnapshot(m, Path("full.mrx"), view), SnapshotResult::kOk);
  m.tape.length = 0;
  ASSERT_EQ(RestoreSnapshot(m, Path("full.mrx"), view), SnapshotResult::kOk);
  EXPECT_EQ(m.tape.length, static_cast<int>(kLargestTapeFile));
  EXPECT_EQ(m.tape.image[kLargestTapeFile - 1], 0x3C);
}

// A recording whose tape would pass a gigabyte of sound (a snapshot may
// hold a tape that long under a .wav name) is not written: the tape stays
// in memory, changed, and the user hears why.
TEST_F(TapeTest, ARecordingTooLongToReadBackIsKeptInMemory) {
  LoadStored({}, "long.wav");
  m.tape.writeProtect = false;
  m.tape.image.assign(kLargestTapeFile, 0x00);  // the longest byte of sound
  m.tape.length = m.tape.capacity = static_cast<int>(kLargestTapeFile);
  ASSERT_TRUE(Write(0x55));
  FlushTape(m);
  EXPECT_EQ(host.warnings, std::vector<int>{kMessageRecordingTooLargeToWrite});
  EXPECT_EQ(Said(kMessageRecordingTooLargeToWrite).rfind(Path("long.wav"), 0), 0u);
  EXPECT_TRUE(ReadFile("long.wav").empty());
  EXPECT_TRUE(m.tape.modified);
  m.tape.modified = false;  // nothing goes back at the fixture's end
}

// The growth never overflows: a position anywhere up to the limit, on an
// empty buffer, takes one resize to a capacity within the limit.
TEST_F(TapeTest, GrowthFromAnyPositionStaysWithinTheLimit) {
  for (int position : {0, 1023, 1024, 1 << 20, static_cast<int>(kLargestTapeFile) - 1,
                       static_cast<int>(kLargestTapeFile), 1 << 30, INT32_MAX}) {
    SCOPED_TRACE(position);
    m.tape = TapeDeck{};
    m.tape.fileName = "t.k7";
    m.tape.position = position;
    const bool fits = static_cast<size_t>(position) < kLargestTapeFile;
    EXPECT_EQ(PutTapeByte(m, 7), fits);
    EXPECT_LE(m.tape.image.size(), kLargestTapeFile);
    if (fits) {
      EXPECT_EQ(m.tape.image[position], 7);
    }
  }
}

// A legal listing that would make a tape past the limit (one block of
// leader and checksum for each short line) is refused whole.
TEST_F(TapeTest, AListingWhoseTapeWouldPassTheLimitIsRefused) {
  std::string text;
  for (size_t made = 0; made < kLargestTapeFile; made += 26) text += "1 A\r";
  WriteFile("huge.txt", std::vector<uint8_t>(text.begin(), text.end()));
  m.tape.fileName = "huge.txt";
  EXPECT_FALSE(LoadTape(m));
  EXPECT_FALSE(m.tape.loaded);
  EXPECT_EQ(host.warnings, std::vector<int>{kMessageListingTooLarge});
  EXPECT_EQ(Said(kMessageListingTooLarge),
            "The listing " + Path("huge.txt") + " would make a tape larger than 16 MB: it was not loaded");
}

}  // namespace
}  // namespace korvane::test

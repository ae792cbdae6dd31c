// Every kind of file Korvane reads, given missing, empty, short, oversized
// or malformed: each gets an answer that names the file (or the one answer
// the format allows, such as the About box or the defaults), the machine
// keeps what it had wherever the file is refused, and nothing crashes.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/rom_images.h"
#include "core/warnings.h"
#include "devices/disk.h"
#include "devices/keyboard.h"
#include "devices/keyboard_simulation.h"
#include "devices/tape.h"
#include "files/binary_file.h"
#include "files/cassette_signal.h"
#include "files/files_fixture.h"
#include "files/settings.h"
#include "files/snapshot.h"
#include "files/wav_file.h"

namespace korvane::test {
namespace {

// How a test file is laid out on disk.
enum class Shape { kMissing, kEmpty, kShort, kOversized, kMalformed, kFolder };

const char* ShapeName(Shape shape) {
  switch (shape) {
    case Shape::kMissing: return "missing";
    case Shape::kEmpty: return "empty";
    case Shape::kShort: return "short";
    case Shape::kOversized: return "oversized";
    case Shape::kMalformed: return "malformed";
    case Shape::kFolder: return "folder";
  }
  return "?";
}

// Bytes that are no file format at all, the same on every run.
std::vector<uint8_t> Noise(size_t size, uint32_t seed = 12345) {
  std::vector<uint8_t> bytes(size);
  for (uint8_t& b : bytes) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<uint8_t>(seed >> 16);
  }
  return bytes;
}

class BadInputTest : public FilesTest {
 protected:
  // Puts `bytes` under `name` in the shape asked for: a folder, nothing, or
  // the bytes themselves (the case chooses bytes that fit its shape).
  void Place(const std::string& name, Shape shape, const std::vector<uint8_t>& bytes = {}) {
    std::error_code ignored;
    std::filesystem::remove_all(Path(name), ignored);
    if (shape == Shape::kMissing) return;
    if (shape == Shape::kFolder) {
      std::filesystem::create_directory(Path(name));
      return;
    }
    WriteFile(name, shape == Shape::kEmpty ? std::vector<uint8_t>{} : bytes);
  }

  // A file of `size` bytes without writing them: a hole reads as zeros.
  void PlaceSparse(const std::string& name, uintmax_t size) {
    WriteFile(name, {});
    std::filesystem::resize_file(Path(name), size);
  }

  // The text the user would read for the latest warning of `row`.
  std::string Said(int row) const { return host.Said(row, kEnglish); }

  // Loads `name` as the user would, by choosing it.
  bool ChooseTape(const std::string& name) {
    return LoadTapeFile(m, Path(name));
  }

  bool Warned(int row) const {
    for (int posted : host.warnings)
      if (posted == row) return true;
    return false;
  }
};

// --- korvane.ini -------------------------------------------------------------

// The fixed part of a settings file: English, Alice 32, frequency 2000 kHz.
std::vector<uint8_t> SettingsHeader() {
  return {4, 1, 2, 0x07, 0x07, 0xD0, 0, 0, 0xC8, 0, 0xC8, 0, 0, 0xF0, 0, 4};
}

TEST_F(BadInputTest, SettingsFile) {
  const std::vector<uint8_t> header = SettingsHeader();
  std::vector<uint8_t> oversized = header;
  const std::string tapePath = dir_ + "game.k7";
  oversized.insert(oversized.end(), tapePath.begin(), tapePath.end());
  oversized.push_back(0);
  const std::vector<uint8_t> noise = Noise(200 << 10);
  oversized.insert(oversized.end(), noise.begin(), noise.end());
  std::vector<uint8_t> foreign = header;
  foreign[0] = 3;

  struct Case {
    Shape shape;
    std::vector<uint8_t> bytes;
    bool taken;  // false: the defaults, and the About box opens
  } cases[] = {
      {Shape::kMissing, {}, false},
      {Shape::kEmpty, {}, false},
      {Shape::kShort, std::vector<uint8_t>(header.begin(), header.end() - 1), false},
      {Shape::kOversized, oversized, true},
      {Shape::kMalformed, foreign, false},
      {Shape::kFolder, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ShapeName(c.shape));
    Place("korvane.ini", c.shape, c.bytes);
    m.settings.language = 0;
    EXPECT_EQ(LoadSettings(m, view), c.taken);
    EXPECT_EQ(m.settings.language, c.taken ? 1 : 0);
    EXPECT_EQ(m.settings.machineType, c.taken ? 2 : 11);
    EXPECT_EQ(m.settings.frequencyKhz, c.taken ? 2000 : 1000);
    EXPECT_TRUE(host.warnings.empty());
  }
  // The oversized file still gives its tape path.
  Place("korvane.ini", Shape::kOversized, oversized);
  ASSERT_TRUE(LoadSettings(m, view));
  EXPECT_EQ(m.tape.directory + m.tape.fileName, tapePath);
}

// A settings file that never ends is read no further than a settings file
// can need, and then is as foreign as any other.
TEST_F(BadInputTest, SettingsFileThatIsADeviceGivesTheDefaults) {
  if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  std::filesystem::create_symlink("/dev/zero", Path("korvane.ini"));
  EXPECT_FALSE(LoadSettings(m, view));
  EXPECT_EQ(m.settings.machineType, 11);
  EXPECT_TRUE(host.warnings.empty());
}

// --- korvane.key -------------------------------------------------------------

TEST_F(BadInputTest, KeyMapFile) {
  struct Case {
    Shape shape;
    size_t size;
    bool defaults;            // the built-in map stays
    std::optional<int> told;  // the size the warning names
  } cases[] = {
      {Shape::kMissing, 0, true, std::nullopt},
      {Shape::kEmpty, 0, false, 0},
      {Shape::kShort, 10, false, 10},
      {Shape::kOversized, 300, false, 300},
      {Shape::kMalformed, 256, false, std::nullopt},  // any byte is a usable entry
      {Shape::kFolder, 0, true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ShapeName(c.shape));
    host.warnings.clear();
    Place("korvane.key", c.shape, Noise(c.size));
    m.keyMap.fill(7);
    LoadKeyMap(m);
    if (c.defaults) {
      EXPECT_EQ(m.keyMap, DefaultKeyMap());
    } else {
      const std::vector<uint8_t> bytes = Noise(c.size);
      for (size_t i = 0; i < m.keyMap.size(); ++i)
        ASSERT_EQ(m.keyMap[i], i < bytes.size() ? bytes[i] : kNoKey) << i;
    }
    EXPECT_EQ(Warned(kMessageKeyMapSize), c.told.has_value());
    if (c.told) {
      EXPECT_EQ(host.warnings, std::vector<int>{kMessageKeyMapSize});
      EXPECT_NE(Said(kMessageKeyMapSize).find(Path("korvane.key")), std::string::npos);
      EXPECT_NE(Said(kMessageKeyMapSize).find(" " + std::to_string(*c.told) + " "), std::string::npos);
    }
  }
}

TEST_F(BadInputTest, KeyMapThatIsADeviceKeepsTheDefaults) {
  if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  m.keyMapPath = "/dev/zero";
  LoadKeyMap(m);
  EXPECT_EQ(m.keyMap, DefaultKeyMap());
  EXPECT_TRUE(host.warnings.empty());
}

// --- snapshots (.mrx) --------------------------------------------------------

TEST_F(BadInputTest, SnapshotFile) {
  // A good snapshot from a machine in its own state, saved before the
  // running machine gets a state of its own that a refusal must keep.
  Machine saved;
  RecordingHost savedHost;
  saved.host = &savedHost;
  KeepFilesIn(saved, dir_);
  HardReset(saved);
  ASSERT_EQ(SaveSnapshot(saved, Path("good.mrx"), view), SnapshotResult::kOk);
  const std::vector<uint8_t> good = ReadFile("good.mrx");
  std::vector<uint8_t> oversized = good;
  const std::vector<uint8_t> trailer = Noise(5000);
  oversized.insert(oversized.end(), trailer.begin(), trailer.end());
  std::vector<uint8_t> malformed = good;
  malformed[9] = 7;  // MachineType 7 is no configuration

  struct Case {
    Shape shape;
    std::vector<uint8_t> bytes;
    SnapshotResult result;
  } cases[] = {
      {Shape::kMissing, {}, SnapshotResult::kCannotOpen},
      {Shape::kEmpty, {}, SnapshotResult::kRefused},
      {Shape::kShort, std::vector<uint8_t>(good.begin(), good.begin() + kSnapshotFixedSize - 1), SnapshotResult::kRefused},
      {Shape::kOversized, oversized, SnapshotResult::kOk},  // what follows the running state is not read
      {Shape::kMalformed, malformed, SnapshotResult::kRefused},
      {Shape::kFolder, {}, SnapshotResult::kCannotOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ShapeName(c.shape));
    HardReset(m);
    m.memory.ram[0x4000] = 0xA5;
    m.cpu.pc = 0x1234;
    m.settings.machineType = 3;
    host.warnings.clear();
    Place("bad.mrx", c.shape, c.bytes);
    EXPECT_EQ(RestoreSnapshot(m, Path("bad.mrx"), view), c.result);
    if (c.result == SnapshotResult::kOk) {
      EXPECT_EQ(m.memory.ram[0x4000], saved.memory.ram[0x4000]);
      EXPECT_EQ(m.settings.machineType, saved.settings.machineType);
      continue;
    }
    EXPECT_EQ(m.memory.ram[0x4000], 0xA5);
    EXPECT_EQ(m.cpu.pc, 0x1234);
    EXPECT_EQ(m.settings.machineType, 3);
    // The desktop names a file it cannot open itself; a refused one is
    // named by the warning.
    if (c.result == SnapshotResult::kRefused) {
      EXPECT_EQ(host.warnings, std::vector<int>{kMessageSnapshotRefused});
      EXPECT_EQ(Said(kMessageSnapshotRefused), "Invalid snapshot file: nothing was restored from " + Path("bad.mrx"));
    } else {
      EXPECT_TRUE(host.warnings.empty());
    }
  }
}

// --- tapes (.k7, .c10, .cas) and listings (.txt) -----------------------------

// A WAV file as recorders write it, then changed at one place.
std::vector<uint8_t> Recording(size_t at = 0, std::vector<uint8_t> patch = {}) {
  const std::vector<uint8_t> image = {0x55, 0x55, 0x3C, 0xFF, 0x00, 0xFF, 0x55};
  std::vector<uint8_t> wav = WavFile(EncodeCassetteSignal(image.data(), image.size()), kCassetteSampleRate);
  std::copy(patch.begin(), patch.end(), wav.begin() + static_cast<long>(at));
  return wav;
}

// A recording's bytes are its sound: what loads is what it decodes to,
// nothing for the cases here.
TEST_F(BadInputTest, TapeFile) {
  struct Case {
    const char* name;
    Shape shape;
    std::vector<uint8_t> bytes;
    bool loaded;
    std::optional<int> warning;
  } cases[] = {
      // A new name is a blank tape to record on: the file dialog makes it.
      {"new.k7", Shape::kMissing, {}, true, std::nullopt},
      {"blank.c10", Shape::kEmpty, {}, true, std::nullopt},
      {"short.cas", Shape::kShort, {0x55, 0x3C}, true, std::nullopt},
      {"noise.k7", Shape::kMalformed, Noise(3000), true, std::nullopt},
      {"folder.k7", Shape::kFolder, {}, false, kMessageNotARegularFile},
      {"new.wav", Shape::kMissing, {}, true, std::nullopt},
      {"blank.wav", Shape::kEmpty, {}, true, std::nullopt},
      {"cut.wav", Shape::kShort, Recording(), false, kMessageRecordingNotWav},
      {"noise.wav", Shape::kMalformed, Noise(3000), false, kMessageRecordingNotWav},
      {"nodata.wav", Shape::kMalformed, Recording(36, {'j', 'u', 'n', 'k'}), false, kMessageRecordingNoData},
      {"float.wav", Shape::kMalformed, Recording(20, {3, 0}), false, kMessageRecordingNotPcm},
      {"wide.wav", Shape::kMalformed, Recording(34, {32, 0}), false, kMessageRecordingUnsupported},
      // Sound, but no cassette in it: an empty tape, and the user told so.
      {"silent.wav", Shape::kMalformed, WavFile(std::vector<uint8_t>(22050, 0x80)), true, kMessageRecordingSilent},
      {"folder.wav", Shape::kFolder, {}, false, kMessageNotARegularFile},
  };
  cases[7].bytes.resize(30);  // cut.wav: its header cut short
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.warnings.clear();
    Place(c.name, c.shape, c.bytes);
    EXPECT_EQ(ChooseTape(c.name), c.loaded);
    EXPECT_EQ(m.tape.loaded, c.loaded);
    if (c.loaded && IsRecordingName(c.name)) {
      EXPECT_EQ(m.tape.length, 0);
    } else if (c.loaded) {
      EXPECT_EQ(m.tape.length, static_cast<int>(c.bytes.size()));
      EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), m.tape.image.begin()));
      // The file list says what the tape lacks rather than showing nothing.
      if (!c.bytes.empty()) {
        EXPECT_TRUE(TapeFileList(m.tape.image.data(), m.tape.length).empty());
      }
    }
    if (c.warning) {
      EXPECT_EQ(host.warnings, std::vector<int>{*c.warning});
      EXPECT_NE(Said(*c.warning).find(Path(c.name)), std::string::npos);
    } else {
      EXPECT_TRUE(host.warnings.empty());
    }
  }
}

TEST_F(BadInputTest, TapeOverTheLimitIsRefusedAndNamed) {
  // Far past any recording, and refused without being read.
  PlaceSparse("huge.wav", kLargestRecordingFile + 1);
  EXPECT_FALSE(ChooseTape("huge.wav"));
  EXPECT_EQ(host.warnings, std::vector<int>{kMessageRecordingTooLarge});
  EXPECT_EQ(Said(kMessageRecordingTooLarge),
            "The recording " + Path("huge.wav") + " is larger than 1 GB: it was not loaded");
  for (const char* name : {"huge.k7", "huge.txt"}) {
    SCOPED_TRACE(name);
    host.warnings.clear();
    PlaceSparse(name, kLargestTapeFile + 1);
    EXPECT_FALSE(ChooseTape(name));
    EXPECT_FALSE(m.tape.loaded);
    EXPECT_EQ(host.warnings, std::vector<int>{kMessageTapeTooLarge});
    EXPECT_EQ(Said(kMessageTapeTooLarge), "The tape file " + Path(name) + " is larger than 16 MB: it was not loaded");
  }
}

TEST_F(BadInputTest, StoredTapeThatIsGoneEmptiesTheUnitQuietly) {
  m.tape.fileName = "gone.k7";
  EXPECT_FALSE(LoadTape(m));
  EXPECT_FALSE(m.tape.loaded);
  EXPECT_TRUE(m.tape.fileName.empty());
  EXPECT_TRUE(host.warnings.empty());
}

TEST_F(BadInputTest, RecordingIsWrittenBackBeforeAnotherTapeIsRead) {
  WriteText("first.k7", "");
  ASSERT_TRUE(ChooseTape("first.k7"));
  m.tape.writeProtect = false;
  for (uint8_t b : {0x55, 0x3C, 0x00}) PutTapeByte(m, b);
  Place("folder.k7", Shape::kFolder);
  EXPECT_FALSE(ChooseTape("folder.k7"));
  EXPECT_EQ(ReadFile("first.k7"), (std::vector<uint8_t>{0x55, 0x3C, 0x00}));
}

TEST_F(BadInputTest, ListingFile) {
  const std::string longLine = "20 " + std::string(300, 'A') + "\r\n";  // no keyword to shrink it
  const std::vector<uint8_t> noise = Noise(3000);
  struct Case {
    const char* name;
    Shape shape;
    std::string text;
    std::optional<int> warning;
  } cases[] = {
      {"new.txt", Shape::kMissing, "", std::nullopt},
      {"empty.txt", Shape::kEmpty, "", std::nullopt},
      {"short.txt", Shape::kShort, "10", std::nullopt},  // no line end: not part of the program
      {"long.txt", Shape::kOversized, "10 CLS\r\n" + longLine, kMessageListingLineTooLong},
      {"noise.txt", Shape::kMalformed, std::string(noise.begin(), noise.end()), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.warnings.clear();
    Place(c.name, c.shape, Bytes(c.text));
    ASSERT_TRUE(ChooseTape(c.name));
    // Every listing becomes a tape with its name block, whatever it held.
    ASSERT_EQ(TapeFileList(m.tape.image.data(), m.tape.length).size(), 1u);
    EXPECT_TRUE(m.tape.fileName.ends_with(".k7"));
    if (c.warning) {
      EXPECT_EQ(host.warnings, std::vector<int>{*c.warning});
      EXPECT_EQ(Said(*c.warning), "Listing line 20 is too long: it was not converted");
      EXPECT_EQ(m.listingReport.skippedLines, std::vector<int>{20});
    } else {
      EXPECT_TRUE(host.warnings.empty());
      EXPECT_TRUE(m.listingReport.skippedLines.empty());
    }
  }
}

// --- disk images (.fd) -------------------------------------------------------

TEST_F(BadInputTest, DiskFile) {
  struct Case {
    const char* name;
    Shape shape;
    size_t size;
    bool loaded;
    std::optional<int> warning;  // names the file, and its size where it has one
    bool writeProtected;
  } cases[] = {
      {"new.fd", Shape::kMissing, 0, true, std::nullopt, false},  // a new name is a blank disk
      {"blank.fd", Shape::kEmpty, 0, true, std::nullopt, false},
      {"short.fd", Shape::kShort, 1000, true, kMessageDiskTooSmall, false},
      {"long.fd", Shape::kOversized, kDiskImageSize + 1, true, kMessageDiskTooLarge, true},
      {"noise.fd", Shape::kMalformed, kDiskImageSize, true, std::nullopt, false},  // any bytes are sectors
      {"folder.fd", Shape::kFolder, 0, false, kMessageNotARegularFile, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.warnings.clear();
    m.disks[0].writeProtect = false;
    const std::vector<uint8_t> bytes = Noise(c.size);
    Place(c.name, c.shape, bytes);
    EXPECT_EQ(LoadDiskFile(m, 0, Path(c.name)), c.loaded);
    EXPECT_EQ(m.disks[0].fileName.empty(), !c.loaded);
    if (c.loaded) {
      ASSERT_EQ(m.disks[0].image.size(), static_cast<size_t>(kDiskImageSize));
      const size_t kept = std::min(bytes.size(), static_cast<size_t>(kDiskImageSize));
      EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + static_cast<long>(kept), m.disks[0].image.begin()));
      EXPECT_EQ(m.disks[0].writeProtect, c.writeProtected);
    }
    if (c.warning) {
      EXPECT_EQ(host.warnings, std::vector<int>{*c.warning});
      EXPECT_NE(Said(*c.warning).find(Path(c.name)), std::string::npos);
      if (c.size > 0) {
        EXPECT_NE(Said(*c.warning).find(std::to_string(c.size)), std::string::npos);
      }
    } else {
      EXPECT_TRUE(host.warnings.empty());
    }
  }
  // The oversized image keeps its end: it is never written over.
  EXPECT_EQ(std::filesystem::file_size(Path("long.fd")), static_cast<uintmax_t>(kDiskImageSize + 1));
}

TEST_F(BadInputTest, StoredDiskThatIsGoneEmptiesTheDriveQuietly) {
  m.disks[1].fileName = "gone.fd";
  EXPECT_FALSE(LoadDisk(m, 1));
  EXPECT_TRUE(m.disks[1].fileName.empty());
  EXPECT_TRUE(host.warnings.empty());
}

// --- ROM images and character generators (rom/) ------------------------------

TEST_F(BadInputTest, RomImageFiles) {
  std::filesystem::create_directory(Path("rom"));
  struct File {
    std::string name;
    size_t size;
    std::vector<uint8_t> RomImages::*image = nullptr;  // for the two character generators
  };
  std::vector<File> files;
  for (const RomFileInfo& info : kRomFiles) files.push_back({info.fileName, static_cast<size_t>(info.size)});
  files.push_back({kMc6847FontFile, 448, &RomImages::mc6847Font});
  files.push_back({kEf9345CharsetFile, 8192, &RomImages::ef9345Charset});

  RomImages builtIn;
  std::vector<std::string> none;
  LoadRomImages(builtIn, Path("rom/"), none, kEnglish);
  ASSERT_TRUE(none.empty());

  struct Case {
    Shape shape;
    int sizeChange;  // bytes added to the right size
    bool used;
  } cases[] = {
      {Shape::kMissing, 0, false},   {Shape::kEmpty, 0, false},    {Shape::kShort, -1, false},
      {Shape::kOversized, 1, false}, {Shape::kMalformed, 0, true}, {Shape::kFolder, 0, false},
  };
  for (size_t f = 0; f < files.size(); ++f) {
    const File& file = files[f];
    for (const Case& c : cases) {
      SCOPED_TRACE(file.name + " " + ShapeName(c.shape));
      const std::vector<uint8_t> bytes = Noise(file.size + c.sizeChange, static_cast<uint32_t>(f + 1));
      Place("rom/" + file.name, c.shape, bytes);
      RomImages roms;
      std::vector<std::string> lines;
      LoadRomImages(roms, Path("rom/"), lines, kEnglish);
      const std::vector<uint8_t>& image = file.image ? roms.*file.image : roms.images[f];
      const std::vector<uint8_t>& fallback = file.image ? builtIn.*file.image : builtIn.images[f];
      // Whatever happens, a reader finds at least the size it expects: the
      // user's file exactly, or the built-in image (16 KB for Korvane BASIC).
      ASSERT_EQ(image.size(), c.used ? file.size : fallback.size());
      ASSERT_GE(image.size(), file.size);
      EXPECT_EQ(image, c.used ? bytes : fallback);
      if (c.shape == Shape::kMissing || c.used) {
        EXPECT_TRUE(lines.empty());
      } else if (c.shape == Shape::kFolder) {
        EXPECT_EQ(lines, std::vector<std::string>{file.name +
                                                  " is not a regular file (a folder, a pipe or a device): it was not loaded"});
      } else {
        EXPECT_EQ(lines, std::vector<std::string>{file.name + ": not used, it must be " + std::to_string(file.size) +
                                                  " bytes long"});
      }
      Place("rom/" + file.name, Shape::kMissing);
    }
  }
}

// --- text files typed by the keyboard simulation -----------------------------

TEST_F(BadInputTest, TypedTextFile) {
  struct Case {
    const char* name;
    Shape shape;
    std::vector<uint8_t> bytes;
    bool typed;
  } cases[] = {
      {"missing.txt", Shape::kMissing, {}, false},
      {"empty.txt", Shape::kEmpty, {}, true},  // nothing to type, and nothing wrong
      {"short.txt", Shape::kShort, {'A'}, true},
      {"noise.bin", Shape::kMalformed, Noise(300), true},  // control bytes are not typed
      {"folder.txt", Shape::kFolder, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.warnings.clear();
    Place(c.name, c.shape, c.bytes);
    EXPECT_EQ(StartTypingFile(m, Path(c.name)), c.typed);
    EXPECT_EQ(m.keyboardSimulation.textFilePath, Path(c.name));
    EXPECT_EQ(m.keyboardSimulation.text.size(), c.bytes.size());
    if (c.typed) {
      EXPECT_TRUE(host.warnings.empty());
    } else {
      EXPECT_EQ(host.warnings, std::vector<int>{kMessageTypedFileUnread});
      EXPECT_EQ(Said(kMessageTypedFileUnread),
                "The text file " + Path(c.name) + " cannot be read or is larger than 16 MB: nothing was typed");
    }
  }
}

TEST_F(BadInputTest, TypedTextFileOverTheLimitIsRefusedAndNamed) {
  PlaceSparse("huge.txt", kLargestTypedFile + 1);
  EXPECT_FALSE(StartTypingFile(m, Path("huge.txt")));
  EXPECT_FALSE(m.keyboardSimulation.HasText());
  EXPECT_EQ(host.warnings, std::vector<int>{kMessageTypedFileUnread});
  EXPECT_NE(Said(kMessageTypedFileUnread).find(Path("huge.txt")), std::string::npos);
}

// --- binary files loaded by the debugger ------------------------------------

TEST_F(BadInputTest, BinaryFile) {
  struct Case {
    const char* name;
    Shape shape;
    size_t size;
    std::optional<int> warning;
  } cases[] = {
      {"missing.bin", Shape::kMissing, 0, kMessageBinaryFileUnread},
      {"empty.bin", Shape::kEmpty, 0, std::nullopt},
      {"short.bin", Shape::kShort, 3, std::nullopt},
      {"whole.bin", Shape::kMalformed, kLargestBinaryFile, std::nullopt},  // any bytes; wraps round once
      {"long.bin", Shape::kOversized, kLargestBinaryFile + 1, kMessageBinaryFileUnread},
      {"folder.bin", Shape::kFolder, 0, kMessageNotARegularFile},
  };
  constexpr uint16_t kPatch = 0x4000;
  HardReset(m);  // a memory map to write through
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.warnings.clear();
    m.memory.ram.fill(0x5A);
    const auto before = m.memory.ram;
    const std::vector<uint8_t> bytes = Noise(c.size);
    Place(c.name, c.shape, bytes);
    EXPECT_EQ(LoadBinaryFile(m, Path(c.name), kPatch), !c.warning.has_value());
    if (c.warning) {
      EXPECT_EQ(m.memory.ram, before);
      EXPECT_EQ(host.warnings, std::vector<int>{*c.warning});
      EXPECT_NE(Said(*c.warning).find(Path(c.name)), std::string::npos);
      continue;
    }
    EXPECT_TRUE(host.warnings.empty());
    // Within RAM the bytes land as they are; a file that wraps round ends
    // just below the patch address.
    for (size_t i = 0; i < std::min<size_t>(bytes.size(), 0x1000); ++i)
      ASSERT_EQ(ReadMemory(m, static_cast<uint16_t>(kPatch + i)), bytes[i]) << i;
    if (bytes.size() == kLargestBinaryFile) {
      EXPECT_EQ(ReadMemory(m, kPatch - 1), bytes.back());
    }
  }
}

TEST_F(BadInputTest, BinaryFileThatIsADeviceIsRefused) {
  if (!std::filesystem::exists("/dev/zero")) GTEST_SKIP() << "no /dev/zero";
  HardReset(m);
  m.memory.ram.fill(0x5A);
  EXPECT_FALSE(LoadBinaryFile(m, "/dev/zero", 0x4000));
  EXPECT_EQ(m.memory.ram[0x4000], 0x5A);
  EXPECT_EQ(host.warnings, std::vector<int>{kMessageNotARegularFile});
}

// Both languages carry the new rows, each naming its file.
TEST_F(BadInputTest, FileWarningsNameTheirFileInBothLanguages) {
  for (int row : {kMessageKeyMapSize, kMessageTypedFileUnread, kMessageSnapshotRefused, kMessageBinaryFileUnread}) {
    for (int language : {kFrench, kEnglish}) {
      SCOPED_TRACE(row);
      PostWarningAbout(m, row, "/x/file.bin", 12);
      EXPECT_NE(host.Said(row, language).find("/x/file.bin"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace korvane::test

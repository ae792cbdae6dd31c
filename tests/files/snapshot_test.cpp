/*
 * Checks that a machine saved to a snapshot comes back as it was, that the file's layout stays
 * fixed, and that impossible files leave the running machine alone. One machine filled with
 * recognisable values is saved; its bytes are then compared, restored into another machine, or
 * spoiled first. A file is a run of fixed-size fields, then the tape bytes in use, then a
 * versioned section with the running state, so the place of that section depends on the tape's
 * length.
 */
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "files/files_fixture.h"
#include "files/snapshot.h"
#include "files/snapshot_state.h"

namespace korvane::test {
namespace {

// Gives the lowest byte first, as the file's 32-bit fields do: 1234 is 0x4D2 and becomes D2 04 00
// 00.
std::vector<uint8_t> Le32(uint32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

// Builds a path field as the file holds it: the text, then zeros up to 260 bytes. The resize would
// cut a longer text, so expected paths have to fit.
std::vector<uint8_t> TextField(const std::string& text) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  bytes.resize(260, 0);
  return bytes;
}

class SnapshotTest : public FilesTest {
 protected:
  // A machine and a view whose every stored piece holds a value of its own.
  void FillDistinctState(Machine& s, ViewSettings& shown) {
    s.settings.language = 1;
    s.settings.machineType = 2;
    s.settings.optionalRam = true;
    s.settings.frequencyKhz = 1234;
    s.tape.present = true;
    s.settings.volume = 7;
    shown.zoomWidth = 150;
    shown.zoomHeight = 250;
    s.memory.ramTop = 0x4FFF;
    // An odd step makes any 256 neighbouring bytes differ, so a shifted block shows up. The EF9345
    // memory uses another step, which tells the two blocks apart.
    for (size_t i = 0; i < s.memory.ram.size(); ++i) s.memory.ram[i] = static_cast<uint8_t>(i * 7 + 3);
    for (size_t i = 0; i < s.ef9345.memory.size(); ++i) s.ef9345.memory[i] = static_cast<uint8_t>(i * 5 + 1);
    // The order here is A, B, X, SP, PC, CC; the file has CC first, then PC, A, B, X, SP.
    s.cpu = CpuState{0x11, 0x22, 0x3344, 0x5566, 0x7788, 0xE5};
    for (int i = 0; i < kEf9345RegisterCount; ++i) s.ef9345.registers[i] = static_cast<uint8_t>(0xA0 + i);
    s.ef9345.status = 0x5A;
    for (int i = 0; i < 16; ++i) s.palette[i] = 0x00102030u * static_cast<uint32_t>(i + 1);
    shown.fullScreen = true;
    s.mc6847.borderIndex = 9;
    s.tape.writeProtect = false;
    // The image has 256 bytes more than the tape's length. The file takes just the 1000 in use,
    // yet a restore must bring back the capacity of 1256.
    s.tape.image.assign(1256, 0);
    for (int i = 0; i < 1000; ++i) s.tape.image[i] = static_cast<uint8_t>(i ^ 0x5C);
    s.tape.capacity = 1256;
    s.tape.length = 1000;
    s.tape.position = 321;
    s.tape.loaded = true;
    s.tape.modified = true;
    s.disks[0].image[0] = 0xD0;
    s.disks[0].image[kDiskImageSize - 1] = 0xD1;
    s.disks[1].image[12345] = 0xD2;
    s.disks[0].writeProtect = false;
    s.disks[1].modified = true;
    s.tape.directory = dir_ + "tapes/";
    s.tape.fileName = "game.k7";
    s.disks[0].directory = dir_ + "disks/";
    s.disks[0].fileName = "boot.fd";
    s.disks[1].directory = dir_;
    s.disks[1].fileName = "";
    s.keyboardSimulation.textFilePath = dir_ + "typed.txt";
  }

  // Saves from a machine of its own, so the fixture's machine is free to be the target of a
  // restore. ASSERT macros can't be used in a function that returns a value, so a failed save is
  // recorded and the read still follows.
  std::vector<uint8_t> SavedDistinctState() {
    Machine source;
    source.programDirectory = dir_;
    ViewSettings shown;
    FillDistinctState(source, shown);
    EXPECT_EQ(SaveSnapshot(source, Path("distinct.mrx"), shown), SnapshotResult::kOk);
    return ReadFile("distinct.mrx");
  }
};

TEST_F(SnapshotTest, FieldsLieAtTheirOffsets) {
  std::vector<uint8_t> file = SavedDistinctState();
  // Settled first, because the last offsets count on 1000 tape bytes: 1542103 + 1000 = 1543103,
  // where the running state begins.
  ASSERT_EQ(file.size(), 1542103u + 1000u + static_cast<size_t>(SnapshotStateSize()));
  struct Case {
    const char* what;
    size_t offset;
    std::vector<uint8_t> bytes;
  };
  // The fields follow one another without gaps: RAM at 41 takes 0xC000 bytes and ends at 49193,
  // and seven paths of 260 bytes from 1540283 end at 1542103, where the tape starts. Flags take
  // four bytes each, the EF9345 registers and status one.
  const Case cases[] = {
      {"stamp", 0, {0x78, 0x06, 0x33, 0x01, 0x00}},
      {"language", 5, Le32(1)},
      {"machine type", 9, Le32(2)},
      {"optional RAM", 13, Le32(1)},
      {"frequency", 17, Le32(1234)},
      {"tape present", 21, Le32(1)},
      {"volume", 25, Le32(7)},
      {"zoom", 29, {150, 0, 0, 0, 250, 0, 0, 0}},
      {"RamTop", 37, Le32(0x4FFF)},
      {"RAM start", 41, {3, 10, 17}},
      {"RAM end", 41 + 0xBFFF, {static_cast<uint8_t>(0xBFFF * 7 + 3)}},
      {"EF9345 memory", 49193, {1, 6, 11}},
      {"CC PC A B X SP", 65577, {0xE5, 0, 0, 0, 0x88, 0x77, 0, 0, 0x11, 0, 0, 0, 0x22, 0, 0, 0,
                                 0x44, 0x33, 0, 0, 0x66, 0x55, 0, 0}},
      {"EF9345 registers", 65601, {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB, 0xAC}},
      {"EF9345 status", 65614, {0x5A}},
      {"palette", 65615, {0x30, 0x20, 0x10, 0x00, 0x60, 0x40, 0x20, 0x00}},
      {"last palette entry", 65675, Le32(0x01020300)},
      {"full screen, border", 65679, {1, 0, 0, 0, 9, 0, 0, 0}},
      {"tape flags", 65687, {0, 0, 0, 0, 0x41, 1, 0, 0, 0xE8, 3, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
      {"disk 0 image", 65707, {0xD0}},
      {"disk 0 image end", 802986, {0xD1}},
      {"disk 0 flags", 802987, {0, 0, 0, 0, 0, 0, 0, 0}},
      {"disk 1 image", 802995 + 12345, {0xD2}},
      {"disk 1 flags", 1540275, {1, 0, 0, 0, 1, 0, 0, 0}},
      {"tape directory", 1540283, TextField(dir_ + "tapes/")},
      {"tape file name", 1540543, TextField("game.k7")},
      {"disk 0 file name", 1541063, TextField("boot.fd")},
      {"disk 1 file name", 1541583, TextField("")},
      {"typed text path", 1541843, TextField(dir_ + "typed.txt")},
      {"tape image", 1542103, {0x5C, 0x5D, 0x5E}},
      {"tape image end", 1543102, {static_cast<uint8_t>(999 ^ 0x5C)}},
      {"running state after the tape", 1543103, {'K', 'V', 'S', 'T', 2, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    ASSERT_LE(c.offset + c.bytes.size(), file.size()) << c.what;
    std::vector<uint8_t> got(file.begin() + static_cast<long>(c.offset),
                             file.begin() + static_cast<long>(c.offset + c.bytes.size()));
    EXPECT_EQ(got, c.bytes) << c.what;
  }
}

TEST_F(SnapshotTest, EmptyTapeGivesTheBareFieldSize) {
  // Without tape bytes the running state directly follows the fixed fields.
  m.tape.length = 0;
  ASSERT_EQ(SaveSnapshot(m, Path("a.mrx"), view), SnapshotResult::kOk);
  EXPECT_EQ(ReadFile("a.mrx").size(), 1542103u + static_cast<size_t>(SnapshotStateSize()));
}

TEST_F(SnapshotTest, RestoreSwitchesMachineBeforeLoadingTheRest) {
  std::vector<uint8_t> file = SavedDistinctState();
  file[0] ^= 0xFF;  // the stamp is not checked
  WriteFile("stamped.mrx", file);
  // The target starts as another type, and the resize count is cleared after this reset, so the
  // checks below see only what the restore did.
  m.settings.machineType = 0;
  HardReset(m);
  host.resizes = 0;

  ASSERT_EQ(RestoreSnapshot(m, Path("stamped.mrx"), view), SnapshotResult::kOk);
  Machine expected;
  ViewSettings expectedView;
  FillDistinctState(expected, expectedView);
  // The hard reset ran with the restored type ...
  EXPECT_EQ(m.memory.machineType, 2);
  EXPECT_TRUE(m.memory.ef9345Video);
  EXPECT_EQ(host.resizes, 1);
  // ... and reset none of what was read after it.
  EXPECT_EQ(m.memory.ram, expected.memory.ram);
  EXPECT_EQ(m.palette, expected.palette);
  EXPECT_EQ(m.ef9345.registers, expected.ef9345.registers);
  EXPECT_EQ(m.cpu.pc, 0x7788);
  EXPECT_EQ(m.cpu.x, 0x3344);
  EXPECT_EQ(m.cpu.cc, 0xE5);
  EXPECT_EQ(m.settings.language, 0);  // the user's: the file's is not taken
  EXPECT_EQ(m.settings.frequencyKhz, 1234);
  EXPECT_TRUE(view.fullScreen);
  EXPECT_EQ(view.zoomWidth, 150);
  EXPECT_EQ(view.zoomHeight, 250);
  EXPECT_EQ(m.disks[0].image, expected.disks[0].image);
  EXPECT_EQ(m.disks[1].image[12345], 0xD2);
  // The file's modified flags are not trusted: nothing counts as changed
  // until the machine changes it.
  EXPECT_FALSE(m.disks[1].modified);
  EXPECT_EQ(m.tape.fileName, "game.k7");
  EXPECT_EQ(m.disks[0].directory, dir_ + "disks/");
  EXPECT_EQ(m.keyboardSimulation.textFilePath, dir_ + "typed.txt");
  EXPECT_EQ(m.tape.length, 1000);
  EXPECT_EQ(m.tape.position, 321);
  EXPECT_FALSE(m.tape.modified);
  EXPECT_EQ(m.tape.capacity, 1256);
  EXPECT_EQ(m.tape.image.size(), 1256u);
  EXPECT_TRUE(std::equal(m.tape.image.begin(), m.tape.image.begin() + 1000, expected.tape.image.begin()));
  EXPECT_TRUE(host.warnings.empty());
}

// The MC6847's mode latch has no field: the byte last written to 0xBFFF
// rides in the RAM field and brings the picture back with it.
TEST_F(SnapshotTest, EveryMc6847GraphicsModeComesBack) {
  for (int type : {0, 1}) {
    // Steps of 4 leave bits 0 and 1 clear. The values 0x40 to 0x5C lack bit 0x20 and are skipped,
    // which leaves sixteen latches for each type: 0x20 to 0x3C and 0x60 to 0x7C.
    for (int latch = 0x20; latch <= 0x7C; latch += 4) {
      if (!(latch & 0x20)) continue;  // the graphics modes: A/G set, any GM and CSS
      SCOPED_TRACE("type " + std::to_string(type) + " latch " + std::to_string(latch));
      m.settings.machineType = type;
      HardReset(m);
      WriteMemory(m, 0xBFFF, static_cast<uint8_t>(latch | 0x81));  // sound bit and a stray bit 0 too
      // Neither added bit may stay in the latch: 0x20 is written as 0xA1 and held as 0x20.
      EXPECT_EQ(m.memory.videoModeLatch, latch);
      EXPECT_NE(ReadMemory(m, 0xBFFF), latch | 0x81) << "a read still gives the keyboard rows";
      ASSERT_EQ(SaveSnapshot(m, Path("mode.mrx"), view), SnapshotResult::kOk);

      // A new machine has seen none of these writes, so its latch has to come from the file.
      Machine restored;
      restored.host = &host;
      KeepFilesIn(restored, dir_);
      ASSERT_EQ(RestoreSnapshot(restored, Path("mode.mrx"), view), SnapshotResult::kOk);
      EXPECT_EQ(restored.memory.videoModeLatch, latch);
    }
  }
}

// Files written before the latch travelled hold 0 there: text mode, as when
// they were taken.
TEST_F(SnapshotTest, OlderFilesComeBackInTextMode) {
  m.settings.machineType = 0;
  HardReset(m);
  WriteMemory(m, 0xBFFF, 0x3C);
  ASSERT_EQ(SaveSnapshot(m, Path("old.mrx"), view), SnapshotResult::kOk);
  std::vector<uint8_t> file = ReadFile("old.mrx");
  // Offset 49192 is the last byte of the RAM field. This makes sure that the byte cleared next is
  // the one carrying the mode.
  ASSERT_EQ(file[41 + 0xBFFF], 0x3C);
  file[41 + 0xBFFF] = 0x00;
  WriteFile("old.mrx", file);
  ASSERT_EQ(RestoreSnapshot(m, Path("old.mrx"), view), SnapshotResult::kOk);
  EXPECT_EQ(m.memory.videoModeLatch, 0x00);
}

TEST_F(SnapshotTest, ImpossibleFilesAreRefusedAndChangeNothing) {
  const std::vector<uint8_t> good = SavedDistinctState();
  struct Case {
    const char* what;
    size_t offset;  // of a 32-bit field to overwrite; 0 = truncate instead
    int32_t value;
  };
  // The two truncations are one byte short of the fixed fields and one short of the tape. The
  // length 1000 + state size + 1 is one more than everything after the fixed fields, so it can't
  // be met even by counting the running state as tape.
  const Case cases[] = {
      {"shorter than its fields", 0, 1542102},
      {"shorter than its tape", 0, 1542103 + 999},
      {"machine type 7", 9, 7},
      {"machine type 12", 9, 12},
      {"machine type -1", 9, -1},
      {"frequency 0 kHz", 17, 0},
      {"frequency 99 kHz", 17, 99},
      {"frequency 10000 kHz", 17, 10000},
      {"negative frequency", 17, -1000},
      {"negative tape length", 65695, -1},
      {"tape longer than the file", 65695, 1000 + SnapshotStateSize() + 1},
      {"huge tape length", 65695, 0x7FFFFFFF},
      {"negative tape position", 65691, -1},
      {"tape position beyond its end", 65691, 1002},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = good;
    // Offset 0 is free to mean truncation, since the stamp lies there and no case alters it.
    if (c.offset == 0) {
      file.resize(static_cast<size_t>(c.value));
    } else {
      std::vector<uint8_t> v = Le32(static_cast<uint32_t>(c.value));
      std::copy(v.begin(), v.end(), file.begin() + static_cast<long>(c.offset));
    }
    WriteFile("bad.mrx", file);
    // These marks differ from the file's type 2 and its RAM byte of 3 at 0x4000, so a refusal that
    // came after part of the loading would be noticed.
    m.settings.machineType = 0;
    m.memory.ram[0x4000] = 0x99;
    host.warnings.clear();
    host.resizes = 0;
    EXPECT_EQ(RestoreSnapshot(m, Path("bad.mrx"), view), SnapshotResult::kRefused) << c.what;
    EXPECT_EQ(host.warnings, (std::vector<int>{139})) << c.what;
    EXPECT_EQ(m.settings.machineType, 0) << c.what;
    EXPECT_EQ(m.memory.ram[0x4000], 0x99) << c.what;
    EXPECT_EQ(host.resizes, 0) << c.what;
  }
}

// The running state after the tape: read when its version is one this
// Korvane knows and its values are ones a machine holds; a file from
// before it restores as such files always did.
TEST_F(SnapshotTest, TheRunningStateIsReadByItsVersion) {
  m.settings.machineType = 2;
  HardReset(m);
  m.timer.counter = 0x1234;
  m.scheduler.row = 7;
  m.ef9345.alarm = true;
  m.ef9345.status = 0x44;  // alarm and display flag, as last read; the flags have the alarm only
  ASSERT_EQ(SaveSnapshot(m, Path("state.mrx"), view), SnapshotResult::kOk);
  const std::vector<uint8_t> good = ReadFile("state.mrx");
  // Counted back from the end, which holds for any tape length because the running state comes
  // last.
  const size_t section = good.size() - static_cast<size_t>(SnapshotStateSize());
  // Finds a field by its description, so the cases need no fixed offsets. An unknown description
  // records a failure and gives the section's start, so the test can go on.
  auto field = [&](const char* content) {
    for (const SnapshotStateField& f : SnapshotStateFields())
      if (std::string(f.content) == content) return section + static_cast<size_t>(f.offset);
    ADD_FAILURE() << content;
    return section;
  };
  auto with = [&](size_t offset, std::vector<uint8_t> bytes) {
    std::vector<uint8_t> file = good;
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<long>(offset));
    return file;
  };
  const std::vector<uint8_t> withoutState(good.begin(), good.begin() + static_cast<long>(section));

  // In the section the version lies at 4 and the length at 8, after a four-byte mark. A queue
  // count of 257 is one over its 256 places, and 0x80000000 is the lowest signed 32-bit number.
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    SnapshotResult result;
    int warning;  // -1: none
  } cases[] = {
      {"as saved", good, SnapshotResult::kOk, -1},
      {"from before the section", withoutState, SnapshotResult::kOk, -1},
      {"a newer version", with(section + 4, Le32(SnapshotStateVersion() + 1)), SnapshotResult::kRefused, kMessageSnapshotNewer},
      {"version 0", with(section + 4, Le32(0)), SnapshotResult::kRefused, kMessageSnapshotRefused},
      {"a length not its version's", with(section + 8, Le32(5)), SnapshotResult::kRefused, kMessageSnapshotRefused},
      {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 1), SnapshotResult::kRefused, kMessageSnapshotRefused},
      {"a key queue past its length", with(field("queued key changes: count"), Le32(257)), SnapshotResult::kRefused, kMessageSnapshotRefused},
      {"a queued key that is none", with(field("queued key changes: 256 x (code, pressed)") + 2, {64}), SnapshotResult::kRefused, kMessageSnapshotRefused},
      {"a row before the frame", with(field("scheduler: row of the frame"), Le32(-1)), SnapshotResult::kRefused, kMessageSnapshotRefused},
      {"a busy count below its floor", with(field("EF9345 busy count"), Le32(0x80000000u)), SnapshotResult::kRefused, kMessageSnapshotRefused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round starts from type 0 and a hard reset, so nothing restored by the round before can
    // pass for a result of this one.
    m.settings.machineType = 0;
    HardReset(m);
    host.warnings.clear();
    WriteFile("try.mrx", c.file);
    EXPECT_EQ(RestoreSnapshot(m, Path("try.mrx"), view), c.result);
    EXPECT_EQ(host.warnings, c.warning < 0 ? std::vector<int>{} : std::vector<int>{c.warning});
    if (c.result != SnapshotResult::kOk) {
      EXPECT_EQ(m.settings.machineType, 0) << "a refused file changes nothing";
      continue;
    }
    EXPECT_EQ(m.memory.machineType, 2);
    // Of the two accepted files, the one without the section is shorter and must end with the
    // starting values of timer and scheduler.
    const bool whole = c.file.size() == good.size();
    EXPECT_EQ(m.timer.counter, whole ? 0x1234 : TimerState{}.counter);
    EXPECT_EQ(m.scheduler.row, whole ? 7 : 0);
    // The status a program reads comes from the flags saved, or, without
    // them, from the status byte saved.
    EXPECT_EQ(ReadMemory(m, 0xBF20) & 0x7F, whole ? 0x40 : 0x44);
  }
  // The message has to name the file's version, not the one known here: with version 2 it contains
  // "state version 3".
  EXPECT_NE(host.Said(kMessageSnapshotNewer).find("state version " + std::to_string(SnapshotStateVersion() + 1)),
            std::string::npos);
}

// A path is never cut into another: a name too long for its field refuses
// the save, naming it, and nothing is written.
TEST_F(SnapshotTest, PathsTooLongForTheirFieldRefuseTheSave) {
  // With a closing zero, 259 characters fill the 260-byte field exactly; one more is refused.
  const std::string longest(259, 'n');
  struct Case {
    std::string* field;
    std::string value;
    bool saved;
  } cases[] = {
      {&m.tape.fileName, longest, true},
      {&m.tape.fileName, longest + "n", false},
      {&m.disks[1].directory, "/" + std::string(300, 'd') + "/", false},
      {&m.keyboardSimulation.textFilePath, std::string(260, 't'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.size());
    // Put back at the end of the round, or a refused path would make the next saves fail for the
    // wrong reason.
    const std::string kept = *c.field;
    *c.field = c.value;
    host.warnings.clear();
    // The first case does write this file, so it is removed each round and its existence speaks
    // for the current save alone.
    std::filesystem::remove(Path("long.mrx"));
    EXPECT_EQ(SaveSnapshot(m, Path("long.mrx"), view), c.saved ? SnapshotResult::kOk : SnapshotResult::kRefused);
    EXPECT_EQ(Exists("long.mrx"), c.saved);
    EXPECT_EQ(host.warnings, c.saved ? std::vector<int>{} : std::vector<int>{kMessageSnapshotPathTooLong});
    if (!c.saved) {
      EXPECT_EQ(host.Last(kMessageSnapshotPathTooLong).name, c.value);
    }
    *c.field = kept;
  }
}

TEST_F(SnapshotTest, FilesThatCannotBeOpenedReportIt) {
  EXPECT_EQ(RestoreSnapshot(m, Path("missing.mrx"), view), SnapshotResult::kCannotOpen);
  EXPECT_EQ(SaveSnapshot(m, Path("no-such-folder/a.mrx"), view), SnapshotResult::kCannotOpen);
  // Open failures come back as a result without a warning. This stands before the full device is
  // tried, so it says nothing about failed writes.
  EXPECT_TRUE(host.warnings.empty());
  // A device that accepts the file but not its bytes.
  if (std::filesystem::exists("/dev/full")) {
    EXPECT_EQ(SaveSnapshot(m, "/dev/full", view), SnapshotResult::kWriteFailed);
  }
}

TEST_F(SnapshotTest, QuickSnapshotTakesTheFirstFreeNumberAndQuickRestoreReturnsToIt) {
  HardReset(m);
  WriteFile("korvane01.mrx", {});
  host.pauseCalls.clear();
  QuickRestore(m, view);  // nothing saved yet in this run, whatever files exist
  EXPECT_TRUE(host.pauseCalls.empty());

  // An existing file takes its number even when empty. With 01 and 03 taken, the snapshot must
  // fill the gap at 02, not go on after the highest.
  WriteFile("korvane03.mrx", {});
  m.memory.ram[0x4000] = 0x42;
  host.pauseCalls.clear();
  SnapshotResult outcome = SnapshotResult::kRefused;
  EXPECT_EQ(QuickSnapshot(m, view, &outcome), Path("korvane02.mrx"));
  EXPECT_EQ(outcome, SnapshotResult::kOk);
  EXPECT_EQ(ReadFile("korvane02.mrx").size(), static_cast<size_t>(kSnapshotFixedSize + m.tape.length + SnapshotStateSize()));
  // One pause and one release: without the second call the machine would stay stopped after the
  // snapshot.
  EXPECT_EQ(host.pauseCalls, (std::vector<bool>{true, false}));

  m.memory.ram[0x4000] = 0x00;
  QuickRestore(m, view);
  EXPECT_EQ(m.memory.ram[0x4000], 0x42);
  EXPECT_FALSE(IsPaused(m));
  EXPECT_EQ(m.pause.holds, 0);

  // Takes every number from 01 to 99. This also empties korvane02.mrx, so afterwards the
  // remembered path can be compared but no longer restored.
  for (int n = 1; n <= 99; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "korvane%02d.mrx", n);
    WriteFile(name, {});
  }
  EXPECT_EQ(QuickSnapshot(m, view, &outcome), "");
  EXPECT_EQ(outcome, SnapshotResult::kNoFreeNumber);
  // A failed quick snapshot must not replace the path of the last good one.
  EXPECT_EQ(m.quickRestorePath, Path("korvane02.mrx"));
}

}  // namespace
}  // namespace korvane::test

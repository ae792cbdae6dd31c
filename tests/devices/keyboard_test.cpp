#include "devices/keyboard.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "device_fixture.h"
#include "devices/joystick.h"

namespace korvane::test {
namespace {

constexpr int kExtended = 0x100;

TEST(PcKeyIndexTest, FoldsRightShiftAndTheExtendedFlag) {
  struct Case {
    int scanWord, index;
  } cases[] = {
      {0x1C, 0x1C},              // Enter
      {0x1C | kExtended, 0x9C},  // keypad Enter
      {0x48 | kExtended, 0xC8},  // Up arrow
      {0x36, 0x2A},              // right Shift
      {0x36 | kExtended, 0x2A},
      {0xB6, 0x36},              // only the exact scan code is folded
      {0x9E, 0x1E},              // bit 7 of the scan code is dropped
      {0x1E | 0xFE00, 0x1E},     // flags above bit 8 are not ours
  };
  for (const Case& c : cases) EXPECT_EQ(PcKeyIndex(c.scanWord), c.index) << std::hex << c.scanWord;
}

TEST(DefaultKeyMapTest, FollowsKeyPositions) {
  const KeyMap& map = DefaultKeyMap();
  for (int k = 0; k <= 8; ++k) EXPECT_EQ(map[0x02 + k], 33 + k);
  struct Case {
    int index, code;
  } cases[] = {{0x0B, 32}, {0x10, 17}, {0x1E, 1}, {0x2C, 26}, {0x27, 43}, {0x2A, 55},
               {0x36, kNoKey}, {0x01, kNoKey}, {0x9C, 68}, {0xB5, 80}, {0xD0, 52}};
  for (const Case& c : cases) EXPECT_EQ(map[c.index], c.code) << std::hex << c.index;
}

TEST(MachineKeyLegendTest, QwertyOnTheMc10AzertyOnTheAlice) {
  struct Case {
    int baseModel, code;
    const char* legend;
  } cases[] = {{0, 17, "Q"}, {2, 17, "A"}, {0, 13, "M"}, {1, 13, "/"}, {3, 43, "M"},
               {0, 30, "Ent"}, {1, 55, "Shift"}, {0, 27, nullptr}, {0, 64, nullptr}};
  for (const Case& c : cases) {
    const char* legend = MachineKeyLegend(c.baseModel, c.code);
    if (!c.legend)
      EXPECT_EQ(legend, nullptr) << c.code;
    else
      EXPECT_STREQ(legend, c.legend) << c.baseModel << " " << c.code;
  }
}

class KeyboardTest : public DeviceTest {
 protected:
  std::array<uint8_t, 16> AllUp() const {
    std::array<uint8_t, 16> rows;
    rows.fill(0xFF);
    return rows;
  }
  // Emulated time passes by the scheduler's rows: `milliseconds` of it.
  void Pass(int milliseconds) {
    m.scheduler.rowsFinished +=
        static_cast<uint64_t>(m.settings.frequencyKhz) * milliseconds / AverageRowCycles(m) + 1;
  }
  // The program reads the keyboard port with every column strobed.
  void Scan() { ScanKeyboardPort(m, m.keys, 0x00); }
  // A whole frame of a program that keeps scanning.
  void ScanForAFrame() {
    Scan();
    Pass(21);
    Scan();
  }
  bool Down(int code) const { return !(m.keys.rows[code >> 3] & (1 << (code & 7))); }
  // The keyboard keys down, as codes in ascending order.
  std::vector<int> KeysDown() const {
    std::vector<int> codes;
    for (int code = 0; code < 64; ++code)
      if (Down(code)) codes.push_back(code);
    return codes;
  }
};

TEST_F(KeyboardTest, KeyEventsDriveTheMatrix) {
  auto expected = AllUp();
  // Right Shift presses SHIFT whatever entry 0x36 says.
  m.keyMap[0x36] = 0;
  KeyEvent(m, 0x36, true);
  expected[6] = 0x7F;
  EXPECT_EQ(m.keys.rows, expected);

  // Auto-repeat: a second key-down changes nothing.
  KeyEvent(m, 0x36, true);
  EXPECT_EQ(m.keys.rows, expected);
  ScanForAFrame();
  KeyEvent(m, 0x36, false);
  EXPECT_EQ(m.keys.rows, AllUp());

  // An unmapped key lands on the sink only.
  KeyEvent(m, 0x01, true);
  expected = AllUp();
  expected[15] = 0x7F;
  EXPECT_EQ(m.keys.rows, expected);
}

TEST_F(KeyboardTest, TwoPcKeysOnOneMachineKeyShareItsBit) {
  m.keyMap[0x1C] = 30;   // Enter
  m.keyMap[0x9C] = 30;   // keypad Enter too
  KeyEvent(m, 0x1C, true);
  KeyEvent(m, 0x1C | kExtended, true);
  EXPECT_EQ(m.keys.rows[3], 0xBF);
  ScanForAFrame();
  KeyEvent(m, 0x1C | kExtended, false);
  EXPECT_EQ(m.keys.rows[3], 0xFF);  // released though Enter is still held
}

// A change stays until the program has read its key's column since, and
// for a frame (20 ms): a tap shorter than a scan is never lost.
TEST_F(KeyboardTest, ATapIsHeldUntilScannedAndAFrameLong) {
  struct Case {
    const char* what;
    uint8_t strobe;  // of the reads between press and release; 0xFF: none
    int milliseconds;
    bool up;
  } cases[] = {
      {"no scan", 0xFF, 100, false},          {"another column", 0xFE, 100, false},
      {"scanned, too soon", 0xFD, 15, false}, {"scanned, a frame", 0xFD, 21, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReleaseAllKeys(m.keys);
    KeyEvent(m, 0x1E, true);  // A: code 1, column 1
    KeyEvent(m, 0x1E, false);
    ASSERT_TRUE(Down(1));
    if (c.strobe != 0xFF) ScanKeyboardPort(m, m.keys, c.strobe);
    Pass(c.milliseconds);
    if (c.strobe != 0xFF) ScanKeyboardPort(m, m.keys, c.strobe);
    EXPECT_EQ(!Down(1), c.up);
  }
  // Port 2 sees row 6 only: a read there is a scan of SHIFT, not of A.
  for (int scanCode : {0x2A, 0x1E}) {
    ReleaseAllKeys(m.keys);
    KeyEvent(m, scanCode, true);
    KeyEvent(m, scanCode, false);
    m.memory.ram[kPort1Data] = 0x00;
    for (int read = 0; read < 2; ++read, Pass(21)) ReadMemorySlow(m, 0x0003);
    EXPECT_EQ(Down(m.keyMap[scanCode]), scanCode == 0x1E) << scanCode;
  }
}

// Taps typed faster than the program scans reach it one by one, in order,
// each seen down and then up; a key typed twice is seen twice.
TEST_F(KeyboardTest, QuickTapsArriveInTheirOrder) {
  // B (code 2), A (code 1), A, Shift+B: the program sees the lower code
  // first when two keys are down, so B A must never be down together.
  const std::vector<std::pair<int, bool>> events = {
      {0x30, true}, {0x30, false}, {0x1E, true}, {0x1E, false}, {0x1E, true},
      {0x1E, false}, {0x2A, true}, {0x30, true}, {0x30, false}, {0x2A, false}};
  for (const auto& [scanCode, pressed] : events) KeyEvent(m, scanCode, pressed);
  std::vector<std::vector<int>> seen;
  for (int frame = 0; frame < 20; ++frame) {
    if (seen.empty() || seen.back() != KeysDown()) seen.push_back(KeysDown());
    ScanForAFrame();
  }
  // SHIFT goes up with B: a release follows a release at once.
  const std::vector<std::vector<int>> expected = {{2}, {}, {1}, {}, {1}, {}, {55}, {2, 55}, {}};
  EXPECT_EQ(seen, expected);
}

TEST_F(KeyboardTest, ReleasesFollowReleasesAndLettingGoDropsTheWaiting) {
  SetMachineKey(m, 1, true);
  SetMachineKey(m, 2, true);
  KeyEvent(m, 0x1E, false);
  KeyEvent(m, 0x30, false);  // the order of releases types nothing
  EXPECT_TRUE(KeysDown().empty());

  KeyEvent(m, 0x1E, true);
  KeyEvent(m, 0x1E, false);
  KeyEvent(m, 0x30, true);
  ReleaseAllKeys(m.keys);
  ScanForAFrame();
  ScanForAFrame();
  EXPECT_TRUE(KeysDown().empty());
  EXPECT_FALSE(m.keys.holding);

  // Joysticks are not scanned through the keyboard port: at once.
  m.keyMap[0x4C] = 64;
  KeyEvent(m, 0x1E, true);
  KeyEvent(m, 0x4C, true);
  KeyEvent(m, 0x4C, false);
  EXPECT_EQ(m.keys.rows[8], 0xFF);
}

// Typing by character, a US layout's events on each keyboard: the key and
// SHIFT the firmware wants for the character, whatever PC key gave it.
TEST_F(KeyboardTest, CharactersTypeTheMachineKeyThatGivesThem) {
  struct Case {
    int machineType;
    int scanCode;
    bool pcShift;
    char character;
    int code;
    bool shift;
  } cases[] = {
      {0, 0x28, true, '"', 34, true},   {0, 0x28, false, '\'', 39, true}, {0, 0x0A, true, '(', 40, true},
      {0, 0x0D, true, '+', 43, true},   {0, 0x27, true, ':', 42, false},  {0, 0x1E, false, 'a', 1, false},
      {0, 0x1E, true, 'A', 1, false},   {3, 0x10, false, 'q', 1, false},  {3, 0x32, false, 'm', 43, false},
      {1, 0x35, true, '?', 13, true},   {2, 0x0D, true, '+', 47, true},   {0, 0x29, false, '^', 54, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.character) + " on model " + std::to_string(c.machineType));
    ReleaseAllKeys(m.keys);
    m.memory.machineType = c.machineType;
    if (c.pcShift) KeyEvent(m, 0x2A, true);
    ScanForAFrame();
    ASSERT_TRUE(KeyEventByCharacter(m, c.scanCode, static_cast<uint8_t>(c.character), true));
    ScanForAFrame();
    std::vector<int> expected = {c.code};
    if (c.shift) expected.push_back(55);
    EXPECT_EQ(KeysDown(), expected);
    // Up as it went down, and SHIFT back to the PC's.
    ASSERT_TRUE(KeyEventByCharacter(m, c.scanCode, 0, false));
    for (int frame = 0; frame < 3; ++frame) ScanForAFrame();
    EXPECT_EQ(KeysDown(), c.pcShift ? std::vector<int>{55} : std::vector<int>{});
  }
  // No machine key for it: nothing happens and the caller goes by position.
  ReleaseAllKeys(m.keys);
  EXPECT_FALSE(KeyEventByCharacter(m, 0x1A, 0xE9, true));  // é
  EXPECT_FALSE(KeyEventByCharacter(m, 0x1C, '\r', true));
  EXPECT_FALSE(KeyEventByCharacter(m, 0x1A, 0xE9, false));
  EXPECT_TRUE(KeysDown().empty());
}

// Keys rolled as a quick typist rolls them: P still down when '"' goes
// down, P up first. The '"' keeps its SHIFT until it comes up itself.
TEST_F(KeyboardTest, ARolledKeyKeepsTheShiftItTypedWith) {
  m.memory.machineType = 0;
  ASSERT_TRUE(KeyEventByCharacter(m, 0x19, 'P', true));
  ScanForAFrame();
  ASSERT_TRUE(KeyEventByCharacter(m, 0x28, '"', true));
  ASSERT_TRUE(KeyEventByCharacter(m, 0x19, 0, false));
  for (int frame = 0; frame < 3; ++frame) ScanForAFrame();
  EXPECT_EQ(KeysDown(), (std::vector<int>{34, 55}));
  ASSERT_TRUE(KeyEventByCharacter(m, 0x28, 0, false));
  for (int frame = 0; frame < 3; ++frame) ScanForAFrame();
  EXPECT_TRUE(KeysDown().empty());
}

TEST_F(KeyboardTest, SetMachineKeyUsesRowAndColumnBits) {
  SetMachineKey(m, 82, true);  // stick 1 left
  EXPECT_EQ(m.keys.rows[10], 0xFB);
  SetMachineKey(m, 0x80, true);  // bit 7 is not part of the position
  EXPECT_EQ(m.keys.rows[0], 0xFE);
  ReleaseAllKeys(m.keys);
  EXPECT_EQ(m.keys.rows, AllUp());
}

TEST_F(KeyboardTest, KeyMapFile) {
  struct Case {
    const char* what;
    int fileSize;  // -1: no file
  } cases[] = {{"missing", -1}, {"short", 10}, {"exact", 256}, {"long", 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(Path("korvane.key"));
    if (c.fileSize >= 0) WriteFile("korvane.key", Counting(c.fileSize, 0x80));
    m.keyMap.fill(7);
    m.keyboardSimulation.state = SimulationState::kPending;
    LoadKeyMap(m);
    EXPECT_EQ(m.keyboardSimulation.state, SimulationState::kIdle);
    for (int i = 0; i < 256; ++i) {
      int expected = c.fileSize < 0 ? DefaultKeyMap()[i] : i < c.fileSize ? (0x80 + i) & 0xFF : kNoKey;
      ASSERT_EQ(m.keyMap[i], expected) << i;
    }
  }
  // Entry 0 of the last file is 0x80, which plays machine key 0.
  KeyEvent(m, 0x00, true);
  EXPECT_EQ(m.keys.rows[0], 0xFE);
}

TEST_F(KeyboardTest, JoystickPositionRebuildsTheRow) {
  constexpr int kCentre = 32768;
  struct Case {
    int x, y;
    uint8_t row;
  } cases[] = {
      {kCentre, kCentre, 0xFF}, {27768, 37767, 0xFF}, {37767, 27768, 0xFF},
      {kCentre, 27767, 0xFE},   {kCentre, 37768, 0xFD}, {27767, kCentre, 0xFB},
      {37768, kCentre, 0xF7},   {0, 0, 0xFA},          {65535, 0, 0xF6},  // up-right
      {65535, 65535, 0xF5},
  };
  for (const Case& c : cases) {
    JoystickMove(m, 1, c.x, c.y);
    EXPECT_EQ(m.keys.rows[8], c.row) << c.x << "," << c.y;
  }
}

TEST_F(KeyboardTest, FireIsOneBitThatAMoveReleases) {
  JoystickMove(m, 1, 0, 32768);
  JoystickButton(m, 1, true);
  EXPECT_EQ(m.keys.rows[8], 0xEB);
  // Two buttons down, one released: fire is released.
  JoystickButton(m, 1, true);
  JoystickButton(m, 1, false);
  EXPECT_EQ(m.keys.rows[8], 0xFB);

  JoystickButton(m, 1, true);
  SetMachineKey(m, 65, true);  // keypad down on the same stick
  JoystickMove(m, 1, 32768, 32768);
  EXPECT_EQ(m.keys.rows[8], 0xFF);
}

TEST_F(KeyboardTest, AssignmentChoosesTheStick) {
  struct Case {
    int assignment, pcJoystick, row;
  } cases[] = {{0, 1, 8}, {0, 2, 10}, {1, 1, 10}, {1, 2, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.assignment << "/" << c.pcJoystick);
    ReleaseAllKeys(m.keys);
    m.settings.joystickAssignment = c.assignment;
    JoystickMove(m, c.pcJoystick, 0, 32768);
    JoystickButton(m, c.pcJoystick, true);
    auto expected = AllUp();
    expected[c.row] = 0xEB;
    EXPECT_EQ(m.keys.rows, expected);
  }
}

}  // namespace
}  // namespace korvane::test

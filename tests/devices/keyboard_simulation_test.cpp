/*
 * Types text into an emulated machine and checks what a small program there receives.
 * StartTypingText or StartTypingFile queues the text, TypeNextChunk runs the CPU and hands keys
 * over at the ROM's key-input routine, and the program stores them at X. The last key of a step is
 * still in A when the call returns, so Typed has to run the program on before the buffer is
 * compared. RAM, registers and the simulation state carry over from call to call, and StartAfresh
 * prepares them again between cases.
 */
#include <array>
#include <string>
#include <vector>

#include "devices/device_fixture.h"
#include "devices/keyboard_simulation.h"
#include "support/ram_pages.h"

namespace korvane::test {
namespace {

constexpr uint16_t kProgram = 0x5000;
constexpr uint16_t kTypedBuffer = 0x6000;

// RAM everywhere below 0xC000 and, for the ROM page of the key-input
// routine, a page whose three exits each return at once. The program at
// 0x5000 asks for a key forever and stores each one at X:
//   5000 JSR $F888 / STAA 0,X / INX / BRA 5000
class KeyboardSimulationTest : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    rom_.fill(0x01);  // NOP
    // The low byte of each exit is its index in rom_, which stands in for 0xF800 to 0xF8FF. The
    // NOPs around them let execution from the entry at 0xF888 run on to an RTS.
    for (uint16_t exit : {0xF8CA, 0xF8E6, 0xF890}) rom_[exit & 0xFF] = 0x39;  // RTS
    m.memory.readPage[0xF8] = rom_.data();
    StartAfresh();
  }

  void StartAfresh() {
    m.memory.ram.fill(0);
    m.keyboardSimulation = KeyboardSimulation{};
    host.framesPresented = 0;
    host.warnings.clear();
    UseMachine(0);
    Place(kProgram, {0xBD, 0xF8, 0x88, 0xA7, 0x00, 0x08, 0x20, 0xF8});
    m.cpu.pc = kProgram;
    m.cpu.x = kTypedBuffer;
    m.cpu.sp = 0x7F00;
  }

  void UseMachine(int type) {
    // The settings and the memory each hold the model, and the video choice follows from it, so
    // the three have to change together.
    m.settings.machineType = type;
    m.memory.machineType = type;
    m.memory.ef9345Video = UsesEf9345(type);
  }

  void Place(uint16_t address, std::vector<uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), m.memory.ram.begin() + address);
  }

  // Lets the program store the key just handed over, as the next step's
  // wait would, and returns everything stored so far.
  std::string Typed() {
    // Stops where the program asks for its next key; the limit ends the loop for a program that
    // does not. X is one past the last key stored, so it marks the end of the text.
    for (int i = 0; i < 100 && m.cpu.pc != kKeyInputEntry; ++i) ExecuteInstruction(m);
    return std::string(m.memory.ram.begin() + kTypedBuffer, m.memory.ram.begin() + m.cpu.x);
  }

  // What each call of TypeNextChunk typed, until the simulation is idle.
  std::vector<std::string> TypeAll() {
    std::vector<std::string> steps;
    size_t before = Typed().size();
    for (int call = 0; call < 1000 && m.keyboardSimulation.state != SimulationState::kIdle; ++call) {
      TypeNextChunk(m);
      std::string typed = Typed();
      steps.push_back(typed.substr(before));
      before = typed.size();
    }
    return steps;
  }

  std::array<uint8_t, 256> rom_{};
};

TEST_F(KeyboardSimulationTest, StepsEndAtLineEndsOrAfterTheirCharacterCount) {
  struct Case {
    const char* what;
    std::string text;
    int perStep;
    std::vector<std::string> steps;
    int frames;
  };
  // A call ends at a line end or at the character count, and text that finishes with a line end
  // needs one more call, which types nothing. Each call but the last presents a frame, so three
  // steps give two frames.
  const Case cases[] = {
      {"CR LF lines", "10 PRINT\r\n20 END\r\n", 40, {"10 PRINT\r", "20 END\r", ""}, 2},
      {"LF lines", "10 PRINT\n20 END\n", 40, {"10 PRINT\r", "20 END\r", ""}, 2},
      {"CR lines", "10 PRINT\r20 END\r", 40, {"10 PRINT\r", "20 END\r", ""}, 2},
      {"tabs dropped, a lone LF types ENTER", "AB\tC\nD", 40, {"ABC\r", "D"}, 1},
      {"LF CR is two line ends", "A\n\rB", 40, {"A\r", "\r", "B"}, 2},
      {"CR CR LF is two line ends", "A\r\r\nB", 40, {"A\r", "\r", "B"}, 2},
      {"LF after a full step", std::string(45, 'x') + "\n" + "yy", 40, {std::string(40, 'x'), "xxxxx\r", "yy"}, 2},
      {"one per step", "AB\r", 1, {"A", "B", "\r", ""}, 3},
  };
  for (const Case& c : cases) {
    StartAfresh();
    StartTypingText(m, c.text);
    m.keyboardSimulation.charactersPerStep = c.perStep;
    EXPECT_EQ(TypeAll(), c.steps) << c.what;
    EXPECT_EQ(host.framesPresented, c.frames) << c.what;
    EXPECT_FALSE(m.keyboardSimulation.HasText()) << c.what;
  }
}

TEST_F(KeyboardSimulationTest, KeyIsHandedToTheRomAtItsModelsExit) {
  struct Case {
    int machineType;
    uint8_t key;
    uint16_t exit;
    uint8_t flag;
  };
  // The flag is the key without bit 7 where that bit is set, 0xE9 giving 0x69 and 0xFF giving
  // 0x7F, and 15 for the other two keys.
  const Case cases[] = {
      {0, 0x41, 0xF8CA, 15},    // MC-10
      {1, 0xE9, 0xF8E6, 0x69},  // Alice 4K, a byte with bit 7 set
      {2, 0x0D, 0xF890, 15},    // Alice 32
      {11, 0xFF, 0xF890, 0x7F},  // Alice 90 with disks
  };
  for (const Case& c : cases) {
    StartAfresh();
    UseMachine(c.machineType);
    StartTypingText(m, std::string(1, static_cast<char>(c.key)));
    m.keyboardSimulation.charactersPerStep = 1;
    TypeNextChunk(m);
    EXPECT_EQ(m.cpu.a, c.key) << c.machineType;
    EXPECT_EQ(m.cpu.pc, c.exit) << c.machineType;
    EXPECT_EQ(m.memory.ram[0x3282], c.flag) << c.machineType;
    EXPECT_EQ(m.keyboardSimulation.state, SimulationState::kPending);
  }
}

TEST_F(KeyboardSimulationTest, TextFileZerosAreTypedAsBlanks) {
  WriteFile("typed.txt", {'A', 0, 'B', '\r'});
  EXPECT_TRUE(StartTypingFile(m, Path("typed.txt")));
  EXPECT_EQ(m.keyboardSimulation.textFilePath, Path("typed.txt"));
  EXPECT_EQ(TypeAll(), (std::vector<std::string>{"A B\r", ""}));

  // The clipboard's text ends at its first 0.
  StartTypingText(m, std::string("CD\0EF", 5));
  EXPECT_EQ(TypeAll(), (std::vector<std::string>{"CD"}));
}

TEST_F(KeyboardSimulationTest, UnreadableFileTypesNothing) {
  EXPECT_FALSE(StartTypingFile(m, Path("missing.txt")));
  EXPECT_EQ(m.keyboardSimulation.textFilePath, Path("missing.txt"));
  // A failed start still leaves the simulation pending; the next call ends it without running the
  // CPU, as the unchanged PC shows.
  EXPECT_EQ(m.keyboardSimulation.state, SimulationState::kPending);
  TypeNextChunk(m);
  EXPECT_EQ(m.keyboardSimulation.state, SimulationState::kIdle);
  EXPECT_EQ(m.cpu.pc, kProgram);
}

TEST_F(KeyboardSimulationTest, StoppingLeavesTheRestUntyped) {
  StartTypingText(m, "AB\rCD\r");
  TypeNextChunk(m);
  StopKeyboardSimulation(m);
  EXPECT_EQ(m.keyboardSimulation.state, SimulationState::kIdle);
  TypeNextChunk(m);
  // The ENTER handed over before the stop is stored only now, when Typed runs the program on.
  EXPECT_EQ(Typed(), "AB\r");
}

TEST_F(KeyboardSimulationTest, UndefinedOpcodeDuringTheWaitIsStepped) {
  Place(0x4FF0, {0x00, 0x01, 0x01, 0x01, 0x7E, 0x50, 0x00});  // undefined, NOPs, JMP 5000
  m.cpu.pc = 0x4FF0;
  StartTypingText(m, "Q");
  EXPECT_EQ(TypeAll(), (std::vector<std::string>{"Q"}));
  EXPECT_TRUE(host.warnings.empty());
}

TEST_F(KeyboardSimulationTest, MachineThatNeverAsksForAKeyEndsTheTyping) {
  // The branch goes to itself, so the key-input routine is not reached: the wait gives up with a
  // warning and drops the whole text.
  Place(kProgram, {0x20, 0xFE});  // BRA *
  StartTypingText(m, "RUN\r");
  TypeNextChunk(m);
  EXPECT_EQ(m.keyboardSimulation.state, SimulationState::kIdle);
  EXPECT_FALSE(m.keyboardSimulation.HasText());
  EXPECT_EQ(host.warnings, (std::vector<int>{126}));
  EXPECT_EQ(m.cpu.pc, kProgram);
}

}  // namespace
}  // namespace korvane::test

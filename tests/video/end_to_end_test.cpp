// A 6803 program on a reset Alice 32 programs the EF9345 through its
// registers at 0xBF20..0xBF2F, exactly as the machine's firmware would, and
// the scheduler's rows put the result in the frame buffer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/machine.h"
#include "core/scheduler.h"
#include "support/scratch_machine.h"
#include "support/temp_directory.h"
#include "video/screen_text.h"

namespace korvane::test {
namespace {

class Program {
 public:
  // LDAA $BF20 ; BMI back to the load: wait while the chip is busy.
  Program& WaitReady() { return Emit({0xB6, 0xBF, 0x20, 0x2B, 0xFB}); }
  // LDAA #value ; STAA $BF2r
  Program& Store(int reg, uint8_t value) {
    return Emit({0x86, value, 0xB7, 0xBF, static_cast<uint8_t>(0x20 + reg)});
  }
  // R1 = value, then run an indirect-register write (IND) from 0xBF28.
  Program& Indirect(uint8_t command, uint8_t value) {
    return WaitReady().Store(1, value).Store(8, command);
  }
  Program& Stop() { return Emit({0x20, 0xFE}); }  // BRA *
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  Program& Emit(std::initializer_list<uint8_t> b) {
    bytes_.insert(bytes_.end(), b);
    return *this;
  }
  std::vector<uint8_t> bytes_;
};

class Ef9345EndToEndTest : public ::testing::Test, protected TempDirectory {
 protected:
  Ef9345EndToEndTest() : TempDirectory("korvane-video") {}
  const std::string dir_ = Directory();
};

TEST_F(Ef9345EndToEndTest, ProgramShowsCharactersColoursAndMargin) {
  Machine m;
  KeepFilesIn(m, dir_);
  m.settings.machineType = kAlice32;
  m.settings.frequencyKhz = kMachineTable[kAlice32].frequencyKhz;
  HardReset(m);

  Program p;
  p.Indirect(0x81, 0x00)   // TGS: 40 columns, three bytes per position
      .Indirect(0x82, 0x01)  // MAT: red margin, no cursor
      .Indirect(0x83, 0x17)  // PAT: service row and both bulks shown, boxing
      .Indirect(0x84, 0x00)  // DOR
      .Indirect(0x87, 0x08)  // ROR: display row 1 is memory row 8
      .Store(6, 8)
      .Store(7, 0)
      .Store(2, 0x01)        // B: ROM set 0, inserted
      .Store(3, 0x32)        // A: yellow on green
      .Store(0, 0x01);       // KRF with column step, stored only
  for (char ch : std::string("HI")) p.WaitReady().Store(9, static_cast<uint8_t>(ch));  // R1, run
  p.Stop();
  const uint16_t origin = 0x3800;
  for (size_t i = 0; i < p.bytes().size(); ++i) m.memory.ram[origin + i] = p.bytes()[i];
  m.cpu.pc = origin;

  RunCycles(m, 100000);  // a few frames, every second one drawn at 1000 kHz

  EXPECT_EQ(m.cpu.pc, origin + p.bytes().size() - 2) << "the program did not finish";
  EXPECT_EQ(ScreenText(m)[1].substr(0, 3), "HI.");
  const uint32_t red = m.palette[1], green = m.palette[10], lowYellow = m.palette[11];
  EXPECT_EQ(lowYellow, 0xD78200u);  // inserted: yellow with green lowered
  EXPECT_EQ(green, 0x008200u);
  auto dot = [&](int column, int layoutRow, int d, int l) {
    return m.frame.Line(10 * layoutRow + l)[24 * column + 3 * d];
  };
  EXPECT_EQ(dot(0, 0, 0, 0), red);     // top margin
  EXPECT_EQ(dot(0, 2, 4, 4), red);     // left margin beside display row 1
  EXPECT_EQ(dot(41, 2, 0, 0), red);    // right margin
  EXPECT_EQ(dot(0, 26, 0, 9), red);    // bottom margin
  EXPECT_EQ(dot(1, 2, 1, 1), lowYellow);  // H: its two uprights
  EXPECT_EQ(dot(1, 2, 5, 1), lowYellow);
  EXPECT_EQ(dot(1, 2, 3, 1), green);
  EXPECT_EQ(dot(1, 2, 3, 4), lowYellow);  // H: the bar
  EXPECT_EQ(dot(2, 2, 3, 1), lowYellow);  // I: its stem
  EXPECT_EQ(dot(2, 2, 1, 2), green);
  EXPECT_EQ(dot(3, 2, 0, 0), m.palette[0]);  // an untouched position, not inserted: black
}

}  // namespace
}  // namespace korvane::test

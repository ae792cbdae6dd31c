#include "devices/printer.h"

#include <filesystem>

#include "device_fixture.h"

namespace korvane::test {
namespace {

constexpr uint16_t kPrinterPc = 0xF9D3;
constexpr uint16_t kResume = 0xF9EE;

class PrinterTest : public DeviceTest {
 protected:
  // Returns whether the handler took the character.
  bool Print(uint8_t character) {
    m.cpu.pc = kPrinterPc;
    m.cpu.b = character;
    PrinterTrap(m, kResume);
    return m.cpu.pc == kResume;
  }
};

TEST_F(PrinterTest, AppendsToExistingOutputAndClosesAtTheLineEnd) {
  WriteFile("korvane-printer.txt", {'O', 'L', 'D', 13});
  ASSERT_TRUE(Print('A'));
  EXPECT_NE(m.printer.file, nullptr);
  ASSERT_TRUE(Print('B'));
  ASSERT_TRUE(Print(13));
  EXPECT_EQ(m.printer.file, nullptr);
  EXPECT_EQ(ReadFile("korvane-printer.txt"), (std::vector<uint8_t>{'O', 'L', 'D', 13, 0x41, 0x42, 0x0D}));

  // A line without its carriage return reaches the file when the printer is
  // closed at the end of the run.
  ASSERT_TRUE(Print(0xFF));
  ClosePrinter(m);
  EXPECT_EQ(ReadFile("korvane-printer.txt").back(), 0xFF);
}

TEST_F(PrinterTest, UnopenableFileLetsTheRomRunAndRetries) {
  m.programDirectory = Path("later/");
  EXPECT_FALSE(Print('X'));
  EXPECT_EQ(m.printer.file, nullptr);

  std::filesystem::create_directory(Path("later"));
  EXPECT_TRUE(Print('Y'));
  ClosePrinter(m);
  EXPECT_EQ(ReadFile("later/korvane-printer.txt"), std::vector<uint8_t>{'Y'});
}

}  // namespace
}  // namespace korvane::test

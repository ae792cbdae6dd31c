#include "devices/printer.h"

#include <sys/stat.h>

#include <filesystem>

#include "core/warnings.h"

#include "device_fixture.h"
#include "support/write_limit.h"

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
  // The machine's CR becomes the LF that ends a line in a Linux text file.
  EXPECT_EQ(ReadFile("korvane-printer.txt"), (std::vector<uint8_t>{'O', 'L', 'D', 13, 0x41, 0x42, 0x0A}));

  // A line without its carriage return reaches the file when the printer is
  // closed at the end of the run.
  ASSERT_TRUE(Print(0xFF));
  ClosePrinter(m);
  EXPECT_EQ(ReadFile("korvane-printer.txt").back(), 0xFF);
}

TEST_F(PrinterTest, EveryByteButTheCarriageReturnIsWrittenAsSent) {
  for (int b = 0; b < 256; ++b) ASSERT_TRUE(Print(static_cast<uint8_t>(b)));
  ClosePrinter(m);
  const std::vector<uint8_t> written = ReadFile("korvane-printer.txt");
  ASSERT_EQ(written.size(), 256u);
  for (int b = 0; b < 256; ++b) EXPECT_EQ(written[b], b == 13 ? 10 : b) << b;
}

TEST_F(PrinterTest, UnopenableFileLetsTheRomRunRetriesAndWarnsOnce) {
  m.programDirectory = Path("later/");
  EXPECT_FALSE(Print('X'));
  EXPECT_FALSE(Print('X'));
  EXPECT_EQ(m.printer.file, nullptr);
  EXPECT_EQ(host.warnings, std::vector<int>{kMessagePrinterFile});
  EXPECT_EQ(host.Last(kMessagePrinterFile).name, Path("later/korvane-printer.txt"));

  std::filesystem::create_directory(Path("later"));
  EXPECT_TRUE(Print('Y'));
  ClosePrinter(m);
  EXPECT_EQ(ReadFile("later/korvane-printer.txt"), std::vector<uint8_t>{'Y'});
  EXPECT_EQ(host.warnings.size(), 1u);
}

// A file that opens but cannot take the bytes (a full disk) is reported
// when the line is closed, once however many lines follow.
TEST_F(PrinterTest, OutputThatCannotBeWrittenIsReportedOnce) {
  // A file already at the size limit cannot grow.
  WriteFile("korvane-printer.txt", std::vector<uint8_t>(100000, 'x'));
  const FileSizeLimit full(100000);
  for (int line = 0; line < 3; ++line) {
    ASSERT_TRUE(Print('A'));
    ASSERT_TRUE(Print(13));
  }
  EXPECT_EQ(host.warnings, std::vector<int>{kMessagePrinterFile});
}

// A FIFO nobody reads would hold the open forever, a device could take the
// bytes anywhere: neither is opened as the printer's file.
TEST_F(PrinterTest, OnlyARegularFileTakesTheOutput) {
  for (const char* kind : {"fifo", "device link"}) {
    SCOPED_TRACE(kind);
    std::filesystem::remove(Path("korvane-printer.txt"));
    if (std::string(kind) == "fifo")
      ASSERT_EQ(::mkfifo(Path("korvane-printer.txt").c_str(), 0600), 0);
    else
      std::filesystem::create_symlink("/dev/null", Path("korvane-printer.txt"));
    host.warnings.clear();
    m.printer.failureReported = false;
    EXPECT_FALSE(Print('A'));
    EXPECT_EQ(m.printer.file, nullptr);
    EXPECT_EQ(host.warnings, std::vector<int>{kMessagePrinterFile});
  }
}

}  // namespace
}  // namespace korvane::test

// Loading and saving through the tape traps: listings converted on
// loading, machine code and BASIC written by the monitor and read back.
#include <string>
#include <vector>

#include "firmware/firmware_fixture.h"

namespace korvane::test {
namespace {

using Text = std::vector<std::string>;

const Text kProgramListing = {
    "10 PRINT \"HI\"",
    "20 FOR I=1 TO 10:NEXT I",
    "30 REM TO PRINT",
    "40 IF A$=\"X\" THEN GOSUB 100",
    "100 DATA 1,2,THEN",
};

class FirmwareTapeTest : public FirmwareTest {
 protected:
  void InsertListing() {
    std::filesystem::copy_file(std::string(KORVANE_TEST_DATA) + "/prog.txt", Path("prog.txt"));
    m->tape.directory = Path("");
    m->tape.fileName = "prog.txt";
    ASSERT_TRUE(LoadTape(*m));
  }
  static Text WithOk(Text lines) {
    lines.push_back("OK");
    return lines;
  }
};

TEST_F(FirmwareTapeTest, ConvertedListingLoadsAndListsOnEveryKindOfScreen) {
  for (int type : {0, 1, 2, 11}) {
    SCOPED_TRACE("machine type " + std::to_string(type));
    Boot(type);
    InsertListing();
    EXPECT_EQ(Command("L"), (Text{"FOUND PROG TX", "OK"}));
    EXPECT_EQ(Command("B"), WithOk(kProgramListing));
    std::filesystem::remove(Path("prog.txt"));
  }
}

TEST_F(FirmwareTapeTest, MachineCodeComesBackFromTape) {
  Boot(0);
  InsertBlankTape("code.k7");
  // 513 bytes: two full blocks and a short one.
  for (int i = 0; i <= 0x200; ++i) Poke(static_cast<uint16_t>(0x4500 + i), static_cast<uint8_t>(i * 7));
  EXPECT_EQ(Command("S MYCODE 4500 4700 4510"), (Text{"OK"}));

  const std::vector<uint8_t>& tape = m->tape.image;
  // Name block: 15 leader bytes, sync, type 0, length 15, then the data.
  const std::vector<uint8_t> name(tape.begin() + 18, tape.begin() + 33);
  const std::vector<uint8_t> expected = {'M', 'Y', 'C', 'O', 'D', 'E', ' ', ' ', 2, 0, 0, 0x45, 0x10,
                                         0x45, 0x00};
  EXPECT_EQ(name, expected);
  // name 35, data blocks of 255, 255 and 3 bytes, end of file 20.
  EXPECT_EQ(m->tape.length, 35 + 2 * (255 + 20) + (3 + 20) + 20);

  for (int i = 0; i <= 0x200; ++i) Poke(static_cast<uint16_t>(0x4500 + i), 0);
  Poke(0x4701, 0xEE);
  SetTapePosition(*m, 0);
  EXPECT_EQ(Command("L"), (Text{"FOUND MYCODE", "OK"}));
  int wrong = 0;
  for (int i = 0; i <= 0x200; ++i) wrong += Peek(static_cast<uint16_t>(0x4500 + i)) != static_cast<uint8_t>(i * 7);
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(Peek(0x4701), 0xEE);  // nothing beyond the end
}

// A program longer than one block travels in 255-byte pieces that cut
// lines anywhere; the loader joins them.
TEST_F(FirmwareTapeTest, SavedBasicProgramLoadsBackAfterItWasCleared) {
  Boot(11);
  Text listing;
  {
    std::ofstream out(Path("long.txt"), std::ios::binary);
    for (int line = 1; line <= 40; ++line) {
      listing.push_back(std::to_string(line * 10) + " PRINT \"LINE " + std::to_string(line) + "\"");
      out << listing.back() << "\r\n";
    }
  }
  m->tape.fileName = "long.txt";
  ASSERT_TRUE(LoadTape(*m));
  Command("L");
  InsertBlankTape("basic.k7");
  EXPECT_EQ(Command("W COPY"), (Text{"OK"}));
  EXPECT_EQ(m->tape.image[18 + 8], 0);  // a BASIC file
  EXPECT_EQ(m->tape.image[35 + 17], 255);  // its first data block is full
  Command("M 3400 00 00");
  EXPECT_EQ(Command("B"), (Text{"OK"}));
  SetTapePosition(*m, 0);
  EXPECT_EQ(Command("L"), (Text{"FOUND COPY", "OK"}));
  // More lines than the screen holds: compare what is left on it.
  Text shown = Command("B");
  ASSERT_GE(shown.size(), 10u);
  EXPECT_EQ(shown.back(), "OK");
  const Text tail(listing.end() - static_cast<long>(shown.size() - 1), listing.end());
  EXPECT_EQ(Text(shown.begin(), shown.end() - 1), tail);
}

TEST_F(FirmwareTapeTest, TapeTroubleIsReported) {
  Boot(0);
  EXPECT_EQ(Command("L"), (Text{"?NO TAPE"}));
  EXPECT_EQ(Command("S X 4500 4510"), (Text{"?TAPE REFUSED WRITING"}));

  InsertListing();
  m->tape.writeProtect = true;
  EXPECT_EQ(Command("W X"), (Text{"?TAPE REFUSED WRITING"}));
  // A damaged byte in the second line's block (the name block takes 35
  // bytes, line 10's block 31): the program is not kept.
  m->tape.image[35 + 31 + 18 + 4] ^= 0x01;
  EXPECT_EQ(Command("L"), (Text{"FOUND PROG TX", "?CHECKSUM"}));
  EXPECT_EQ(Command("B"), (Text{"OK"}));
  // The tape runs out before another name block.
  EXPECT_EQ(Command("L"), (Text{"?NO TAPE"}));
}

}  // namespace
}  // namespace korvane::test

/*
 * Turns small program listings into tape images and checks the resulting bytes, from the frame
 * around each block down to single tokens. Most tests send text through the fixture, which
 * converts it, cuts the image into blocks and hands back either the whole image or just the line
 * blocks; the tokenizer is also called directly. The fixture keeps the last conversion, so a check
 * on the report or the new file name must follow the call it belongs to. A line record is a
 * two-byte link, a two-byte line number, high bytes first, the tokens and a closing zero: five
 * bytes more than its tokens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/listing.h"

namespace korvane::test {
namespace {

// One block without its frame: the length is the size of data, and the leader, sync byte, checksum
// and trailer are checked and dropped by Blocks.
struct Block {
  uint8_t type;
  std::vector<uint8_t> data;
};

// Splits a converted tape into its blocks, checking the frame of each one:
// exactly 15 leader bytes, the sync byte, the checksum and the trailer.
std::vector<Block> Blocks(const std::vector<uint8_t>& tape) {
  std::vector<Block> blocks;
  size_t at = 0;
  while (at < tape.size()) {
    // A wrong leader byte is reported but the walk goes on. The size test comes first, so a tape
    // that ends inside a leader is never read past its end.
    for (int i = 0; i < 15; ++i)
      if (at >= tape.size() || tape[at++] != 0x55) ADD_FAILURE() << "leader at " << at;
    // Sync, type and length must all be there before the latter two are read. Without a sync byte
    // the next block can't be found, so the blocks gathered so far are returned.
    if (at + 3 > tape.size() || tape[at] != 0x3C) {
      ADD_FAILURE() << "sync at " << at;
      return blocks;
    }
    Block block{tape[at + 1], {}};
    size_t length = tape[at + 2];
    at += 3;
    // The 2 stands for the checksum and the trailer, so the reads below stay inside the tape.
    if (at + length + 2 > tape.size()) {
      ADD_FAILURE() << "block cut short";
      return blocks;
    }
    block.data.assign(tape.begin() + static_cast<long>(at), tape.begin() + static_cast<long>(at + length));
    // The sum covers type, length and data, not the sync byte, and wraps at 256: the closing block
    // with type 0x01 and data 0, 0 gives 1 + 2 = 0x03.
    uint8_t sum = static_cast<uint8_t>(block.type + length);
    for (uint8_t b : block.data) sum = static_cast<uint8_t>(sum + b);
    at += length;
    EXPECT_EQ(tape[at++], sum) << "checksum";
    EXPECT_EQ(tape[at++], 0x55) << "trailer";
    blocks.push_back(block);
  }
  return blocks;
}

class ListingTest : public ::testing::Test {
 protected:
  std::vector<uint8_t> Convert(const std::string& text, const std::string& fileName = "prog.txt") {
    converted_ = ConvertListing(text, fileName);
    EXPECT_FALSE(converted_.report.tapeFull);
    return converted_.image;
  }
  // The line blocks only: the name block and the two closing blocks stripped.
  std::vector<Block> Lines(const std::string& text) {
    std::vector<Block> blocks = Blocks(Convert(text));
    EXPECT_GE(blocks.size(), 3u);
    // EXPECT_GE doesn't stop the function, and with fewer than three blocks the range below would
    // end before it starts.
    if (blocks.size() < 3) return {};
    return {blocks.begin() + 1, blocks.end() - 2};
  }

  ListingTape converted_;  // the last conversion
};

// Builds the expected bytes of one block, 20 more than its data. The checksum comes from the
// caller rather than being added up here, so the tests state it as a literal.
std::vector<uint8_t> Frame(uint8_t type, std::vector<uint8_t> data, uint8_t checksum) {
  std::vector<uint8_t> bytes(15, 0x55);
  bytes.push_back(0x3C);
  bytes.push_back(type);
  bytes.push_back(static_cast<uint8_t>(data.size()));
  bytes.insert(bytes.end(), data.begin(), data.end());
  bytes.push_back(checksum);
  bytes.push_back(0x55);
  return bytes;
}

TEST_F(ListingTest, OnePrintLineGivesTheExpectedRecording) {
  std::vector<uint8_t> tape = Convert("10 PRINT \"HI\"\r\n");
  // The name block holds eight characters of name and seven zeros. Its bytes, with type 0 and
  // length 15, add up to 0x233, of which 0x33 is kept.
  std::vector<uint8_t> expected = Frame(0x00, {'P', 'R', 'O', 'G', ' ', 'T', 'X', ' ', 0, 0, 0, 0, 0, 0, 0}, 0x33);
  // Six tokens follow the line number, so the link is 0x3346 + 6 = 0x334C.
  std::vector<uint8_t> line =
      Frame(0x01, {0x33, 0x4C, 0x00, 0x0A, 0x86, 0x20, 0x22, 0x48, 0x49, 0x22, 0x00}, 0x10);
  std::vector<uint8_t> end = Frame(0x01, {0x00, 0x00}, 0x03);
  std::vector<uint8_t> eof = Frame(0xFF, {}, 0xFF);
  for (const auto* part : {&line, &end, &eof}) expected.insert(expected.end(), part->begin(), part->end());
  EXPECT_EQ(tape, expected);
  EXPECT_EQ(converted_.fileName, "prog.k7");
}

TEST_F(ListingTest, EmptyListingStillHasNameAndClosingBlocks) {
  std::vector<uint8_t> tape = Convert("");
  // Three frames of 20 bytes plus 15, 2 and 0 bytes of data.
  EXPECT_EQ(tape.size(), 77u);
  std::vector<Block> blocks = Blocks(tape);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[1].type, 0x01);
  EXPECT_EQ(blocks[1].data, (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(blocks[2].type, 0xFF);
}

TEST_F(ListingTest, TapeNameFollowsTheFileName) {
  struct Case {
    const char* fileName;
    const char* tapeName;
    const char* renamed;
  };
  // Names are put in upper case and cut or padded to eight characters. A dot, a hyphen and each
  // byte of a UTF-8 letter become a blank, so the two bytes of the é and the dot give three blanks
  // after CAF.
  const Case cases[] = {
      {"prog.txt", "PROG TX ", "prog.k7"},
      {"my-game.TXT", "MY GAME ", "my-game.k7"},
      {"a.txt", "A TX    ", "a.k7"},
      {"verylongname.txt", "VERYLONG", "verylongname.k7"},
      {"x.txt.txt", "X TX    ", "x.k7"},
      {"caf\xC3\xA9.txt", "CAF   TX", "caf\xC3\xA9.k7"},
      {"listing.bas", "LISTING ", "listing.bas"},  // ".txt" only in the folder
  };
  for (const Case& c : cases) {
    std::vector<Block> blocks = Blocks(Convert("", c.fileName));
    ASSERT_FALSE(blocks.empty()) << c.fileName;
    EXPECT_EQ(std::string(blocks[0].data.begin(), blocks[0].data.begin() + 8), c.tapeName) << c.fileName;
    EXPECT_EQ(converted_.fileName, c.renamed);
  }
}

TEST_F(ListingTest, TokenizerReplacesKeywordsOutsideQuotesAndRemarks) {
  struct Case {
    const char* source;
    std::vector<uint8_t> tokens;
  };
  // Keywords match without a word boundary, so FORM is FOR and an M, and only in upper case. The
  // token for TAB takes its opening bracket with it, while SGN leaves it as text.
  const Case cases[] = {
      {"REM TO PRINT", {0x83, ' ', 'T', 'O', ' ', 'P', 'R', 'I', 'N', 'T'}},
      {"DATA A,B", {0x85, ' ', 'A', ',', 'B'}},
      {"PRINT \"FOR\";FOR", {0x86, ' ', '"', 'F', 'O', 'R', '"', ';', 0x80}},
      {"FORM", {0x80, 'M'}},
      {"print", {'p', 'r', 'i', 'n', 't'}},
      {"A=B+1", {'A', 0xAF, 'B', 0xA7, '1'}},
      {"X=SGN(MEM)", {'X', 0xAF, 0xB1, '(', 0xC8, ')'}},
      {"TAB(3)TO", {0xA1, '3', ')', 0xA2}},
      {"A$=INKEY$", {'A', '$', 0xAF, 0xC7}},
      {"IF A THEN 10", {0x84, ' ', 'A', ' ', 0xA3, ' ', '1', '0'}},
      {"PRINT \"A\" REM", {0x86, ' ', '"', 'A', '"', ' ', 0x83}},
      {"GOTO 5:REM \"X\" PRINT", {0x81, ' ', '5', ':', 0x83, ' ', '"', 'X', '"', ' ', 'P', 'R', 'I', 'N', 'T'}},
      {"VARPTR", {0xC6}},
      // The listings' own dialect: ? for PRINT, lower case and semigraphics
      // kept where they are text.
      {"?\"A?\";B", {0x86, '"', 'A', '?', '"', ';', 'B'}},
      {"?@5,\"hi\x8F\xFF\"", {0x86, '@', '5', ',', '"', 'h', 'i', 0x8F, 0xFF, '"'}},
      {"REM ?x\x80", {0x83, ' ', '?', 'x', 0x80}},
      {"DATA a?,\xC1", {0x85, ' ', 'a', '?', ',', 0xC1}},
  };
  for (const Case& c : cases) {
    std::string source = c.source;
    // The tokens start at index 4, after room the size of a record's link and line number. The
    // filler 0xEE is in none of the expected rows, so a byte that was counted but not written
    // shows up.
    std::vector<uint8_t> out(4 + source.size(), 0xEE);
    int count = TokenizeLine(source.data(), source.size(), out.data());
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 4, out.begin() + 4 + count), c.tokens) << c.source;
  }
}

TEST_F(ListingTest, LineNumbersAndTheBlankAfterThem) {
  struct Case {
    const char* text;
    std::vector<uint8_t> record;
  };
  // Line numbers keep their low 16 bits: 70000 - 65536 = 4464 = 0x1170, and -1 becomes 0xFFFF. One
  // character after the digits is dropped whatever it is, which leaves RINT, read as R and the
  // token for INT.
  const Case cases[] = {
      {"10PRINT\r", {0x33, 0x48, 0x00, 0x0A, 'R', 0xB2, 0x00}},  // the P is the skipped blank
      {"70000 END\r", {0x33, 0x47, 0x11, 0x70, 0x89, 0x00}},
      {"   20 END\r", {0x33, 0x47, 0x00, 0x14, 0x89, 0x00}},
      {"30\r", {0x33, 0x46, 0x00, 0x1E, 0x00}},
      {"-1 END\r", {0x33, 0x47, 0xFF, 0xFF, 0x89, 0x00}},
  };
  for (const Case& c : cases) {
    std::vector<Block> lines = Lines(c.text);
    ASSERT_EQ(lines.size(), 1u) << c.text;
    EXPECT_EQ(lines[0].data, c.record) << c.text;
  }
  // Text without a number, a lone sign and an empty line give no block at all.
  EXPECT_TRUE(Lines("HELLO\r+\r\r").empty());
}

TEST_F(ListingTest, LinksAddUpTheTokenCounts) {
  std::vector<Block> lines = Lines("10 A\r\n20 BB\r\n");
  ASSERT_EQ(lines.size(), 2u);
  // A link counts the tokens of its own line and of the lines before it, but not the five other
  // bytes of each record.
  EXPECT_EQ(lines[0].data[0] << 8 | lines[0].data[1], 0x3346 + 1);
  EXPECT_EQ(lines[1].data[0] << 8 | lines[1].data[1], 0x3346 + 1 + 2);
}

TEST_F(ListingTest, CrLfLfAndCrEndALineAlike) {
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"CR LF", "10 A\r\n20 BB\r\n"},
      {"LF", "10 A\n20 BB\n"},
      {"CR", "10 A\r20 BB\r"},
      {"mixed, with empty lines", "\n10 A\r\n\n\r20 BB\n"},
      {"no end on the last line", "10 A\n20 BB\n30 C"},
  };
  for (const Case& c : cases) {
    std::vector<Block> lines = Lines(c.text);
    // Two lines in the last case as well: 30 C has no line end and is dropped.
    ASSERT_EQ(lines.size(), 2u) << c.what;
    EXPECT_EQ(lines[0].data, (std::vector<uint8_t>{0x33, 0x47, 0x00, 10, 'A', 0x00})) << c.what;
    EXPECT_EQ(lines[1].data, (std::vector<uint8_t>{0x33, 0x49, 0x00, 20, 'B', 'B', 0x00})) << c.what;
  }
}

TEST_F(ListingTest, AFullBufferEndsALine) {
  std::string keywords;
  for (int i = 0; i < 50; ++i) keywords += "PRINT";
  // A piece of exactly 255 characters, a line end, then a tail that no
  // line end closes.
  std::string text = "10 " + keywords + "AB\n" + "30 END";
  std::vector<Block> lines = Lines(text);
  ASSERT_EQ(lines.size(), 1u);
  // Fifty PRINT tokens, A and B make 52. The tokens start at index 4, so the B is at 55, just
  // before the closing zero.
  EXPECT_EQ(lines[0].data.size(), 52u + 5u);
  EXPECT_EQ(lines[0].data[3], 10);
  EXPECT_EQ(lines[0].data[55], 'B');
}

// A line cut by the full buffer ends there: what follows up to its line end
// never becomes a line, even when it starts with a number.
TEST_F(ListingTest, TheRemainderOfAnOverlongLineIsSkipped) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<int> lineNumbers;
    std::vector<int> skipped;
  };
  // The 252 letters stay one byte each, so the record would take 257 bytes, more than a block's
  // length byte can hold.
  const std::string longA = "10 " + std::string(252, 'A');  // 255 characters, too long a record
  std::string fiftyPrints;  // 250 characters, 50 token bytes
  for (int i = 0; i < 50; ++i) fiftyPrints += "PRINT";
  const Case cases[] = {
      {"skipped, then a number", longA + "20 PRINT\r30 END\r", {30}, {10}},
      {"skipped, remainder over several bytes", longA + "99999 REM\n40 END\n", {40}, {10}},
      {"kept, then a number", "10 " + fiftyPrints + "AB" + "20 X\r30 END\r", {10, 30}, {}},
      {"exactly full, then the line end", longA + "\r\n50 END\r\n", {50}, {10}},
  };
  for (const Case& c : cases) {
    std::vector<int> numbers;
    for (const Block& line : Lines(c.text)) numbers.push_back(line.data[2] << 8 | line.data[3]);
    EXPECT_EQ(numbers, c.lineNumbers) << c.what;
    EXPECT_EQ(converted_.report.skippedLines, c.skipped) << c.what;
  }
}

TEST_F(ListingTest, LineTooLongForABlockIsSkippedAndReported) {
  // 250 tokens and the five other bytes make 255, the largest length a block can state; one more
  // letter and the line is left out.
  std::string fits = "10 " + std::string(250, 'A') + "\r";  // record of exactly 255 bytes
  std::string tooLong = "20 " + std::string(251, 'A') + "\r";
  std::vector<Block> lines = Lines(fits + tooLong + "30 END\r");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].data.size(), 255u);
  EXPECT_EQ(lines[1].data[3], 30);
  // The skipped line adds nothing to the links.
  EXPECT_EQ(lines[1].data[0] << 8 | lines[1].data[1], 0x3346 + 250 + 1);
  EXPECT_EQ(converted_.report.skippedLines, (std::vector<int>{20}));

  Convert("10 END\r");
  EXPECT_TRUE(converted_.report.skippedLines.empty());
}

}  // namespace
}  // namespace korvane::test

/*
 * Checks how a raw tape image is read: the list of its name blocks, the search for blocks with
 * their checksum verdicts, and the text that names the failed ones. Tables of small images, each
 * with its expected result, go through these functions.
 */
#include "files/tape_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/tape_blocks.h"

namespace korvane::test {
namespace {

// A name block as the ROM writes it, its last leader byte at `at`.
void PutNameBlock(std::vector<uint8_t>& tape, size_t at, const char (&name)[9]) {
  // The length byte 15 covers the 8 name bytes and the 7 after them; with the four bytes in front
  // the block takes 19.
  const uint8_t block[] = {0x55, 0x3C, 0x00, 15, 0, 0, 0, 0, 0, 0, 0, 0,
                           0x02, 0x00, 0xFF, 0x12, 0x34, 0xAB, 0xCD};
  std::copy(std::begin(block), std::end(block), tape.begin() + at);
  std::copy(name, name + 8, tape.begin() + at + 4);
}

// The expected counter fits 512 bytes a unit, rounded down: 46000 / 512 gives 89. A block needs 33
// bytes from its last leader byte to the end, so offset 1000 of 1032 is left out.
TEST(TapeFileListTest, ListsEveryNameBlock) {
  struct Case {
    const char* what;
    size_t length;
    size_t at;
    std::vector<std::string> expected;
  } cases[] = {
      // The deck's counter unit: 500 bytes a unit would read 0092 here.
      {"counter in the deck's units", 46100, 46000, {"0089 : GAME    \t02 00 ff 1234 abcd"}},
      {"last offset tested", 33, 0, {"0000 : GAME    \t02 00 ff 1234 abcd"}},
      {"32 bytes list nothing", 32, 0, {}},
      {"block too close to the end", 1032, 1000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> image(std::max<size_t>(c.length, c.at + 19), 0x55);
    PutNameBlock(image, c.at, "GAME    ");
    EXPECT_EQ(TapeFileList(image.data(), static_cast<int>(c.length)), c.expected);
  }
}

// The letters after the zero are dropped, but the seven bytes behind the name are still read from
// their fixed places.
TEST(TapeFileListTest, NameStopsAtAZeroByte) {
  std::vector<uint8_t> image(40, 0);
  PutNameBlock(image, 0, "AB\0CDEFG");
  EXPECT_EQ(TapeFileList(image.data(), 40), std::vector<std::string>{"0000 : AB\t02 00 ff 1234 abcd"});
}

// An offset is that of the sync byte 0x3C. After 128 come 4 framing bytes, 15 of data and 2 in
// between, giving 149. A block cut short is still reported, as bad.
TEST(TapeBlocksTest, FindsEachBlockAndChecksItsSum) {
  // Data holding 0x55 0x3C must not start a block of its own.
  const std::vector<uint8_t> tricky = {0x55, 0x3C, 0x01, 0x02};
  struct Expected {
    int offset;
    uint8_t type;
    int length;
    bool good;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> image;
    std::vector<Expected> blocks;
  } cases[] = {
      {"a whole file",
       Joined({BlockWithLeader(0x00, std::vector<uint8_t>(15, 0x41), 128), BlockWithLeader(0x01, tricky, 1),
               BlockWithLeader(0xFF, {}, 1)}),
       {{128, 0x00, 15, true}, {149, 0x01, 4, true}, {159, 0xFF, 0, true}}},
      {"a wrong sum", BlockWithLeader(0x01, {1, 2, 3}, 2, 1), {{2, 0x01, 3, false}}},
      {"cut in its data", {0x55, 0x3C, 0x01, 0x05, 0x01}, {{1, 0x01, 5, false}}},
      {"cut before its length", {0x55, 0x55, 0x3C, 0x01}, {{2, 0x01, 0, false}}},
      {"no leader before the sync byte", {0x3C, 0x01, 0x00, 0x01}, {}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<TapeBlock> found = FindTapeBlocks(c.image.data(), static_cast<int>(c.image.size()));
    ASSERT_EQ(found.size(), c.blocks.size());
    for (size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i].offset, c.blocks[i].offset) << i;
      EXPECT_EQ(found[i].type, c.blocks[i].type) << i;
      EXPECT_EQ(found[i].length, c.blocks[i].length) << i;
      EXPECT_EQ(found[i].checksumGood, c.blocks[i].good) << i;
    }
  }
  // Blocks are numbered from 1, good ones included, and times go by the same positions: the second
  // block takes 12.364, shown as 12.36.
  const std::vector<TapeBlock> blocks = {{10, 0, 15, true}, {1030, 1, 255, false}, {2000, 1, 9, false}};
  EXPECT_EQ(FailedBlockList(blocks, {1.0, 12.364, 20.0}), "2 (0002, 12.36), 3 (0003, 20.00)");
  EXPECT_EQ(FailedBlockList(blocks, {}), "2 (0002), 3 (0003)");
  EXPECT_EQ(FailedBlockList({{10, 0, 15, true}}, {}), "");
}

}  // namespace
}  // namespace korvane::test

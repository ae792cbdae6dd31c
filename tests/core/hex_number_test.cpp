/*
 * Runs the two hex readers over tables of texts. ParseHex takes a whole text or nothing, held
 * against a largest value; LeadingHex takes the digits it finds at the front, up to a count, and
 * tells how many it used.
 */
#include "core/hex_number.h"

#include <gtest/gtest.h>

#include <string>

namespace korvane::test {
namespace {

TEST(HexNumberTest, WholeTextsWithinTheirLimit) {
  struct Case {
    const char* text;
    // Inclusive: with 0xFF, "fF" passes and "100" gives no value.
    uint64_t max;
    std::optional<uint64_t> expected;
  };
  const Case cases[] = {
      {"0", 0xFF, 0},
      {"fF", 0xFF, 0xFF},
      {"100", 0xFF, std::nullopt},  // one past the limit
      {"00000000000000000000000000ff", 0xFF, 0xFF},  // leading zeros count for nothing
      {"FFFF", 0xFFFF, 0xFFFF},
      {"ffffffffffffffff", UINT64_MAX, UINT64_MAX},
      {"10000000000000000", UINT64_MAX, std::nullopt},  // beyond 64 bits
      {"", 0xFFFF, std::nullopt},
      {"0x12", 0xFFFF, std::nullopt},
      {"-1", 0xFFFF, std::nullopt},
      {"+1", 0xFFFF, std::nullopt},
      {" 1", 0xFFFF, std::nullopt},
      {"1 ", 0xFFFF, std::nullopt},
      {"12g", 0xFFFF, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseHex(c.text, c.max), c.expected) << '"' << c.text << '"';
  // A text cut out of a longer one ends where its view ends.
  const std::string line = "S1130000";
  // The view holds "13"; reading on into "0000" would pass the 0xFF limit and give no value.
  EXPECT_EQ(ParseHex(std::string_view(line).substr(2, 2), 0xFF), 0x13);
}

TEST(HexNumberTest, LeadingDigitsUpToACount) {
  struct Case {
    const char* text;
    size_t maxDigits;
    uint64_t value;
    // Tells a real 0 from no number: "0x12" gives value 0 with 1 digit, "zz12" value 0 with 0
    // digits.
    size_t digits;
  };
  const Case cases[] = {
      {"4000", 4, 0x4000, 4}, {"12345", 4, 0x1234, 4}, {"1fz", 4, 0x1F, 2}, {"zz12", 4, 0, 0},
      {"", 4, 0, 0},          {"-1", 4, 0, 0},         {"0x12", 4, 0, 1},   {"abc", 0, 0, 0},
  };
  for (const Case& c : cases) {
    const HexPrefix prefix = LeadingHex(c.text, c.maxDigits);
    EXPECT_EQ(prefix.value, c.value) << c.text;
    EXPECT_EQ(prefix.digits, c.digits) << c.text;
  }
}

}  // namespace
}  // namespace korvane::test

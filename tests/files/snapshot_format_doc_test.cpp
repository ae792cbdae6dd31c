// docs/file-formats.md shows the snapshot's fields as the code lays them
// out: the table there is printed from kSnapshotFieldTable, and this test
// fails, printing the rows to paste, when one changes without the other.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "files/snapshot.h"

namespace korvane::test {
namespace {

constexpr const char* kBegin = "<!-- snapshot fields: begin -->\n";
constexpr const char* kEnd = "<!-- snapshot fields: end -->";

std::string FieldRows() {
  std::ostringstream rows;
  rows << "| Offset | Bytes | Content |\n|---|---|---|\n";
  for (const SnapshotField& f : kSnapshotFieldTable)
    rows << "| " << f.offset << " | " << f.length << " | " << f.content << " |\n";
  rows << "| " << kSnapshotFixedSize << " | tape length | the tape's bytes |\n";
  return rows.str();
}

TEST(SnapshotFormatDocTest, TheDocumentShowsTheFieldTable) {
  std::ifstream in(std::string(KORVANE_TEST_DATA) + "/../../docs/file-formats.md");
  ASSERT_TRUE(in) << "docs/file-formats.md not found";
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  const size_t begin = doc.find(kBegin);
  const size_t end = doc.find(kEnd);
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  const std::string shown = doc.substr(begin + std::strlen(kBegin), end - begin - std::strlen(kBegin));
  EXPECT_EQ(shown, FieldRows()) << "paste between the markers of docs/file-formats.md:\n" << FieldRows();
}

}  // namespace
}  // namespace korvane::test

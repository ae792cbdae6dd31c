// docs/file-formats.md shows the snapshot's fields as the code lays them
// out: the tables there are printed from kSnapshotFieldTable and from the
// running state's fields, and this test fails, printing the rows to paste,
// when one changes without the other.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "files/snapshot.h"
#include "files/snapshot_state.h"

namespace korvane::test {
namespace {

std::string FieldRows() {
  std::ostringstream rows;
  rows << "| Offset | Bytes | Content |\n|---|---|---|\n";
  for (const SnapshotField& f : kSnapshotFieldTable)
    rows << "| " << f.offset << " | " << f.length << " | " << f.content << " |\n";
  rows << "| " << kSnapshotFixedSize << " | tape length | the tape's bytes |\n";
  return rows.str();
}

std::string StateRows() {
  std::ostringstream rows;
  rows << "| Offset | Length | Version | Content |\n|---|---|---|---|\n";
  for (const SnapshotStateField& f : SnapshotStateFields())
    rows << "| " << f.offset << " | " << f.length << " | " << f.version << " | " << f.content << " |\n";
  return rows.str();
}

// What docs/file-formats.md holds between "<!-- NAME: begin -->" and
// "<!-- NAME: end -->".
std::string Shown(const std::string& doc, const std::string& name) {
  const std::string begin = "<!-- " + name + ": begin -->\n";
  const size_t from = doc.find(begin);
  const size_t to = doc.find("<!-- " + name + ": end -->");
  if (from == std::string::npos || to == std::string::npos || to < from) return "(no markers)";
  return doc.substr(from + begin.size(), to - from - begin.size());
}

TEST(SnapshotFormatDocTest, TheDocumentShowsTheFieldTables) {
  std::ifstream in(std::string(KORVANE_TEST_DATA) + "/../../docs/file-formats.md");
  ASSERT_TRUE(in) << "docs/file-formats.md not found";
  std::stringstream text;
  text << in.rdbuf();
  const std::string doc = text.str();
  EXPECT_EQ(Shown(doc, "snapshot fields"), FieldRows())
      << "paste between the markers of docs/file-formats.md:\n" << FieldRows();
  EXPECT_EQ(Shown(doc, "snapshot running state"), StateRows())
      << "paste between the markers of docs/file-formats.md:\n" << StateRows();
}

}  // namespace
}  // namespace korvane::test

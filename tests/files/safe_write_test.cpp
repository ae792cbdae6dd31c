// korvane.ini, snapshots and screenshots on a full disk: the file already
// there stays as it was, byte for byte, and no temporary file is left.
#include <string>
#include <vector>

#include "core/messages.h"
#include "core/warnings.h"
#include "files/files_fixture.h"
#include "files/settings.h"
#include "files/snapshot.h"
#include "support/write_limit.h"
#include "video/screenshot.h"

namespace korvane::test {
namespace {

class SafeWriteTest : public FilesTest {};

TEST_F(SafeWriteTest, AFullDiskLeavesEveryOldFileWhole) {
  const std::vector<uint8_t> old = Bytes("what the file held before");
  for (const char* name : {"korvane.ini", "state.mrx", "screen.bmp"}) WriteFile(name, old);
  m.tape.fileName = std::string(200, 'x');  // a settings file longer than the limit
  {
    FileSizeLimit limit(10);
    EXPECT_FALSE(SaveSettings(m, view));
    EXPECT_EQ(SaveSnapshot(m, Path("state.mrx"), view), SnapshotResult::kWriteFailed);
    EXPECT_FALSE(WriteScreenshot(m, Path("screen.bmp")));
  }
  for (const char* name : {"korvane.ini", "state.mrx", "screen.bmp"}) EXPECT_EQ(ReadFile(name), old) << name;
  EXPECT_EQ(NamesIn(Directory()), (std::vector<std::string>{"korvane.ini", "screen.bmp", "state.mrx"}));
  // The settings say so themselves; a snapshot or a screenshot tells its caller.
  EXPECT_EQ(host.warnings, std::vector<int>{kMessageWriteFailed});
  EXPECT_EQ(host.Said(kMessageWriteFailed, kFrench),
            "Le fichier " + Path("korvane.ini") +
                " n'a pas pu être écrit : l'ancien fichier est intact et les nouvelles données restent en mémoire");

  EXPECT_TRUE(SaveSettings(m, view));
  EXPECT_EQ(ReadFile("korvane.ini"), EncodeSettings(m, view));
}

TEST_F(SafeWriteTest, NewRowsAreFilledInBothLanguages) {
  for (int row : {kMessageWriteFailed, kMessageSnapshotMediumRefused, kMessageListingTapeExists}) {
    for (int language : {kFrench, kEnglish}) {
      const std::string text = MessageText(row, language);
      EXPECT_NE(text.find("%s"), std::string::npos) << row;
    }
  }
}

}  // namespace
}  // namespace korvane::test

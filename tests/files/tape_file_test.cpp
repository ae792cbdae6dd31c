#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "files/file_extensions.h"
#include "files/tape_file.h"

namespace korvane::test {
namespace {

// One table decides how a tape file is read, how large it may be, and what
// a front end takes for a tape when it is dropped.
TEST(TapeFileTest, TheExtensionTableDecidesKindLimitAndDrop) {
  struct Case {
    const char* name;
    TapeFileKind kind;
    bool tape;
    size_t largestFile;
  } cases[] = {
      {"game.k7", TapeFileKind::kImage, true, kLargestTapeFile},
      {"GAME.C10", TapeFileKind::kImage, true, kLargestTapeFile},
      {"dir/game.Cas", TapeFileKind::kImage, true, kLargestTapeFile},
      {"side A.WAV", TapeFileKind::kRecording, true, kLargestRecordingFile},
      {"prog.txt", TapeFileKind::kListing, true, kLargestTapeFile},
      {"PROG.TXT", TapeFileKind::kListing, true, kLargestTapeFile},
      {"prog.Txt", TapeFileKind::kListing, true, kLargestTapeFile},
      {"my.txt.k7", TapeFileKind::kImage, true, kLargestTapeFile},
      {"x.txt/readme", TapeFileKind::kOther, false, kLargestTapeFile},
      {"disk.fd", TapeFileKind::kOther, false, kLargestTapeFile},
      {"k7", TapeFileKind::kOther, false, kLargestTapeFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TapeFileKindOf(c.name), c.kind);
    EXPECT_EQ(HasTapeExtension(c.name), c.tape);
    EXPECT_EQ(LargestTapeFile(c.name), c.largestFile);
    EXPECT_EQ(LargestTapeImage(c.name), c.kind == TapeFileKind::kRecording ? kLargestRecordingImage : kLargestTapeFile);
  }
}

// The one table every front end opens files by: tapes, disks and
// snapshots, in any case, by the end of the name only.
TEST(TapeFileTest, FilesAreKnownByTheirExtensionInAnyCase) {
  const struct {
    const char* name;
    FileExtensionKind kind;
  } cases[] = {
      {"/a/b.K7", FileExtensionKind::kTapeImage},      {"game.cas", FileExtensionKind::kTapeImage},
      {"GAME.C10", FileExtensionKind::kTapeImage},     {"SIDE-A.WAV", FileExtensionKind::kTapeRecording},
      {"listing.txt", FileExtensionKind::kListing},    {"PROG.TXT", FileExtensionKind::kListing},
      {"disk.fd", FileExtensionKind::kDisk},           {"DISK.FD", FileExtensionKind::kDisk},
      {"state.mrx", FileExtensionKind::kSnapshot},     {"STATE.MRX", FileExtensionKind::kSnapshot},
      {"folder.k7/readme", FileExtensionKind::kUnknown}, {"fd", FileExtensionKind::kUnknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileExtensionKindOf(c.name), c.kind);
  }
  EXPECT_EQ(ExtensionsOf(FileExtensionKind::kTapeImage), ".k7 .c10 .cas");
}

// What goes back to a file: a byte image as it is, a recording as a WAV
// that reads back to the same bytes; one too long to read back, nothing.
TEST(TapeFileTest, AnImageGoesBackAsItsFilesKind) {
  std::vector<uint8_t> image(128, 0x55);  // a leader, then an end-of-file block
  for (const uint8_t byte : {0x3C, 0xFF, 0x00, 0xFF, 0x55}) image.push_back(byte);
  EXPECT_EQ(TapeFileBytes(image.data(), image.size(), "t.c10"), image);
  const std::optional<std::vector<uint8_t>> wav = TapeFileBytes(image.data(), image.size(), "t.wav");
  ASSERT_TRUE(wav);
  const TapeReading reading = ReadTapeImage(*wav, "t.wav", TapeFileKind::kRecording);
  EXPECT_EQ(reading.problem, 0);
  EXPECT_EQ(reading.image, image);
  EXPECT_FALSE(reading.notice);

  // 0x00 is the longest byte of sound: 16 MB of it pass a gigabyte of samples.
  const std::vector<uint8_t> longest(kLargestTapeFile, 0x00);
  EXPECT_FALSE(TapeFileBytes(longest.data(), longest.size(), "t.wav"));
  EXPECT_EQ(TapeFileBytes(longest.data(), longest.size(), "t.k7")->size(), kLargestTapeFile);
}

}  // namespace
}  // namespace korvane::test

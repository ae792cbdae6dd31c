/*
 * Writes screenshots into a temporary directory and reads the bytes back to check the BMP header,
 * pixel order and scaling. The picture is 1008 by 270 frame pixels, but the file keeps one pixel
 * per dot, so its width depends on the EF9345 dot width. The remaining tests cover how file names
 * are numbered and how the quick screenshot joins numbering and writing.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/temp_directory.h"
#include "video/screenshot.h"
#include "video_fixture.h"

namespace korvane::test {
namespace {

namespace fs = std::filesystem;

class ScreenshotTest : public ::testing::Test, protected TempDirectory {
 protected:
  ScreenshotTest() : TempDirectory("korvane-video") {}

  std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static uint32_t Le32(const std::vector<uint8_t>& b, int at) {
    // The top byte is widened to unsigned before the shift, because a value of 0x80 or more would
    // not fit in a signed int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
  }

  // Base classes are constructed before members, so the temporary directory is ready when this
  // initializer runs.
  const fs::path dir = fs::path(Directory()).parent_path();
  Machine m;
};

TEST_F(ScreenshotTest, HeaderAndSizesForBothDotWidths) {
  const struct {
    int dotWidth;
    // The size is the 54-byte header plus 4 bytes per pixel: 54 + 4 * 336 * 270 = 362934.
    uint32_t width, fileSize;
  } cases[] = {{3, 336, 362934}, {2, 504, 544374}};
  for (const auto& c : cases) {
    m.ef9345.dotWidth = c.dotWidth;
    fs::path path = dir / "shot.bmp";
    ASSERT_TRUE(WriteScreenshot(m, path.string()));
    std::vector<uint8_t> b = ReadAll(path);
    ASSERT_EQ(b.size(), c.fileSize);
    std::vector<uint8_t> expected = {'B', 'M'};
    auto le32 = [&](uint32_t v) {
      for (int i = 0; i < 4; ++i) expected.push_back(uint8_t(v >> (8 * i)));
    };
    le32(c.fileSize);
    le32(0);
    le32(54);
    le32(40);
    le32(c.width);
    // A positive height marks a BMP whose lines are stored bottom first.
    le32(270);
    expected.insert(expected.end(), {1, 0, 32, 0});
    for (int i = 0; i < 6; ++i) le32(0);
    ASSERT_EQ(expected.size(), 54u);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 54), expected) << c.dotWidth;
  }
}

// Bottom line first, blue green red 0, the first pixel of every dot.
TEST_F(ScreenshotTest, PixelsBottomUpOnePerDot) {
  for (int dotWidth : {3, 2}) {
    m.ef9345.dotWidth = dotWidth;
    std::fill(m.frame.pixels.begin(), m.frame.pixels.end(), 0);
    m.frame.Line(269)[0] = 0x112233;
    m.frame.Line(269)[1] = 0xFFFFFF;  // not the first pixel of a dot: dropped
    m.frame.Line(269)[dotWidth] = 0x445566;
    m.frame.Line(0)[1008 - dotWidth] = 0x778899;
    fs::path path = dir / "pixels.bmp";
    ASSERT_TRUE(WriteScreenshot(m, path.string()));
    std::vector<uint8_t> b = ReadAll(path);
    uint32_t width = 1008 / dotWidth;
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 54, b.begin() + 62),
              (std::vector<uint8_t>{0x33, 0x22, 0x11, 0, 0x66, 0x55, 0x44, 0}));
    EXPECT_EQ(Le32(b, 54 + 4 * (269 * width + width - 1)), 0x778899u);
  }
}

TEST_F(ScreenshotTest, UncreatableFileReportsFailure) {
  EXPECT_FALSE(WriteScreenshot(m, (dir / "missing" / "shot.bmp").string()));
}

// A gap is filled before higher numbers are used, so 02 comes before 04. The directory may lack
// its final slash and the extension its dot. Numbers stop at 99, and an empty string reports that
// none is left.
TEST_F(ScreenshotTest, NumberingTakesTheFirstFreeNumber) {
  const std::string d = dir.string() + "/";
  EXPECT_EQ(NextNumberedFile(d, ".bmp"), d + "korvane01.bmp");
  std::ofstream(d + "korvane01.bmp").put('x');
  std::ofstream(d + "korvane03.bmp").put('x');
  std::ofstream(d + "korvane02.mrx").put('x');  // another kind does not count
  EXPECT_EQ(NextNumberedFile(d, ".bmp"), d + "korvane02.bmp");
  EXPECT_EQ(NextNumberedFile(dir.string(), "mrx"), d + "korvane01.mrx");
  for (int n = 1; n <= 99; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "korvane%02d.bmp", n);
    std::ofstream(d + name).put('x');
  }
  EXPECT_EQ(NextNumberedFile(d, ".bmp"), "");
}

TEST_F(ScreenshotTest, QuickScreenshotWritesTheNextNumberAndRestoresThePause) {
  m.programDirectory = dir.string() + "/";
  std::ofstream(m.programDirectory + "korvane01.bmp").put('x');
  EXPECT_EQ(QuickScreenshot(m), m.programDirectory + "korvane02.bmp");
  // This is the size for 3-pixel dots, the width the machine has here without being set.
  EXPECT_EQ(fs::file_size(dir / "korvane02.bmp"), 362934u);
  EXPECT_FALSE(IsPaused(m));
  EXPECT_EQ(m.pause.holds, 0);

  m.programDirectory = (dir / "missing").string() + "/";
  EXPECT_EQ(QuickScreenshot(m), "");  // nothing could be written: no path to show
}

}  // namespace
}  // namespace korvane::test

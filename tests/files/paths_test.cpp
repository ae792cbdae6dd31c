#include <gtest/gtest.h>

#include "files/paths.h"

namespace korvane {
namespace {

TEST(SplitChosenPathTest, CutsAfterTheLastSlash) {
  struct Case {
    const char* path;
    const char* directory;
    const char* fileName;
  };
  const Case cases[] = {
      {"/work/games/space.k7", "/work/games/", "space.k7"},
      {"/work/games/", "/work/games/", ""},
      {"/space.k7", "/", "space.k7"},
      {"space.k7", "/prog//", ""},  // no folder at all: the program directory and one more slash
      {"", "/prog//", ""},
  };
  for (const Case& c : cases) {
    SplitPath split = SplitChosenPath(c.path, "/prog/");
    EXPECT_EQ(split.directory, c.directory) << c.path;
    EXPECT_EQ(split.fileName, c.fileName) << c.path;
  }
}

TEST(CurrentDirectoryTest, EndsWithOneSlash) {
  std::string dir = CurrentDirectoryWithSlash();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_EQ(dir.front(), '/');
}

}  // namespace
}  // namespace korvane

/*
 * Checks how a chosen path is split, how the program directory is picked and made, and where the
 * system ROMs are looked for. The fixture builds a scratch tree of candidate folders, and the
 * choice gets its four inputs as plain strings, so no test has to change the process's environment
 * or current directory. Directories come back with a slash at the end, ready for a file name to be
 * appended.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "files/paths.h"
#include "support/temp_directory.h"

namespace korvane {
namespace {

TEST(SplitChosenPathTest, CutsAfterTheLastSlash) {
  struct Case {
    const char* path;
    const char* directory;
    const char* fileName;
  };
  // The directory keeps its slash, so where the path has one, directory + fileName gives the path
  // back.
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
  // Must stop the test here: back() and front() are undefined on an empty string.
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_EQ(dir.front(), '/');
}

class ProgramDirectoryTest : public ::testing::Test, protected test::TempDirectory {
 protected:
  ProgramDirectoryTest() : TempDirectory("korvane-paths") {
    std::filesystem::create_directories(Path("plain"));
    std::filesystem::create_directories(Path("used"));
    // Left empty because the file's presence alone marks a used folder.
    WriteText("used/korvane.ini", "");
    std::filesystem::create_directories(Path("tree"));
    // This and other-tree differ in the project name, which decides whether a CMakeLists.txt marks
    // Korvane's own source tree.
    WriteText("tree/CMakeLists.txt", "cmake_minimum_required(VERSION 3.20)\nproject(Korvane VERSION 1.2 LANGUAGES CXX)\n");
    std::filesystem::create_directories(Path("other-tree"));
    WriteText("other-tree/CMakeLists.txt", "project(Elsewhere VERSION 1.0)\n");
    std::filesystem::create_directories(Path("ini-folder/korvane.ini"));
  }
};

TEST_F(ProgramDirectoryTest, HomeThenAUsedFolderOrTheSourceTreeThenXdgDataHome) {
  struct Case {
    const char* home;
    const char* current;
    const char* xdg;
    const char* user;
    std::string expected;
  };
  const std::string d = Directory();
  const Case cases[] = {
      {"/elsewhere/k", "plain", "/xdg", "/u", "/elsewhere/k/"},
      {"games", "plain", "/xdg", "/u", d + "plain/games/"},  // relative to the current directory
      {"", "used", "/xdg", "/u", d + "used/"},               // a folder Korvane ran from before
      {"", "tree", "/xdg", "/u", d + "tree/"},               // make run
      {"", "other-tree", "/xdg/", "/u", "/xdg/korvane/"},
      {"", "ini-folder", "/xdg", "/u", "/xdg/korvane/"},  // a folder named korvane.ini is no settings file
      {"", "plain", "/xdg", "/u", "/xdg/korvane/"},
      {"", "plain", "", "/u", "/u/.local/share/korvane/"},
      {"", "plain", "relative/xdg", "/u/", "/u/.local/share/korvane/"},  // XDG takes absolute paths only
      {"", "plain", "", "", d + "plain/"},
  };
  for (const Case& c : cases) {
    // Each current folder is joined to the scratch directory, since the function looks inside it
    // for korvane.ini or CMakeLists.txt.
    EXPECT_EQ(ChooseProgramDirectory({c.home, d + c.current, c.xdg, c.user}), c.expected)
        << c.home << " | " << c.current << " | " << c.xdg << " | " << c.user;
  }
}

TEST_F(ProgramDirectoryTest, MadeWithItsMissingParentsOnlyWhenNeeded) {
  const std::string target = Path("home/.local/share/korvane/");
  EXPECT_TRUE(MakeProgramDirectory(target));
  EXPECT_TRUE(std::filesystem::is_directory(target));
  struct stat parent {};
  ASSERT_EQ(stat(Path("home/.local").c_str(), &parent), 0);
  // The mask drops the file type bits. Parents made on the way must be open to their owner only.
  EXPECT_EQ(parent.st_mode & 0777, 0700u);
  EXPECT_TRUE(MakeProgramDirectory(target));  // already there
  // A plain file where a parent folder should be: the call must report failure.
  WriteText("file", "x");
  EXPECT_FALSE(MakeProgramDirectory(Path("file/korvane")));
}

TEST(SystemRomDirectoryTest, IsTheDataFolderBesideTheProgramsFolder) {
  // readlink adds no final 0 byte, so the buffer starts zeroed and its last byte is kept out of
  // reach.
  char self[4096] = {};
  ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
  // A test binary at /opt/k/bin/t gives /opt/k/bin here and /opt/k/share/korvane/rom/ below.
  const std::filesystem::path programs = std::filesystem::path(self).parent_path();
  EXPECT_EQ(SystemRomDirectory(), (programs.parent_path() / "share/korvane/rom/").string());
}

}  // namespace
}  // namespace korvane

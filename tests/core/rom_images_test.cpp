#include "core/rom_images.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/messages.h"
#include "support/temp_directory.h"

namespace korvane {
namespace {

class SharedRomFolderTest : public ::testing::Test, protected test::TempDirectory {
 protected:
  SharedRomFolderTest() : TempDirectory("korvane-roms") {
    std::filesystem::create_directories(Path("user"));
    std::filesystem::create_directories(Path("shared"));
  }
};

// The user's own images come first, the package's shared folder fills in
// what they lack, and Korvane's firmware stands in for the rest.
TEST_F(SharedRomFolderTest, UserFolderThenSharedFolderThenBuiltIn) {
  const std::vector<uint8_t> userMc10(8192, 0x11), sharedMc10(8192, 0x22), sharedAlice(8192, 0x33),
      sharedAlice32(16384, 0x44);
  WriteFile("user/mc10.rom", userMc10);
  WriteFile("shared/mc10.rom", sharedMc10);
  WriteFile("shared/alice.rom", sharedAlice);
  WriteFile("user/alice32.rom", std::vector<uint8_t>(100, 0x55));  // wrong size: the shared one instead
  WriteFile("shared/alice32.rom", sharedAlice32);
  WriteFile("shared/alice-disk.rom", std::vector<uint8_t>(10, 0x66));  // wrong size: the built-in one

  RomImages builtIn, roms;
  std::vector<std::string> none, lines;
  LoadRomImages(builtIn, Path("user-missing"), none, kEnglish);
  LoadRomImages(roms, Path("user"), lines, kEnglish, Path("shared"));

  EXPECT_EQ(roms.images[kRomMc10Basic], userMc10);
  EXPECT_EQ(roms.images[kRomAliceBasic], sharedAlice);
  EXPECT_EQ(roms.images[kRomAlice32], sharedAlice32);
  EXPECT_TRUE(roms.fromUser[kRomAliceBasic] && roms.fromUser[kRomAlice32]);
  EXPECT_EQ(roms.images[kRomAliceDisk], builtIn.images[kRomAliceDisk]);
  EXPECT_FALSE(roms.fromUser[kRomAliceDisk]);
  EXPECT_EQ(lines, (std::vector<std::string>{"alice32.rom: not used, it must be 16384 bytes long",
                                             Path("shared/alice-disk.rom") + ": not used, it must be 16384 bytes long"}));
}

}  // namespace
}  // namespace korvane

// The runner's files given missing, empty or as a folder: every refusal
// names the file on stderr and ends the run with status 1; an empty file
// that is a fair input (a blank tape or disk, nothing to type) runs.
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"

namespace korvane::test {
namespace {

class CliBadInputTest : public CliTest {};

TEST_F(CliBadInputTest, EveryFileOfTheCommandLine) {
  WriteFile("empty.k7", {});
  WriteFile("empty.fd", {});
  WriteFile("empty.mrx", {});
  WriteFile("empty.txt", {});
  WriteFile("empty.bin", {});
  std::filesystem::create_directory(Path("folder.k7"));

  struct Case {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> err;  // lines stderr must hold; none means stderr is empty
  };
  const std::string unreadText = " cannot be read or is larger than 16 MB: nothing was typed";
  const Case cases[] = {
      {{"run", "--tape", "missing.k7"}, 1, {"cannot read missing.k7: No such file or directory"}},
      {{"run", "--tape", "empty.k7", "--frames", "5"}, 0, {}},
      {{"run", "--tape", "folder.k7"}, 1, {"cannot read folder.k7: Is a directory"}},
      {{"run", "--disk0", "missing.fd"}, 1, {"cannot read missing.fd"}},
      {{"run", "--disk1", "empty.fd", "--frames", "5"}, 0, {}},
      {{"run", "--disk0", "folder.k7"}, 1, {"cannot read folder.k7"}},
      {{"run", "--load-snapshot", "missing.mrx"}, 1, {"cannot read missing.mrx"}},
      {{"run", "--load-snapshot", "empty.mrx"},
       1,
       {"warning: Invalid snapshot file: nothing was restored from empty.mrx",
        "korvane-cli: cannot restore the snapshot empty.mrx"}},
      {{"run", "--load-snapshot", "folder.k7"}, 1, {"cannot read folder.k7"}},
      {{"run", "--type-file", "missing.txt"},
       1,
       {"warning: The text file missing.txt" + unreadText, "cannot read missing.txt"}},
      {{"run", "--machine", "0", "--cycles", "4166586", "--type-file", "empty.txt"}, 0, {}},
      {{"run", "--type-file", "folder.k7"}, 1, {"warning: The text file folder.k7" + unreadText}},
      {{"disasm", "missing.bin", "--org", "0"}, 1, {"cannot read missing.bin"}},
      {{"disasm", "empty.bin", "--org", "0"}, 0, {}},
      {{"listing", "missing.txt", "out.k7"}, 1, {"cannot read missing.txt"}},
      {{"listing", "folder.k7", "out.k7"}, 1, {"cannot read folder.k7"}},
      {{"tape-files", "missing.k7"}, 1, {"cannot read missing.k7"}},
      {{"tape-files", "folder.k7"}, 1, {"cannot read folder.k7"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    if (args[0] == "run") args.insert(args.begin() + 1, {"--language", "en"});
    SCOPED_TRACE(args[1] + " " + args.back());
    const CliResult r = Run(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.err.empty()) {
      EXPECT_EQ(r.err, "");
    }
    for (const std::string& line : c.err) EXPECT_TRUE(Contains(r.err, line)) << r.err;
  }
}

// The runner takes the key map and the ROM images from where the desktop
// would: each file of the wrong size is named, and the run goes on.
TEST_F(CliBadInputTest, KeyMapAndRomImagesOfTheWrongSizeAreNamed) {
  WriteFile("korvane.key", std::vector<uint8_t>(10, 0xFF));
  std::filesystem::create_directory(Path("roms"));
  WriteFile("roms/mc10.rom", {});
  const CliResult r = Run({"run", "--language", "en", "--machine", "0", "--rom-dir", "roms", "--frames", "12"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.err, "warning: The key map " + Path("korvane.key") + " is 10 bytes long instead of 256"))
      << r.err;
  EXPECT_TRUE(Contains(r.err, "warning: mc10.rom: not used, it must be 8192 bytes long")) << r.err;
}

}  // namespace
}  // namespace korvane::test

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace korvane::test {
namespace {

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "korvane-cli-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern + "/";
    std::filesystem::create_directory(dir_ + "rom");
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string Path(const std::string& name) const { return dir_ + name; }

  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream out(Path(name), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::vector<uint8_t> ReadFile(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Runs korvane-cli from the scratch directory; stdout lands in `output`.
  int Run(const std::vector<std::string>& args, std::string* output = nullptr) const {
    std::string command = "cd '" + dir_ + "' && '" KORVANE_CLI_PATH "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " 2>/dev/null";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::string text;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
    const int status = pclose(pipe);
    if (output) *output = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string dir_;
};

TEST_F(CliTest, ExitStatusTellsUsageFromFileTrouble) {
  WriteFile("code.bin", {0x01});
  struct Case {
    std::vector<std::string> args;
    int status;
  };
  const Case cases[] = {
      {{}, 2},
      {{"frobnicate"}, 2},
      {{"run", "--machine", "7"}, 2},
      {{"run", "--machine", "12"}, 2},
      {{"run", "--frequency", "99"}, 2},
      {{"run", "--language", "de"}, 2},
      {{"run", "--cycles"}, 2},
      {{"run", "--cycles", "-5"}, 2},
      {{"run", "--frames", "99999999999999999999999"}, 2},
      {{"run", "--bogus"}, 2},
      {{"disasm", "code.bin"}, 2},
      {{"disasm", "code.bin", "--org", "10000"}, 2},
      {{"listing", "only-one.txt"}, 2},
      {{"run", "--tape", "missing.k7"}, 1},
      {{"run", "--disk0", "missing.fd"}, 1},
      {{"run", "--load-snapshot", "missing.mrx"}, 1},
      {{"run", "--machine", "0", "--type-file", "missing.txt"}, 1},
      {{"disasm", "missing.bin", "--org", "E000"}, 1},
      {{"tape-files", "missing.k7"}, 1},
      {{"listing", "missing.txt", "out.k7"}, 1},
      {{"run", "--machine", "0", "--cycles", "100", "--dump-ram", "no-such-dir/ram.bin"}, 1},
      {{"--help"}, 0},
      {{"run", "--machine", "3", "--frames", "2", "--cycles", "1000", "--type", "10 PRINT\r"}, 0},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const std::string& arg : c.args) joined += arg + " ";
    EXPECT_EQ(Run(c.args), c.status) << joined;
  }
}

// A BASIC image of the test's own computes known values; the dump is the
// machine's 48 KB of RAM, byte for byte.
TEST_F(CliTest, DumpRamHoldsWhatTheProgramComputed) {
  std::vector<uint8_t> image(8192, 0x01);
  const std::vector<uint8_t> program = {
      0x86, 0x2A,        // E000 LDAA #$2A
      0xB7, 0x43, 0x00,  // E002 STAA $4300
      0xCE, 0x12, 0x34,  // E005 LDX #$1234
      0xFF, 0x43, 0x01,  // E008 STX $4301
      0x4F,              // E00B CLRA
      0xC6, 0x0A,        // E00C LDAB #10
      0x1B,              // E00E ABA
      0x5A,              // E00F DECB
      0x26, 0xFC,        // E010 BNE $E00E
      0xB7, 0x43, 0x03,  // E012 STAA $4303   1 + 2 + ... + 10
      0x20, 0xFE,        // E015 BRA *
  };
  std::copy(program.begin(), program.end(), image.begin());
  image[0x1FFE] = 0xE0;
  image[0x1FFF] = 0x00;
  WriteFile("rom/mc10.rom", image);

  std::string output;
  ASSERT_EQ(Run({"run", "--machine", "0", "--rom-dir", Path("rom"), "--cycles", "100000", "--dump-ram",
                 "ram.bin", "--stats"},
                &output),
            0);
  const std::vector<uint8_t> ram = ReadFile("ram.bin");
  ASSERT_EQ(ram.size(), 49152u);
  EXPECT_EQ(ram[0x4300], 0x2A);
  EXPECT_EQ(ram[0x4301], 0x12);
  EXPECT_EQ(ram[0x4302], 0x34);
  EXPECT_EQ(ram[0x4303], 55);
  EXPECT_EQ(ram[0x5A5A], 0x5A) << "the reset pattern, untouched";
  EXPECT_NE(output.find("cycles: 1000"), std::string::npos) << output;
}

TEST_F(CliTest, DisassemblesToTheFilesEnd) {
  WriteFile("code.bin", {0x01, 0x86, 0x2A, 0x01});
  std::string output;
  ASSERT_EQ(Run({"disasm", "code.bin", "--org", "0xE000"}, &output), 0);
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 3) << output;
  ASSERT_EQ(Run({"disasm", "code.bin", "--org", "E000", "--count", "5"}, &output), 0);
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 5) << output;
}

}  // namespace
}  // namespace korvane::test

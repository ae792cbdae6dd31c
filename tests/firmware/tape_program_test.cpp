// What program a tape holds, read from its first name block: tapes written
// by the monitor's W and S, a converted listing, tapes made by hand for what
// the monitor never writes, and each again as a recording.
#include <string>
#include <vector>

#include "files/cassette_signal.h"
#include "files/tape_program.h"
#include "files/wav_file.h"
#include "firmware/firmware_fixture.h"
#include "support/tape_blocks.h"

namespace korvane::test {
namespace {

// A one-file tape: the name block with `type` and `ascii`, one data block,
// the end of file.
std::vector<uint8_t> HandMadeTape(const std::string& name, uint8_t type, uint8_t ascii) {
  std::vector<uint8_t> header(name.begin(), name.end());
  header.resize(8, ' ');
  header.insert(header.end(), {type, ascii, 0, 0x12, 0x34, 0x56, 0x78});
  std::vector<uint8_t> tape;
  PutLeaderAndBlock(tape, 0x00, header);
  PutLeaderAndBlock(tape, 0x01, {1, 2, 3});
  PutLeaderAndBlock(tape, 0xFF, {});
  return tape;
}

class TapeProgramTest : public FirmwareTest {
 protected:
  // The monitor's own tapes: a BASIC program (the listing loaded with L)
  // saved with W, and machine code saved with S with an execution address.
  void SaveWithMonitor() {
    Boot(0);
    std::filesystem::copy_file(std::string(KORVANE_TEST_DATA) + "/prog.txt", Path("listing.txt"));
    ASSERT_TRUE(LoadTapeFile(*m, Path("listing.txt")));
    ASSERT_EQ(Command("L").back(), "OK");
    InsertBlankTape("w.k7");
    ASSERT_EQ(Command("W MYPROG"), (std::vector<std::string>{"OK"}));
    FlushTape(*m);
    InsertBlankTape("s.k7");
    ASSERT_EQ(Command("S MYCODE 4500 4700 4510"), (std::vector<std::string>{"OK"}));
    FlushTape(*m);
  }

  TapeProgram ProgramIn(const std::string& file) {
    if (!LoadTapeFile(*m, Path(file))) return {};
    return FindTapeProgram(m->tape.image.data(), m->tape.length);
  }

  void WriteRecording(const std::string& name, const std::vector<uint8_t>& image) {
    WriteFile(name, WavFile(EncodeCassetteSignal(image.data(), image.size()), kCassetteSampleRate));
  }
};

TEST_F(TapeProgramTest, TheFirstNameBlockSaysWhatIsOnTheTape) {
  ASSERT_NO_FATAL_FAILURE(SaveWithMonitor());
  const std::vector<uint8_t> machineCode = ReadFile("s.k7");
  ASSERT_GT(machineCode.size(), 35u);
  WriteFile("ascii.k7", HandMadeTape("LISTING", 0, 0xFF));
  WriteFile("data.k7", HandMadeTape("NUMBERS", 4, 0));
  WriteFile("type1.k7", HandMadeTape("OTHER", 1, 0));
  std::vector<uint8_t> noName;
  PutLeaderAndBlock(noName, 0x01, {1, 2, 3});
  PutLeaderAndBlock(noName, 0xFF, {});
  WriteFile("noname.k7", noName);
  WriteFile("cut.k7", {machineCode.begin(), machineCode.begin() + 25});
  std::vector<uint8_t> shortName;
  PutLeaderAndBlock(shortName, 0x00, {'S', 'H', 'O', 'R', 'T', ' ', ' ', ' ', 2});
  WriteFile("short.k7", shortName);
  std::vector<uint8_t> badSum = machineCode;
  badSum[20] ^= 0x01;  // a letter of the name
  WriteFile("badsum.k7", badSum);

  struct Case {
    const char* file;
    TapeProgramKind kind;
    NoProgramReason why;
    int fileType;
    bool ascii;
    const char* name;
    uint16_t exec, load;
  };
  using K = TapeProgramKind;
  using R = NoProgramReason;
  const Case cases[] = {
      {"listing.txt", K::kBasic, R::kNone, 0, false, "LISTING", 0, 0},
      {"w.k7", K::kBasic, R::kNone, 0, false, "MYPROG", 0, 0},
      {"s.k7", K::kMachineCode, R::kNone, 2, false, "MYCODE", 0x4510, 0x4500},
      {"ascii.k7", K::kBasic, R::kNone, 0, true, "LISTING", 0x1234, 0x5678},
      {"data.k7", K::kNone, R::kNotAProgram, 4, false, "NUMBERS", 0x1234, 0x5678},
      {"type1.k7", K::kNone, R::kNotAProgram, 1, false, "OTHER", 0x1234, 0x5678},
      {"noname.k7", K::kNone, R::kNoNameBlock, -1, false, "", 0, 0},
      {"cut.k7", K::kNone, R::kDamagedNameBlock, -1, false, "", 0, 0},
      {"short.k7", K::kNone, R::kDamagedNameBlock, -1, false, "", 0, 0},
      {"badsum.k7", K::kNone, R::kDamagedNameBlock, -1, false, "", 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> files = {c.file};
    // The same tape as a recording, but for the listing (text, not a tape).
    if (std::string(c.file).ends_with(".k7")) {
      const std::string wav = std::string(c.file) + ".wav";
      WriteRecording(wav, ReadFile(c.file));
      files.push_back(wav);
    }
    for (const std::string& file : files) {
      SCOPED_TRACE(file);
      const TapeProgram p = ProgramIn(file);
      EXPECT_EQ(p.kind, c.kind);
      EXPECT_EQ(p.why, c.why);
      EXPECT_EQ(p.fileType, c.fileType);
      EXPECT_EQ(p.ascii, c.ascii);
      EXPECT_EQ(p.name, c.name);
      EXPECT_EQ(p.execAddress, c.exec);
      EXPECT_EQ(p.loadAddress, c.load);
      EXPECT_EQ(p.windTo, c.why == R::kNoNameBlock ? -1 : 0);
    }
  }
}

// A tape of several files: the program is the first whose name block's sync
// byte lies at or past the starting point, and the tape is wound back over
// the 0x55 bytes before it (the first file's trailer among them).
TEST_F(TapeProgramTest, TheProgramFollowsTheStartingPoint) {
  ASSERT_NO_FATAL_FAILURE(SaveWithMonitor());
  std::vector<uint8_t> tape = ReadFile("w.k7");
  const int second = static_cast<int>(tape.size());
  const std::vector<uint8_t> machineCode = ReadFile("s.k7");
  tape.insert(tape.end(), machineCode.begin(), machineCode.end());

  struct Case {
    int from;
    const char* name;
    int windTo;
  };
  for (const Case& c : {Case{0, "MYPROG", 0}, Case{15, "MYPROG", 0}, Case{16, "MYCODE", second - 1},
                        Case{second + 15, "MYCODE", second - 1}}) {
    SCOPED_TRACE(c.from);
    const TapeProgram p = FindTapeProgram(tape.data(), static_cast<int>(tape.size()), c.from);
    EXPECT_EQ(p.name, c.name);
    EXPECT_EQ(p.windTo, c.windTo);
  }
  EXPECT_EQ(FindTapeProgram(tape.data(), static_cast<int>(tape.size()), second + 16).why,
            NoProgramReason::kNoNameBlock);
}

}  // namespace
}  // namespace korvane::test

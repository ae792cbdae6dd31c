// The cassette tools of korvane-cli, and the warning a listing's over-long
// line leaves on stderr.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "core/warning_text.h"
#include "files/wav_file.h"

namespace korvane::test {
namespace {

// One cassette block as the converter lays it down, with the checksum given
// by hand so a wrong sum in the converter cannot hide behind the test's own.
void AppendBlock(std::vector<uint8_t>& tape, uint8_t type, const std::vector<uint8_t>& data, uint8_t checksum) {
  tape.insert(tape.end(), 15, 0x55);
  tape.push_back(0x3C);
  tape.push_back(type);
  tape.push_back(static_cast<uint8_t>(data.size()));
  tape.insert(tape.end(), data.begin(), data.end());
  tape.push_back(checksum);
  tape.push_back(0x55);
}

std::vector<uint8_t> NameBlockData(const std::string& name) {
  std::vector<uint8_t> data(name.begin(), name.end());
  data.resize(15, 0x00);
  return data;
}

const std::string kTapeFileColumns = "pos. : name\ttype ascii gap execution load\n";
constexpr size_t kWavHeader = 44;
const std::string kTapeBlockColumns = "block\tcounter\tseconds\ttype\tlength\tchecksum\n";

TEST_F(CliTest, ListingBecomesTheRecordingByteForByte) {
  struct Case {
    const char* file;
    std::string text;
    const char* tapeName;
    uint8_t nameChecksum;
    std::vector<std::vector<uint8_t>> records;  // each with its checksum last
    size_t size;
    const char* fileListLine;
  };
  const Case cases[] = {
      {"prog.txt", "10 PRINT \"HI\"\r\n", "PROG TX ", 0x33,
       {{0x33, 0x4C, 0x00, 0x0A, 0x86, 0x20, 0x22, 0x48, 0x49, 0x22, 0x00, 0x10}},
       108, "0000 : PROG TX \t00 00 00 0000 0000"},
      {"empty.txt", "", "EMPTY TX", 0x6A, {}, 77, "0000 : EMPTY TX\t00 00 00 0000 0000"},
      // The last line has no carriage return and is not converted.
      {"a-b.txt", "5 END\r7 END", "A B TX  ", 0xBE, {{0x33, 0x47, 0x00, 0x05, 0x89, 0x00, 0x0F}}, 103,
       "0000 : A B TX  \t00 00 00 0000 0000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    WriteText(c.file, c.text);
    ASSERT_EQ(Run({"listing", c.file, "out.k7"}).status, 0);

    std::vector<uint8_t> expected;
    AppendBlock(expected, 0x00, NameBlockData(c.tapeName), c.nameChecksum);
    for (const std::vector<uint8_t>& record : c.records) {
      AppendBlock(expected, 0x01, {record.begin(), record.end() - 1}, record.back());
    }
    AppendBlock(expected, 0x01, {0x00, 0x00}, 0x03);
    AppendBlock(expected, 0xFF, {}, 0xFF);
    EXPECT_EQ(expected.size(), c.size);
    EXPECT_EQ(ReadFile("out.k7"), expected);

    // The file list, then every block with its type, length and checksum.
    std::string blocks = kTapeBlockColumns + "1\t0000\t-\t00\t15\tgood\n";
    int number = 2;
    for (const std::vector<uint8_t>& record : c.records) {
      blocks += std::to_string(number++) + "\t0000\t-\t01\t" + std::to_string(record.size() - 1) + "\tgood\n";
    }
    blocks += std::to_string(number) + "\t0000\t-\t01\t2\tgood\n";
    blocks += std::to_string(number + 1) + "\t0000\t-\tff\t0\tgood\n";
    const CliResult list = Run({"tape-files", "out.k7", "--language", "en"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, kTapeFileColumns + std::string(c.fileListLine) + "\n\n" + blocks);
  }
}

// The file list heads its columns, in either language, and says so when a
// file holds no block at all (as opposed to blocks without a name block).
TEST_F(CliTest, TapeFileListNamesItsColumnsAndEmptyFiles) {
  WriteFile("empty.k7", {});
  WriteFile("noise.k7", std::vector<uint8_t>(100, 0x3C));
  std::vector<uint8_t> dataOnly;
  AppendBlock(dataOnly, 0x01, {0x00, 0x00}, 0x03);
  WriteFile("data.k7", dataOnly);
  struct Case {
    std::vector<std::string> args;
    std::string out;
  };
  const Case cases[] = {
      {{"tape-files", "--language", "en", "empty.k7"}, "empty.k7 holds no tape block\n"},
      {{"tape-files", "noise.k7", "--language", "en"}, "noise.k7 holds no tape block\n"},
      {{"tape-files", "noise.k7"}, "noise.k7 ne contient aucun bloc de cassette\n"},
      {{"tape-files", "data.k7", "--language", "en"},
       kTapeFileColumns + "\n" + kTapeBlockColumns + "1\t0000\t-\t01\t2\tgood\n"},
      {{"tape-files", "data.k7", "--language", "fr"},
       "pos. : nom\ttype ascii intervalle exécution chargement\n\nbloc\tcompteur\tsecondes\ttype\tlongueur\tsomme\n"
       "1\t0000\t-\t01\t2\tbonne\n"},
  };
  for (const Case& c : cases) {
    const CliResult run = Run(c.args);
    EXPECT_EQ(run.status, 0) << c.args[1];
    EXPECT_EQ(run.out, c.out) << c.args[1];
  }
  EXPECT_EQ(Run({"tape-files", "--language", "de", "data.k7"}).status, 2);
  EXPECT_EQ(Run({"tape-files", "--lang", "data.k7"}).status, 2);
}

// A line longer than the 255-character buffer is cut there; the first piece
// still tokenises to more than a block can carry and is left out, and the
// warning names the line as the listing wrote it.
TEST_F(CliTest, OverLongLineWarningNamesTheLine) {
  const std::string filler(296, 'X');
  WriteText("long.txt", "10 PRINT 1\r\n20 \"" + filler + "\r\n999 \"" + filler + "\r\n30 END\r\n");
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  const Case cases[] = {
      {{"run", "--machine", "0", "--language", "en", "--tape", "long.txt", "--frames", "6"},
       "warning: Listing line 20 is too long: it was not converted\n"
       "warning: Listing line 999 is too long: it was not converted\n"},
      {{"run", "--machine", "0", "--tape", "long.txt", "--frames", "6"},
       "warning: Ligne 20 du listing trop longue : elle n'a pas été convertie\n"
       "warning: Ligne 999 du listing trop longue : elle n'a pas été convertie\n"},
      {{"listing", "long.txt", "long.k7"},
       "warning: Ligne 20 du listing trop longue : elle n'a pas été convertie\n"
       "warning: Ligne 999 du listing trop longue : elle n'a pas été convertie\n"},
      {{"listing", "--language", "en", "long.txt", "long.k7"},
       "warning: Listing line 20 is too long: it was not converted\n"
       "warning: Listing line 999 is too long: it was not converted\n"},
  };
  for (const Case& c : cases) {
    const CliResult run = Run(c.args);
    EXPECT_EQ(run.status, 0) << c.args[0];
    EXPECT_EQ(run.err, c.expected) << c.args[0];
  }
}

// tape-convert goes between every kind of tape file by the extensions and
// says what it found; a recording comes back as the bytes it was made from.
TEST_F(CliTest, TapeConvertGoesBetweenEveryKindOfTapeFile) {
  WriteText("prog.txt", "10 PRINT \"HI\"\r\n20 GOTO 10\r\n");
  ASSERT_EQ(Run({"listing", "prog.txt", "prog.k7"}).status, 0);
  const std::vector<uint8_t> image = ReadFile("prog.k7");
  const std::string found = kTapeFileColumns + "0000 : PROG TX \t00 00 00 0000 0000\n";
  struct Case {
    std::vector<std::string> args;
    const char* output;
    std::string out;
  };
  const Case cases[] = {
      {{"tape-convert", "--language", "en", "prog.txt", "a.wav"}, "a.wav",
       found + "prog.txt: blocks read: 5, no error\n"},
      {{"tape-convert", "--language", "en", "a.wav", "b.k7"}, "b.k7", found + "a.wav: blocks read: 5, no error\n"},
      {{"tape-convert", "b.k7", "c.c10"}, "c.c10",
       "pos. : nom\ttype ascii intervalle exécution chargement\n0000 : PROG TX \t00 00 00 0000 0000\n"
       "b.k7 : blocs lus : 5, sans erreur\n"},
      {{"tape-convert", "--language", "en", "c.c10", "D.CAS"}, "D.CAS", found + "c.c10: blocks read: 5, no error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const CliResult run = Run(c.args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
    EXPECT_EQ(run.err, "");
  }
  for (const char* same : {"b.k7", "c.c10", "D.CAS"}) EXPECT_EQ(ReadFile(same), image) << same;
  EXPECT_EQ(ReadText("a.wav").substr(0, 4), "RIFF");

  // What cannot be converted is named, and nothing is written.
  WriteFile("silent.wav", WavFile(std::vector<uint8_t>(22050, 0x80)));
  WriteFile("empty.k7", {});
  WriteText("noise.wav", "RIFF....WAVE");
  struct Refusal {
    std::vector<std::string> args;
    int status;
    const char* err;
  };
  const Refusal refusals[] = {
      {{"tape-convert", "--language", "en", "noise.wav", "n.k7"}, 1,
       "korvane-cli: noise.wav is not a readable WAV file (its header is missing or cut short): "
       "the tape was not loaded\n"},
      {{"tape-convert", "--language", "en", "empty.k7", "n.k7"}, 1, "korvane-cli: empty.k7 holds no tape block\n"},
      {{"tape-convert", "--language", "en", "silent.wav", "n.k7"}, 1,
       "korvane-cli: silent.wav: no cassette signal in the recording: the tape is empty\n"},
      {{"tape-convert", "missing.k7", "n.k7"}, 1, "korvane-cli: cannot read missing.k7: No such file or directory\n"},
      {{"tape-convert", "prog.k7", "n.txt"}, 2,
       "korvane-cli: tape-convert writes .k7, .c10, .cas or .wav, not 'n.txt'\n"},
      {{"tape-convert", "prog.bin", "n.k7"}, 2,
       "korvane-cli: tape-convert reads .k7, .c10, .cas, .wav or .txt, not 'prog.bin'\n"},
      {{"tape-convert", "prog.k7"}, 2, "korvane-cli: tape-convert needs IN and OUT\n"},
  };
  for (const Refusal& r : refusals) {
    const CliResult run = Run(r.args);
    EXPECT_EQ(run.status, r.status) << r.args[1];
    EXPECT_EQ(run.err, r.err);
    EXPECT_FALSE(Exists("n.k7"));
  }
}

// A block of a recording that no longer reads is named with its place in
// seconds, by tape-files and by tape-convert.
TEST_F(CliTest, DamagedBlockOfARecordingIsFoundBySeconds) {
  WriteText("prog.txt", "10 PRINT \"HI\"\r\n20 GOTO 10\r\n");
  ASSERT_EQ(Run({"tape-convert", "prog.txt", "good.wav"}).status, 0);
  std::vector<uint8_t> wav = ReadFile("good.wav");
  const CliResult good = Run({"tape-files", "--language", "en", "good.wav"});
  ASSERT_EQ(good.status, 0);
  // The third block (the second line's record) is the last but two: spoil
  // the middle of the recording's tail, where it lies.
  std::string lines = good.out.substr(good.out.find("block\t"));
  ASSERT_TRUE(Contains(lines, "\n3\t0000\t")) << lines;
  const double third = std::stod(lines.substr(lines.find("\n3\t0000\t") + 8));
  const size_t at = kWavHeader + static_cast<size_t>((third + 0.02) * 22050);
  ASSERT_LT(at + 100, wav.size());
  std::fill(wav.begin() + static_cast<long>(at), wav.begin() + static_cast<long>(at + 100), 0x80);
  WriteFile("worn.wav", wav);

  const CliResult list = Run({"tape-files", "--language", "en", "worn.wav"});
  EXPECT_EQ(list.status, 0);
  EXPECT_TRUE(Contains(list.out, "\n3\t0000\t" + lines.substr(lines.find("\n3\t0000\t") + 8, 4))) << list.out;
  EXPECT_TRUE(Contains(list.out, "\tWRONG\n")) << list.out;
  const CliResult convert = Run({"tape-convert", "--language", "en", "worn.wav", "worn.k7"});
  EXPECT_EQ(convert.status, 0);
  EXPECT_TRUE(Contains(convert.out, "worn.wav: blocks read: 5, wrong checksum in blocks (counter, seconds) 3 (0000, "))
      << convert.out;
}

// Formats no warning of today reaches, for the rows that may be posted later.
TEST(WarningText, FillsOneNumberAndDropsWhatItCannotFill) {
  struct Case {
    const char* format;
    std::optional<int64_t> number;
    const char* expected;
    std::optional<std::string> name = std::nullopt;
    std::optional<std::string> detail = std::nullopt;
  };
  const Case cases[] = {
      {"Listing line %u is too long", 12, "Listing line 12 is too long"},
      {"Listing line %u is too long", -5, "Listing line -5 is too long"},
      {"Listing line %u is too long", std::nullopt, "Listing line is too long"},
      {" Korvane %s - Tandy MC10 emulator", 3, "Korvane - Tandy MC10 emulator"},
      {"%s scancode", std::nullopt, "scancode"},
      {"Disk %i", 1, "Disk 1"},
      {"with scancode &H%02x will go", 7, "with scancode &H will go"},
      {"% of 336 pixels", 4, "% of 336 pixels"},
      {"100%% done %d", 9, "100% done 9"},
      {"dangling %", std::nullopt, "dangling %"},
      {"", std::nullopt, ""},
      {"The disk image %s is %u bytes long", 1000, "The disk image a.fd is 1000 bytes long", "a.fd"},
      {"%s: not used, it must be %u bytes", 8192, "mc10.rom: not used, it must be 8192 bytes", "mc10.rom"},
      {"%s and %s", std::nullopt, "x and", "x"},
      // The second string: a recording's failed blocks.
      {"%s: blocks read: %u, wrong in %s", 4, "a.wav: blocks read: 4, wrong in 2 (0000, 1.6)", "a.wav", "2 (0000, 1.6)"},
      {"%s and %s then %s", std::nullopt, "x and y then", "x", "y"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FillWarningText(c.format, c.number, c.name, c.detail), c.expected) << c.format;
  }
}

}  // namespace
}  // namespace korvane::test

// The cassette tools of korvane-cli, and the warning a listing's over-long
// line leaves on stderr.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"
#include "core/warning_text.h"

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
      {{"run", "--machine", "0", "--language", "en", "--tape", "long.txt", "--frames", "1"},
       "warning: Listing line 20 is too long: it was not converted\n"
       "warning: Listing line 999 is too long: it was not converted\n"},
      {{"run", "--machine", "0", "--tape", "long.txt", "--frames", "1"},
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

// Formats no warning of today reaches, for the rows that may be posted later.
TEST(WarningText, FillsOneNumberAndDropsWhatItCannotFill) {
  struct Case {
    const char* format;
    std::optional<int64_t> number;
    const char* expected;
    std::optional<std::string> name = std::nullopt;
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
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FillWarningText(c.format, c.number, c.name), c.expected) << c.format;
  }
}

}  // namespace
}  // namespace korvane::test

#include "files/listing.h"

#include <cctype>
#include <cstring>

#include "files/tape_blocks.h"
#include "files/tape_file.h"

namespace korvane {

namespace {

constexpr uint8_t kTokenRem = 0x83;
constexpr uint8_t kTokenData = 0x85;
constexpr uint8_t kTokenPrint = 0x86;
constexpr size_t kLineBufferSize = 255;
constexpr uint16_t kFirstLink = 0x3346;
constexpr int kLeaderLength = 15;
constexpr size_t kMaxBlockData = 255;

// Returns the token of the first keyword spelt at `source`, or -1.
int MatchKeyword(const char* source, size_t remaining) {
  if (remaining == 0) return -1;
  for (int i = 0; i < kKeywordCount; ++i) {
    // Most keywords differ from the text at once: the first letter spares
    // the comparison (a line is tried at each of its characters).
    if (kKeywordTable[i][0] != source[0]) continue;
    size_t n = std::strlen(kKeywordTable[i]);
    if (n <= remaining && std::memcmp(source, kKeywordTable[i], n) == 0) return 0x80 + i;
  }
  return -1;
}

// The tape being made, which stops at the largest tape Korvane loads.
struct TapeWriter {
  ListingTape& tape;

  void Put(uint8_t byte) {
    if (tape.image.size() >= kLargestTapeFile) {
      tape.report.tapeFull = true;
      return;
    }
    tape.image.push_back(byte);
  }

  void WriteBlock(uint8_t type, const uint8_t* data, size_t length) {
    if (tape.report.tapeFull) return;
    for (int i = 0; i < kLeaderLength; ++i) Put(kTapeLeaderByte);
    Put(kTapeSyncByte);
    Put(type);
    Put(static_cast<uint8_t>(length));
    for (size_t i = 0; i < length; ++i) Put(data[i]);
    Put(BlockChecksum(type, data, length));
    Put(kTapeLeaderByte);
  }
};

// prog.txt becomes prog.k7; returns the new name's length.
size_t RenameToK7(std::string& fileName) {
  for (size_t i = 0; i + 4 <= fileName.size(); ++i) {
    if (fileName[i] == '.' && std::tolower(static_cast<unsigned char>(fileName[i + 1])) == 't' &&
        std::tolower(static_cast<unsigned char>(fileName[i + 2])) == 'x' &&
        std::tolower(static_cast<unsigned char>(fileName[i + 3])) == 't') {
      fileName.resize(i + 1);
      fileName += "k7";
      break;
    }
  }
  return fileName.size();
}

// The name is cut to the renamed file's length, and every character at or
// below '/' (point, blank, hyphen, and bytes with bit 7 set) turns into a
// blank without ending the name.
void BuildTapeName(const std::string& originalName, size_t renamedLength, uint8_t name[8]) {
  for (size_t k = 0; k < 8; ++k) {
    name[k] = ' ';
    if (k >= renamedLength || k >= originalName.size()) continue;
    auto c = static_cast<signed char>(std::toupper(static_cast<unsigned char>(originalName[k])));
    if (c > '/') name[k] = static_cast<uint8_t>(c);
  }
}

struct LineNumber {
  bool found = false;
  int written = 0;  // as in the text, for reports
  uint16_t stored = 0;
  size_t end = 0;  // index just past the digits
};

LineNumber ReadLineNumber(const std::string& line) {
  LineNumber number;
  size_t i = 0;
  while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  uint32_t value = 0;  // wraps; only the low 16 bits are kept anyway
  size_t firstDigit = i;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])))
    value = value * 10 + static_cast<uint32_t>(line[i++] - '0');
  if (i == firstDigit) return number;
  if (negative) value = 0u - value;
  number.found = true;
  number.stored = static_cast<uint16_t>(value);
  number.written = static_cast<int32_t>(value);
  number.end = i;
  return number;
}

struct Converter {
  TapeWriter& writer;
  uint16_t link = kFirstLink;

  void ConvertLine(const std::string& line) {
    LineNumber number = ReadLineNumber(line);
    if (!number.found) return;
    size_t textStart = number.end < line.size() ? number.end + 1 : line.size();
    size_t textLength = line.size() - textStart;

    std::vector<uint8_t> record(4 + textLength + 1);
    int count = TokenizeLine(line.data() + textStart, textLength, record.data());
    size_t recordLength = static_cast<size_t>(count) + 5;
    if (recordLength > kMaxBlockData) {
      writer.tape.report.skippedLines.push_back(number.written);
      return;
    }
    link = static_cast<uint16_t>(link + count);
    record[0] = static_cast<uint8_t>(link >> 8);
    record[1] = static_cast<uint8_t>(link);
    record[2] = static_cast<uint8_t>(number.stored >> 8);
    record[3] = static_cast<uint8_t>(number.stored);
    record[4 + count] = 0x00;
    writer.WriteBlock(kTapeDataBlock, record.data(), recordLength);
  }
};

}  // namespace

int TokenizeLine(const char* source, size_t length, uint8_t* destination) {
  bool quote = false;
  bool literal = false;
  uint8_t* out = destination + 4;
  size_t i = 0;
  while (i < length) {
    uint8_t c = static_cast<uint8_t>(source[i]);
    if (literal || quote) {
      if (quote && c == '"') quote = false;
      *out++ = c;
      ++i;
      continue;
    }
    // '?' is the short form of PRINT, as the machines' own line editors take it.
    int token = c == '?' ? kTokenPrint : MatchKeyword(source + i, length - i);
    if (token < 0) {
      if (c == '"') quote = true;
      *out++ = c;
      ++i;
      continue;
    }
    if (token == kTokenRem || token == kTokenData) literal = true;
    *out++ = static_cast<uint8_t>(token);
    i += c == '?' ? 1 : std::strlen(kKeywordTable[token - 0x80]);
  }
  return static_cast<int>(out - (destination + 4));
}

ListingTape ConvertListing(const std::string& text, const std::string& fileName) {
  ListingTape tape;
  tape.fileName = fileName;
  const size_t renamedLength = RenameToK7(tape.fileName);
  TapeWriter writer{tape};

  uint8_t nameData[15] = {};  // BASIC program, not ASCII, no gaps, both addresses 0
  BuildTapeName(fileName, renamedLength, nameData);
  writer.WriteBlock(kTapeNameBlock, nameData, sizeof nameData);

  Converter converter{writer};
  std::string line;
  // After a line has filled the buffer, the rest of it up to its end is
  // no line of its own: a digit there would start a bogus one.
  bool skippingRemainder = false;
  for (char c : text) {
    if (tape.report.tapeFull) break;
    // CR LF, LF and CR all end a line: the LF of a CR LF pair ends an empty
    // line, which has no number and gives nothing.
    if (c == '\r' || c == '\n') {
      if (!skippingRemainder) converter.ConvertLine(line);
      skippingRemainder = false;
      line.clear();
      continue;
    }
    if (skippingRemainder) continue;
    line.push_back(c);
    if (line.size() == kLineBufferSize) {
      converter.ConvertLine(line);
      line.clear();
      skippingRemainder = true;
    }
  }
  // Text after the last line end is not part of the program.

  const uint8_t endOfProgram[2] = {0x00, 0x00};
  writer.WriteBlock(kTapeDataBlock, endOfProgram, sizeof endOfProgram);
  writer.WriteBlock(kTapeEndOfFileBlock, nullptr, 0);
  return tape;
}

}  // namespace korvane

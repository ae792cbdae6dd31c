// `korvane-cli listing`, `tape-files` and `tape-convert`: the cassette
// tools, without running a machine.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>

#include "cli/commands.h"
#include "core/messages.h"
#include "core/warning_text.h"
#include "files/tape_file.h"

namespace korvane::cli {

namespace {

// The file's name alone: a listing's tape is named after it.
std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

// A tape file read as `kind`: a WAV recording decoded, a listing converted
// (each line left out named on stderr), anything else a byte image. A file
// that holds no tape is named with the reason.
bool ReadTape(const std::string& file, TapeFileKind kind, int language, TapeReading& tape) {
  std::vector<uint8_t> bytes;
  const size_t limit = kind == TapeFileKind::kRecording ? kLargestRecordingFile : kLargestTapeFile;
  if (!ReadWholeFile(file, bytes, limit)) return false;
  tape = ReadTapeImage(std::move(bytes), FileNameOf(file), kind);
  for (const int line : tape.listing.skippedLines)
    std::fprintf(stderr, "warning: %s\n",
                 FillWarningText(MessageText(kMessageListingLineTooLong, language), line, tape.fileName).c_str());
  if (tape.problem) {
    std::fprintf(stderr, "korvane-cli: %s\n", FillWarningText(MessageText(tape.problem, language), {}, file).c_str());
    return false;
  }
  return true;
}

void PrintFileList(const TapeReading& tape, int language) {
  std::printf("%s\n", MessageText(kMessageTapeFileColumns, language));
  for (const std::string& line : TapeFileList(tape.image.data(), static_cast<int>(tape.image.size())))
    std::printf("%s\n", line.c_str());
}

// One line per block: its number, counter, place in a recording (in
// seconds), type, length and whether its checksum holds.
void PrintBlocks(const TapeReading& tape, int language) {
  std::printf("%s\n", MessageText(kMessageTapeBlockColumns, language));
  for (size_t i = 0; i < tape.blocks.size(); ++i) {
    const TapeBlock& block = tape.blocks[i];
    char seconds[32] = "-";
    if (i < tape.seconds.size()) std::snprintf(seconds, sizeof seconds, "%.2f", tape.seconds[i]);
    const char* checksum = MessageText(block.checksumGood ? kMessageChecksumGood : kMessageChecksumWrong, language);
    std::printf("%zu\t%04d\t%s\t%02x\t%d\t%s\n", i + 1, TapeCounterAt(block.offset), seconds, block.type,
                block.length, checksum);
  }
}

std::string NoBlockText(const std::string& file, TapeFileKind kind, int language) {
  const int row = kind == TapeFileKind::kRecording ? kMessageRecordingSilent : kMessageNoTapeBlock;
  return FillWarningText(MessageText(row, language), std::nullopt, file);
}

}  // namespace

int ConvertListingFile(const std::string& input, const std::string& output, int language) {
  TapeReading tape;
  if (!ReadTape(input, TapeFileKind::kListing, language, tape)) return 1;
  return WriteWholeFile(output, tape.image.data(), tape.image.size()) ? 0 : 1;
}

int ListTapeFiles(const std::string& file, int language) {
  // Only a recording is decoded; any other file is listed as bytes, a
  // listing's text included.
  const TapeFileKind kind = TapeFileKindOf(file) == TapeFileKind::kRecording ? TapeFileKind::kRecording
                                                                             : TapeFileKind::kImage;
  TapeReading tape;
  if (!ReadTape(file, kind, language, tape)) return 1;
  if (tape.blocks.empty()) {
    std::printf("%s\n", NoBlockText(file, kind, language).c_str());
    return 0;
  }
  PrintFileList(tape, language);
  std::printf("\n");
  PrintBlocks(tape, language);
  return 0;
}

int ConvertTapeFile(const std::string& input, const std::string& output, int language) {
  const TapeFileKind kind = TapeFileKindOf(input);
  TapeReading tape;
  if (!ReadTape(input, kind, language, tape)) return 1;
  if (tape.blocks.empty()) {
    std::fprintf(stderr, "korvane-cli: %s\n", NoBlockText(input, kind, language).c_str());
    return 1;
  }
  PrintFileList(tape, language);
  const TapeReport report = ReportOn(tape);
  std::printf("%s\n",
              FillWarningText(MessageText(report.row, language), report.blocks, input, report.failedBlocks).c_str());
  // Refused before a sample is made: the tape unit would refuse the file.
  const std::optional<std::vector<uint8_t>> bytes = TapeFileBytes(tape.image.data(), tape.image.size(), output);
  if (!bytes) {
    std::fprintf(stderr, "korvane-cli: %s\n",
                 FillWarningText(MessageText(kMessageRecordingTooLargeToWrite, language), {}, output).c_str());
    return 1;
  }
  return WriteWholeFile(output, bytes->data(), bytes->size()) ? 0 : 1;
}

}  // namespace korvane::cli

// `korvane-cli listing`, `tape-files` and `tape-convert`: the cassette
// tools, without running a machine.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "cli/cli_host.h"
#include "cli/commands.h"
#include "core/machine.h"
#include "core/messages.h"
#include "core/warning_text.h"
#include "devices/tape.h"
#include "files/cassette_signal.h"
#include "files/listing.h"
#include "files/wav_file.h"

namespace korvane::cli {

namespace {

// The recording a converted listing makes, as the tape unit would hold it.
bool ReadListing(const std::string& input, int language, std::vector<uint8_t>& image) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(input, bytes)) return false;
  auto machine = std::make_unique<Machine>();
  Machine& m = *machine;
  // Lines left out are named on stderr.
  CliHost host(language, m);
  m.host = &host;
  // The recording's name block is made from the listing's file name.
  PlaceMedium(input, m.programDirectory, m.tape);
  if (!ConvertListing(m, std::string(bytes.begin(), bytes.end()))) {
    std::fprintf(stderr, "korvane-cli: %s\n",
                 FillWarningText(MessageText(kMessageListingTooLarge, language), {}, input).c_str());
    return false;
  }
  const size_t length = static_cast<size_t>(std::clamp(m.tape.length, 0, static_cast<int>(m.tape.image.size())));
  image.assign(m.tape.image.begin(), m.tape.image.begin() + static_cast<std::ptrdiff_t>(length));
  return true;
}

// A tape file by its kind: a WAV recording decoded (a file that holds none
// is named with the reason), a listing converted, anything else a byte image.
bool ReadTape(const std::string& file, TapeFileKind kind, int language, TapeReading& tape) {
  if (kind == TapeFileKind::kRecording) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(file, bytes, kLargestRecordingFile)) return false;
    tape = ReadRecording(bytes);
    if (tape.problem) {
      std::fprintf(stderr, "korvane-cli: %s\n", FillWarningText(MessageText(tape.problem, language), {}, file).c_str());
      return false;
    }
    return true;
  }
  const bool read = kind == TapeFileKind::kListing ? ReadListing(file, language, tape.image)
                                                   : ReadWholeFile(file, tape.image, kLargestTapeFile);
  if (!read) return false;
  tape.blocks = FindTapeBlocks(tape.image.data(), static_cast<int>(tape.image.size()));
  return true;
}

void PrintFileList(const TapeReading& tape, int language) {
  TapeDeck deck;
  deck.image = tape.image;
  deck.length = deck.capacity = static_cast<int>(tape.image.size());
  std::printf("%s\n", MessageText(kMessageTapeFileColumns, language));
  for (const std::string& line : TapeFileList(deck)) std::printf("%s\n", line.c_str());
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
    std::printf("%zu\t%04d\t%s\t%02x\t%d\t%s\n", i + 1, block.offset / kTapeCounterUnit, seconds, block.type,
                block.length, checksum);
  }
}

std::string NoBlockText(const std::string& file, TapeFileKind kind, int language) {
  const int row = kind == TapeFileKind::kRecording ? kMessageRecordingSilent : kMessageNoTapeBlock;
  return FillWarningText(MessageText(row, language), std::nullopt, file);
}

}  // namespace

int ConvertListingFile(const std::string& input, const std::string& output, int language) {
  std::vector<uint8_t> image;
  if (!ReadListing(input, language, image)) return 1;
  return WriteWholeFile(output, image.data(), image.size()) ? 0 : 1;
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
  std::vector<uint8_t> bytes = tape.image;
  if (TapeFileKindOf(output) == TapeFileKind::kRecording) {
    // Refused before a sample is made: the tape unit would refuse the file.
    if (kWavHeaderSize + CassetteSignalBound(tape.image.data(), tape.image.size()) > kLargestRecordingFile) {
      std::fprintf(stderr, "korvane-cli: %s\n",
                   FillWarningText(MessageText(kMessageRecordingTooLargeToWrite, language), {}, output).c_str());
      return 1;
    }
    bytes = WavFile(EncodeCassetteSignal(tape.image.data(), tape.image.size()), kCassetteSampleRate);
  }
  return WriteWholeFile(output, bytes.data(), bytes.size()) ? 0 : 1;
}

}  // namespace korvane::cli

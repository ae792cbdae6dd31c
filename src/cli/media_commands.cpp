// `korvane-cli listing` and `korvane-cli tape-files`: the cassette tools,
// without running a machine.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "cli/cli_host.h"
#include "cli/commands.h"
#include "core/machine.h"
#include "core/messages.h"
#include "core/warning_text.h"
#include "files/listing.h"

namespace korvane::cli {

int ConvertListingFile(const std::string& input, const std::string& output, int language) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(input, bytes)) return 1;
  auto machine = std::make_unique<Machine>();
  Machine& m = *machine;
  // Lines left out are named on stderr.
  CliHost host(language, m);
  m.host = &host;
  // The recording's name block is made from the listing's file name.
  PlaceMedium(input, m.programDirectory, m.tape);
  ConvertListing(m, std::string(bytes.begin(), bytes.end()));
  const size_t length = static_cast<size_t>(std::clamp(m.tape.length, 0, static_cast<int>(m.tape.image.size())));
  return WriteWholeFile(output, m.tape.image.data(), length) ? 0 : 1;
}

namespace {

// A leader byte followed by the sync byte: where any block starts.
bool HoldsATapeBlock(const TapeDeck& tape) {
  for (int i = 0; i + 1 < tape.length; ++i)
    if (tape.image[i] == kTapeLeaderByte && tape.image[i + 1] == kTapeSyncByte) return true;
  return false;
}

}  // namespace

int ListTapeFiles(const std::string& file, int language) {
  TapeDeck tape;
  if (!ReadWholeFile(file, tape.image, kLargestTapeFile)) return 1;
  tape.length = static_cast<int>(tape.image.size());
  tape.capacity = tape.length;
  tape.loaded = true;
  if (!HoldsATapeBlock(tape)) {
    std::printf("%s\n", FillWarningText(MessageText(kMessageNoTapeBlock, language), std::nullopt, file).c_str());
    return 0;
  }
  std::printf("%s\n", MessageText(kMessageTapeFileColumns, language));
  for (const std::string& line : TapeFileList(tape)) std::printf("%s\n", line.c_str());
  return 0;
}

}  // namespace korvane::cli

// `korvane-cli listing` and `korvane-cli tape-files`: the cassette tools,
// without running a machine.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "cli/cli_host.h"
#include "cli/commands.h"
#include "core/machine.h"
#include "files/listing.h"

namespace korvane::cli {

int ConvertListingFile(const std::string& input, const std::string& output) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(input, bytes)) return 1;
  auto machine = std::make_unique<Machine>();
  Machine& m = *machine;
  // Lines left out are named on stderr, in the runner's default language.
  CliHost host(RunOptions{}.language, m);
  m.host = &host;
  // The recording's name block is made from the listing's file name.
  PlaceMedium(input, m.programDirectory, m.tape.directory, m.tape.fileName);
  ConvertListing(m, std::string(bytes.begin(), bytes.end()));
  const size_t length = static_cast<size_t>(std::clamp(m.tape.length, 0, static_cast<int>(m.tape.image.size())));
  return WriteWholeFile(output, m.tape.image.data(), length) ? 0 : 1;
}

int ListTapeFiles(const std::string& file) {
  TapeDeck tape;
  if (!ReadWholeFile(file, tape.image)) return 1;
  tape.length = static_cast<int>(std::min<size_t>(tape.image.size(), INT32_MAX));
  tape.capacity = tape.length;
  tape.loaded = true;
  for (const std::string& line : TapeFileList(tape)) std::printf("%s\n", line.c_str());
  return 0;
}

}  // namespace korvane::cli

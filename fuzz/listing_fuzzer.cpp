// A BASIC listing from anywhere, converted into a tape whose files are then
// listed, and its first 255 bytes tokenised as one line.
#include <algorithm>
#include <string>

#include "files/listing.h"
#include "files/tape_blocks.h"
#include "fuzz_support.h"

using namespace korvane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ListingTape tape = ConvertListing(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt");
  TapeFileList(tape.image.data(), static_cast<int>(tape.image.size()));
  uint8_t line[1024];
  const size_t length = std::min<size_t>(size, 255);
  TokenizeLine(reinterpret_cast<const char*>(data), length, line);
  return 0;
}

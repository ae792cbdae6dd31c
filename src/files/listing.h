// BASIC listings in text files turned into cassette recordings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace korvane {

struct Machine;

constexpr int kKeywordCount = 73;
extern const char* const kKeywordTable[kKeywordCount];  // token 0x80 + index

// What the last conversion could not put on the tape. The warning posted for
// each skipped line names only its message row; a front end reads the line
// numbers (as written in the listing) here.
struct ListingReport {
  std::vector<int> skippedLines;
  bool tapeFull = false;  // the tape reached the largest one Korvane loads
};

// Tokenises one line's text (after its number) into `destination` + 4 and
// returns the count of token bytes. `destination` must hold 4 + length bytes.
int TokenizeLine(const char* source, size_t length, uint8_t* destination);

// Rebuilds the TapeDeck image from `text` and changes the tape's file name
// extension to .k7, a name of NameOrigin::kListing: written back only if no
// file holds it yet. A line whose record would not fit a block's one-byte
// length is left out, with a warning and an entry in m.listingReport.
// False when the tape would be larger than any tape Korvane loads; what was
// converted up to there is in the tape, for the caller to drop.
bool ConvertListing(Machine& m, const std::string& text);

}  // namespace korvane

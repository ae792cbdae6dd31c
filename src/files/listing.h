// BASIC listings in text files turned into cassette recordings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "keyword_table.h"  // kKeywordTable, generated from the firmware's list

namespace korvane {

// What a conversion could not put on the tape. The tape unit warns of each
// skipped line by its message row only; a front end reads the line numbers
// (as written in the listing) here.
struct ListingReport {
  std::vector<int> skippedLines;
  bool tapeFull = false;  // the tape reached the largest one Korvane loads
};

// Tokenises one line's text (after its number) into `destination` + 4 and
// returns the count of token bytes. `destination` must hold 4 + length bytes.
int TokenizeLine(const char* source, size_t length, uint8_t* destination);

// A listing converted: the tape's bytes and the .k7 name it goes under.
struct ListingTape {
  std::vector<uint8_t> image;
  std::string fileName;
  ListingReport report;
};

// The tape of the listing `text` read from the file `fileName` (no folder):
// its name block named after the file, whose extension turns into .k7. A
// line whose record would not fit a block's one-byte length is left out,
// with an entry in the report. With report.tapeFull the tape would be
// larger than any tape Korvane loads; what was converted up to there is in
// the image, for the caller to drop.
ListingTape ConvertListing(const std::string& text, const std::string& fileName);

}  // namespace korvane

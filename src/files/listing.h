// BASIC listings in text files turned into cassette recordings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace korvane {

struct Machine;

constexpr int kKeywordCount = 73;
extern const char* const kKeywordTable[kKeywordCount];  // token 0x80 + index

// Tokenises one line's text (after its number) into `destination` + 4 and
// returns the count of token bytes. `destination` must hold 4 + length bytes.
int TokenizeLine(const char* source, size_t length, uint8_t* destination);

// Rebuilds the TapeDeck image from `text` and changes the tape's file name
// extension to .k7.
void ConvertListing(Machine& m, const std::string& text);

}  // namespace korvane

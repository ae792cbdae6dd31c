// Cassette blocks built by hand, as the machines' ROMs write them.
#pragma once

#include <cstdint>
#include <vector>

namespace korvane::test {

// The sync byte, type, length, data, checksum and one trailer 0x55 (the
// leader before it is the caller's).
inline void PutBlock(std::vector<uint8_t>& tape, uint8_t type, const std::vector<uint8_t>& data) {
  tape.push_back(0x3C);
  tape.push_back(type);
  tape.push_back(static_cast<uint8_t>(data.size()));
  uint8_t sum = static_cast<uint8_t>(type + data.size());
  for (uint8_t byte : data) sum = static_cast<uint8_t>(sum + byte);
  tape.insert(tape.end(), data.begin(), data.end());
  tape.push_back(sum);
  tape.push_back(0x55);
}

// A block after a leader of 15 bytes, as the monitor and the listing
// converter write every one.
inline void PutLeaderAndBlock(std::vector<uint8_t>& tape, uint8_t type, const std::vector<uint8_t>& data) {
  tape.insert(tape.end(), 15, 0x55);
  PutBlock(tape, type, data);
}

}  // namespace korvane::test

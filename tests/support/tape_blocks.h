// Cassette blocks built by hand, as the machines' ROMs write them.
#pragma once

#include <cstdint>
#include <initializer_list>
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

// A block of its own after `leader` leader bytes; `checksumDelta` spoils
// the sum.
inline std::vector<uint8_t> BlockWithLeader(uint8_t type, const std::vector<uint8_t>& data, int leader = 16,
                                            int checksumDelta = 0) {
  std::vector<uint8_t> bytes(static_cast<size_t>(leader), 0x55);
  PutBlock(bytes, type, data);
  bytes[bytes.size() - 2] = static_cast<uint8_t>(bytes[bytes.size() - 2] + checksumDelta);
  return bytes;
}

inline std::vector<uint8_t> Joined(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> bytes;
  for (const std::vector<uint8_t>& part : parts) bytes.insert(bytes.end(), part.begin(), part.end());
  return bytes;
}

}  // namespace korvane::test

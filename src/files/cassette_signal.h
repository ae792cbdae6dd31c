// The cassette as sound: the tape's byte image played as the machines'
// recorders hear it (one cycle of 1,200 Hz for a 0 bit, one of 2,400 Hz for
// a 1 bit, least significant bit first), and recordings of real cassettes
// turned back into a byte image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "files/wav_file.h"

namespace korvane {

constexpr int kCassetteSampleRate = 22050;

// One block as the decoder found it.
struct DecodedBlock {
  int offset = 0;         // of its sync byte 0x3C in the decoded image
  double seconds = 0.0;   // where that sync byte starts in the recording
  uint8_t type = 0;       // 0x00 name, 0x01 data, 0xFF end of file
  int length = 0;         // the block's length byte
  // False when the checksum disagrees or the recording ends inside the block.
  bool checksumGood = false;
};

struct DecodedTape {
  std::vector<uint8_t> image;  // the bytes a .k7 of this cassette would hold
  std::vector<DecodedBlock> blocks;
};

// Decodes a recording, in either polarity, at its own speed. A recording
// with no cassette signal in it gives an empty image and no block.
DecodedTape DecodeCassetteSignal(const WavSound& sound);

// The image as 8-bit unsigned mono samples at kCassetteSampleRate: every
// byte, leaders included, with a short silence before each long leader and
// at the end. Decoding the result gives the same bytes back.
std::vector<uint8_t> EncodeCassetteSignal(const uint8_t* image, size_t length);

// No fewer samples than EncodeCassetteSignal makes of the image, found
// without making them (a large tape's recording takes gigabytes).
size_t CassetteSignalBound(const uint8_t* image, size_t length);

}  // namespace korvane

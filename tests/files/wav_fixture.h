// WAV files of any layout built by the tests: RIFF chunks put together by
// hand, and PCM recordings of samples given in the signed 24-bit range that
// WavSample returns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvane::test {

struct WavChunk {
  std::string id;  // four characters
  std::vector<uint8_t> body;
};

inline void PutLittle(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The chunks after "RIFF" size "WAVE", each padded to an even size.
inline std::vector<uint8_t> Riff(const std::vector<WavChunk>& chunks) {
  std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
  for (const WavChunk& chunk : chunks) {
    body.insert(body.end(), chunk.id.begin(), chunk.id.end());
    PutLittle(body, static_cast<uint32_t>(chunk.body.size()), 4);
    body.insert(body.end(), chunk.body.begin(), chunk.body.end());
    if (chunk.body.size() & 1) body.push_back(0);
  }
  std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
  PutLittle(file, static_cast<uint32_t>(body.size()), 4);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

inline WavChunk FormatChunk(int format, int channels, int rate, int bits) {
  WavChunk chunk{"fmt ", {}};
  const int blockAlign = channels * bits / 8;
  PutLittle(chunk.body, static_cast<uint32_t>(format), 2);
  PutLittle(chunk.body, static_cast<uint32_t>(channels), 2);
  PutLittle(chunk.body, static_cast<uint32_t>(rate), 4);
  PutLittle(chunk.body, static_cast<uint32_t>(rate * blockAlign), 4);
  PutLittle(chunk.body, static_cast<uint32_t>(blockAlign), 2);
  PutLittle(chunk.body, static_cast<uint32_t>(bits), 2);
  return chunk;
}

// Interleaved samples, signed 24-bit range, stored in `bits` bits.
inline WavChunk DataChunk(const std::vector<int32_t>& samples, int bits) {
  WavChunk chunk{"data", {}};
  for (int32_t sample : samples) {
    if (bits == 8) {
      chunk.body.push_back(static_cast<uint8_t>((sample >> 16) + 128));
    } else {
      PutLittle(chunk.body, static_cast<uint32_t>(sample) >> (24 - bits), bits / 8);
    }
  }
  return chunk;
}

inline std::vector<uint8_t> PcmWav(const std::vector<int32_t>& samples, int channels, int bits, int rate) {
  return Riff({FormatChunk(1, channels, rate, bits), DataChunk(samples, bits)});
}

}  // namespace korvane::test

// The machine's sound as a WAV file: the samples the audio output would
// play (22,050 a second, 8-bit unsigned, mono) behind the 44-byte header
// every player reads.
#pragma once

#include <cstdint>
#include <vector>

namespace korvane {

constexpr int kWavHeaderSize = 44;

// The whole file: the RIFF header, the "fmt " chunk of plain PCM and the
// "data" chunk holding `samples` as they are.
std::vector<uint8_t> WavFile(const std::vector<uint8_t>& samples);

}  // namespace korvane

// WAV files: the 44-byte RIFF header every player reads, written around the
// machine's sound, and the PCM recordings people keep of their cassettes,
// read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace korvane {

constexpr int kWavHeaderSize = 44;

// The whole file: the RIFF header, the "fmt " chunk of plain PCM (8-bit
// unsigned, mono, `sampleRate` samples a second) and the "data" chunk
// holding `samples` as they are.
std::vector<uint8_t> WavFile(const std::vector<uint8_t>& samples, int sampleRate = 22050);

// A PCM recording inside a WAV file's bytes.
struct WavSound {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;              // 8 (unsigned), 16 or 24 (signed, little-endian)
  const uint8_t* frames = nullptr;    // interleaved, pointing into the file's bytes
  size_t frameCount = 0;              // whole frames only
};

// Why a file gives no recording.
enum class WavProblem {
  kNone,
  kNotWav,       // no RIFF/WAVE header, a "fmt " chunk cut short or missing
  kNoData,       // no "data" chunk
  kNotPcm,       // compressed or floating-point samples
  kUnsupported,  // PCM, but not 8/16/24 bits, 1 or 2 channels, 8,000..96,000 Hz
};

struct WavReading {
  WavProblem problem = WavProblem::kNone;
  WavSound sound;  // valid only when problem is kNone
};

// Reads the chunks of `file` (which must outlive the result). A data chunk
// longer than the file, as a recording cut short leaves it, holds the
// frames that are there.
WavReading ReadWav(const std::vector<uint8_t>& file);

// Sample `frame` of `channel`, scaled to a signed 24-bit range whatever the
// sample size.
int32_t WavSample(const WavSound& sound, size_t frame, int channel);

}  // namespace korvane

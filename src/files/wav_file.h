// WAV files: the 44-byte RIFF header every player reads, written around the
// machine's sound, and the PCM recordings people keep of their cassettes,
// read back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/host_file.h"

namespace korvane {

constexpr int kWavHeaderSize = 44;

// The whole file: the RIFF header, the "fmt " chunk of plain PCM
// (`sampleRate` frames a second of `channels` samples, each of
// `bitsPerSample` bits: 8 unsigned, as the machine's sound, or more, signed
// little-endian) and the "data" chunk holding `samples` as they are.
std::vector<uint8_t> WavFile(const std::vector<uint8_t>& samples, int sampleRate = 22050, int channels = 1,
                             int bitsPerSample = 8);

// The most sample bytes a WAV file holds: the RIFF chunk's 32-bit size
// counts them with the rest of the header.
constexpr uint64_t kLargestWavData = uint64_t{0xFFFFFFFF} - (kWavHeaderSize - 8);

// The header alone, for a file of `dataSize` bytes of samples.
std::array<uint8_t, kWavHeaderSize> WavHeader(uint32_t dataSize, int sampleRate = 22050, int channels = 1,
                                               int bitsPerSample = 8);

// The machine's sound (8-bit unsigned mono) streamed into a WAV file as it
// is made, never held whole in memory; the file takes its name only on
// Finish (see HostFileWriter). It takes no more than `limit` samples.
class WavStreamWriter {
 public:
  explicit WavStreamWriter(const std::string& path, int sampleRate = 22050, uint64_t limit = kLargestWavData);
  // False when the file cannot be made there.
  bool ok() const { return file_.ok(); }
  // False once the file holds `limit` samples: the sample is not kept.
  bool Add(uint8_t sample);
  bool full() const { return count_ >= limit_; }
  WriteOutcome Finish();

 private:
  bool Drain();
  HostFileWriter file_;
  int sampleRate_;
  uint64_t limit_;
  uint64_t count_ = 0;
  std::vector<uint8_t> buffer_;
};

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
// sample size; 0 outside the recording.
int32_t WavSample(const WavSound& sound, size_t frame, int channel);

// The sample stored at `at` in `bytes` bytes (1 unsigned, 2 or 3 signed
// little-endian), on WavSample's scale: for loops that walk the frames
// themselves.
inline int32_t WavSampleAt(const uint8_t* at, int bytes) {
  switch (bytes) {
    case 1: return (at[0] - 128) * 65536;
    case 2: return static_cast<int16_t>(at[0] | at[1] << 8) * 256;
    case 3: return static_cast<int32_t>(static_cast<uint32_t>(at[0]) << 8 | static_cast<uint32_t>(at[1]) << 16 |
                                        static_cast<uint32_t>(at[2]) << 24) >> 8;
    default: return 0;
  }
}

}  // namespace korvane

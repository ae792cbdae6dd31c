#include "files/wav_file.h"

#include <cstring>


namespace korvane {
namespace {

constexpr uint16_t kPcmFormat = 1;
constexpr uint16_t kChannels = 1;
constexpr uint16_t kBitsPerSample = 8;
constexpr uint32_t kFormatChunkSize = 16;

void PutText(std::vector<uint8_t>& out, const char* fourCharacters) {
  out.insert(out.end(), fourCharacters, fourCharacters + 4);
}

void PutLittleEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> WavFile(const std::vector<uint8_t>& samples, int sampleRate) {
  const auto dataSize = static_cast<uint32_t>(samples.size());
  std::vector<uint8_t> file;
  file.reserve(kWavHeaderSize + samples.size());
  PutText(file, "RIFF");
  PutLittleEndian(file, kWavHeaderSize - 8 + dataSize, 4);  // the rest of the file
  PutText(file, "WAVE");
  PutText(file, "fmt ");
  PutLittleEndian(file, kFormatChunkSize, 4);
  PutLittleEndian(file, kPcmFormat, 2);
  PutLittleEndian(file, kChannels, 2);
  PutLittleEndian(file, static_cast<uint32_t>(sampleRate), 4);
  PutLittleEndian(file, static_cast<uint32_t>(sampleRate) * kChannels * kBitsPerSample / 8, 4);  // bytes a second
  PutLittleEndian(file, kChannels * kBitsPerSample / 8, 2);                     // bytes a sample
  PutLittleEndian(file, kBitsPerSample, 2);
  PutText(file, "data");
  PutLittleEndian(file, dataSize, 4);
  file.insert(file.end(), samples.begin(), samples.end());
  return file;
}

// Placeholders until the reader lands.
WavReading ReadWav(const std::vector<uint8_t>&) { return {WavProblem::kNotWav, {}}; }
int32_t WavSample(const WavSound&, size_t, int) { return 0; }

}  // namespace korvane

// Recordings from anywhere. The first byte chooses what the rest is:
//   even: a WAV file, read and decoded;
//   odd:  a tape image, encoded, played back in a layout the next bytes
//         choose (rate, sample size, channels, level, polarity) and
//         decoded. Played as written, an image made only of blocks, each
//         behind a leader, must come back byte for byte.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "files/cassette_signal.h"
#include "files/wav_file.h"
#include "fuzz_support.h"

using namespace korvane;

namespace {

constexpr int kRates[] = {8000, 11025, 22050, 44100, 48000, 96000};
constexpr double kLevels[] = {1.0, 0.1, -1.0, -0.02};

// Leader bytes, then a block (sync, type, length, data, checksum, trailer),
// then at least one leader byte before each further block: the layout the
// machines write and the decoder must keep.
bool OnlyBlocks(const std::vector<uint8_t>& image) {
  size_t at = 0;
  while (at < image.size()) {
    const size_t leader = at;
    while (at < image.size() && image[at] == 0x55) ++at;
    if (at == leader || at + 2 >= image.size() || image[at] != 0x3C) return false;
    at += 5 + image[at + 2];
    if (at > image.size()) return false;
  }
  return !image.empty();
}

struct Layout {
  int rate;
  int bytes;
  int channels;
  double level;
};

Layout LayoutFrom(fuzz::InputReader& input) {
  Layout layout;
  layout.rate = kRates[input.Byte() % 6];
  layout.bytes = 1 + input.Byte() % 3;
  layout.channels = 1 + input.Byte() % 2;
  layout.level = kLevels[input.Byte() % 4];
  return layout;
}

// The encoder's samples resampled by linear interpolation, the second
// channel at a third of the first.
std::vector<uint8_t> Played(const std::vector<uint8_t>& samples, const Layout& layout) {
  const auto [rate, bytes, channels, level] = layout;
  const double step = static_cast<double>(kCassetteSampleRate) / rate;
  std::vector<uint8_t> data;
  data.reserve(static_cast<size_t>(samples.size() / step + 2) * channels * bytes);
  for (double at = 0; at + 1 < static_cast<double>(samples.size()); at += step) {
    const auto i = static_cast<size_t>(at);
    const double value = ((samples[i] - 128.0) * (1 - (at - i)) + (samples[i + 1] - 128.0) * (at - i)) * level;
    const auto sample = static_cast<int32_t>(std::clamp(value * 65536.0, -8388608.0, 8388607.0));
    for (int channel = 0; channel < channels; ++channel) {
      const int32_t out = channel == 0 ? sample : sample / 3;
      for (int b = 0; b < bytes; ++b) {
        const int shift = 24 - 8 * bytes + 8 * b;
        data.push_back(static_cast<uint8_t>((static_cast<uint32_t>(out) >> shift) + (bytes == 1 ? 128 : 0)));
      }
    }
  }
  return WavFile(data, rate, channels, 8 * bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputReader input(data, size);
  if ((input.Byte() & 1) == 0) {
    const std::vector<uint8_t> file(input.Rest(), input.Rest() + input.RestSize());
    const WavReading reading = ReadWav(file);
    if (reading.problem == WavProblem::kNone) DecodeCassetteSignal(reading.sound);
    return 0;
  }
  const bool asWritten = (input.Byte() & 1) == 0;
  const Layout layout = LayoutFrom(input);
  // A name block, a short data block and the end of the file fit: each byte
  // more is only more of the same sound to make and decode.
  const std::vector<uint8_t> image(input.Rest(), input.Rest() + std::min<size_t>(input.RestSize(), 96));
  const std::vector<uint8_t> samples = EncodeCassetteSignal(image.data(), image.size());
  const std::vector<uint8_t> file = asWritten ? WavFile(samples, kCassetteSampleRate) : Played(samples, layout);
  const WavReading reading = ReadWav(file);
  if (reading.problem != WavProblem::kNone) abort();
  const DecodedTape decoded = DecodeCassetteSignal(reading.sound);
  if (asWritten && OnlyBlocks(image) && decoded.image != image) abort();
  return 0;
}

// What reading a cassette recording costs: ten minutes of signal at
// 44.1 kHz, 16 bits, as people keep their tapes, has to decode in well under
// a second. The tape is a saved BASIC program's shape (a name block, then
// 255-byte data blocks one after the other) carrying a converted listing's
// bytes over and over; it is encoded, resampled from 22,050 Hz by linear
// interpolation and decoded whole in each iteration.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/cassette_signal.h"
#include "files/listing.h"
#include "files/wav_file.h"

namespace korvane {
namespace {

constexpr double kRecordingSeconds = 600.0;
constexpr int kRecordingRate = 44100;

void PutBlock(std::vector<uint8_t>& tape, uint8_t type, const uint8_t* data, size_t length) {
  tape.push_back(0x3C);
  tape.push_back(type);
  tape.push_back(static_cast<uint8_t>(length));
  uint8_t sum = static_cast<uint8_t>(type + length);
  for (size_t i = 0; i < length; ++i) sum = static_cast<uint8_t>(sum + data[i]);
  tape.insert(tape.end(), data, data + length);
  tape.push_back(sum);
  tape.push_back(0x55);
}

std::vector<uint8_t> ListingBytes() {
  std::string text;
  for (int line = 10; line <= 2000; line += 10)
    text += std::to_string(line) + " PRINT \"LINE " + std::to_string(line) + "\":FOR I=1 TO 10:NEXT I\r\n";
  return ConvertListing(text, "bench.txt").image;
}

// A tape whose recording lasts about kRecordingSeconds: some 185 bytes a
// second for this mixture of bytes.
std::vector<uint8_t> TenMinuteTape() {
  const std::vector<uint8_t> payload = ListingBytes();
  const uint8_t name[15] = {'B', 'E', 'N', 'C', 'H', ' ', ' ', ' ', 0, 0, 0, 0, 0, 0, 0};
  std::vector<uint8_t> tape(128, 0x55);
  PutBlock(tape, 0x00, name, sizeof name);
  tape.insert(tape.end(), 128, 0x55);
  const size_t bytes = static_cast<size_t>(kRecordingSeconds * 185);
  for (size_t at = 0; tape.size() < bytes; at = (at + 255) % (payload.size() - 255)) {
    PutBlock(tape, 0x01, payload.data() + at, 255);
    tape.push_back(0x55);
  }
  PutBlock(tape, 0xFF, nullptr, 0);
  return tape;
}

// The encoder's 8-bit samples at 44.1 kHz, 16-bit, in `channels` channels
// (the second one holds the signal at a third of its level).
std::vector<uint8_t> Recording(const std::vector<uint8_t>& tape, int channels) {
  const std::vector<uint8_t> encoded = EncodeCassetteSignal(tape.data(), tape.size());
  const double step = static_cast<double>(kCassetteSampleRate) / kRecordingRate;
  const size_t frames = static_cast<size_t>((encoded.size() - 1) / step);
  std::vector<uint8_t> data;
  data.reserve(frames * 2 * static_cast<size_t>(channels));
  for (size_t frame = 0; frame < frames; ++frame) {
    const double at = static_cast<double>(frame) * step;
    const size_t i = static_cast<size_t>(at);
    const double part = at - static_cast<double>(i);
    const double value = (encoded[i] - 128.0) * (1 - part) + (encoded[i + 1] - 128.0) * part;
    for (int channel = 0; channel < channels; ++channel) {
      const auto sample = static_cast<int16_t>(value * (channel == 0 ? 250.0 : 80.0));
      data.push_back(static_cast<uint8_t>(sample));
      data.push_back(static_cast<uint8_t>(static_cast<uint16_t>(sample) >> 8));
    }
  }
  return WavFile(data, kRecordingRate, channels, 16);
}

void BM_DecodeTenMinutes(benchmark::State& state) {
  const std::vector<uint8_t> tape = TenMinuteTape();
  const std::vector<uint8_t> wav = Recording(tape, static_cast<int>(state.range(0)));
  const WavReading reading = ReadWav(wav);
  if (reading.problem != WavProblem::kNone) {
    state.SkipWithError("the recording does not read");
    return;
  }
  bool same = true;
  for (auto _ : state) {
    const DecodedTape decoded = DecodeCassetteSignal(reading.sound);
    same = same && decoded.image == tape;
    benchmark::DoNotOptimize(decoded.image.data());
  }
  if (!same) state.SkipWithError("the decoded image differs from the tape");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(wav.size()));
  const double seconds = static_cast<double>(reading.sound.frameCount) / kRecordingRate;
  state.counters["recording_s"] = seconds;
  // Seconds of recording decoded in a second.
  state.counters["x_real_time"] =
      benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeTenMinutes)->ArgName("channels")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace korvane

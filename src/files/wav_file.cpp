/*
 * Writes PCM sound out as WAV files and finds the PCM samples inside WAV files read back. Writing
 * goes two ways: WavFile puts a header and all the samples in one vector, while WavStreamWriter
 * reserves the header's place, passes samples on in chunks and fills in the header once the count
 * is known. Both take their header from WavHeader. Reading starts at ReadWav, which walks the
 * chunks and has ReadFormat check the format; WavSample then picks single samples out of the
 * caller's bytes, which are not copied.
 */
#include "files/wav_file.h"

#include <algorithm>
#include <cstring>

namespace korvane {
namespace {

constexpr uint16_t kPcmFormat = 1;
constexpr uint32_t kFormatChunkSize = 16;

// The header is written into a file already at its full size: GCC's
// link-time optimiser takes small inserts into a reserved vector for
// overflows.
class HeaderWriter {
 public:
  // Keeps a reference and never grows the vector, so it must already have its full size and
  // outlive the writer.
  explicit HeaderWriter(std::vector<uint8_t>& file) : file_(file) {}
  void Text(const char* fourCharacters) {
    std::memcpy(file_.data() + at_, fourCharacters, 4);
    at_ += 4;
  }
  // Lowest byte first: 1036 (0x040C) in 4 bytes becomes 0C 04 00 00.
  void LittleEndian(uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file_[at_++] = static_cast<uint8_t>(value >> (8 * i));
  }

 private:
  std::vector<uint8_t>& file_;
  size_t at_ = 0;
};

}  // namespace

// The fields carry no offsets of their own: the order of the calls is the layout, and their widths
// add up to exactly 44 bytes.
std::array<uint8_t, kWavHeaderSize> WavHeader(uint32_t dataSize, int sampleRate, int channels, int bitsPerSample) {
  const auto rate = static_cast<uint32_t>(sampleRate);
  // 16-bit stereo gives 2 * 16 / 8 = 4 bytes a frame.
  const auto frameBytes = static_cast<uint32_t>(channels * bitsPerSample / 8);
  std::vector<uint8_t> bytes(kWavHeaderSize);
  HeaderWriter header(bytes);
  header.Text("RIFF");
  // RIFF's size leaves out its own tag and size field, hence the 8: 1,000 sample bytes give 1,036.
  header.LittleEndian(kWavHeaderSize - 8 + dataSize, 4);  // the rest of the file
  header.Text("WAVE");
  header.Text("fmt ");
  header.LittleEndian(kFormatChunkSize, 4);
  header.LittleEndian(kPcmFormat, 2);
  header.LittleEndian(static_cast<uint32_t>(channels), 2);
  header.LittleEndian(rate, 4);
  header.LittleEndian(rate * frameBytes, 4);  // bytes a second
  header.LittleEndian(frameBytes, 2);         // bytes a frame
  header.LittleEndian(static_cast<uint32_t>(bitsPerSample), 2);
  header.Text("data");
  header.LittleEndian(dataSize, 4);
  std::array<uint8_t, kWavHeaderSize> result{};
  std::copy(bytes.begin(), bytes.end(), result.begin());
  return result;
}

std::vector<uint8_t> WavFile(const std::vector<uint8_t>& samples, int sampleRate, int channels, int bitsPerSample) {
  std::vector<uint8_t> file(kWavHeaderSize + samples.size());
  const std::array<uint8_t, kWavHeaderSize> header =
      WavHeader(static_cast<uint32_t>(samples.size()), sampleRate, channels, bitsPerSample);
  std::copy(header.begin(), header.end(), file.begin());
  std::copy(samples.begin(), samples.end(), file.begin() + kWavHeaderSize);
  return file;
}

namespace {

constexpr size_t kStreamChunk = size_t{1} << 16;

}  // namespace

// Capping the limit at kLargestWavData keeps the sample count, and the RIFF size made from it,
// within 32 bits.
WavStreamWriter::WavStreamWriter(const std::string& path, int sampleRate, uint64_t limit)
    : file_(path), sampleRate_(sampleRate), limit_(std::min(limit, kLargestWavData)) {
  // The header's sizes are written last; until then it holds zeros.
  const std::array<uint8_t, kWavHeaderSize> placeholder{};
  // These zeros hold the first 44 bytes, so that samples land behind them and Finish can overwrite
  // them in place.
  file_.Write(placeholder.data(), placeholder.size());
  buffer_.reserve(kStreamChunk);
}

bool WavStreamWriter::Add(uint8_t sample) {
  if (full()) return false;
  buffer_.push_back(sample);
  // Counts samples still in the buffer too, so full() holds to the limit whatever has been
  // drained.
  ++count_;
  if (buffer_.size() == kStreamChunk) Drain();
  return true;
}

bool WavStreamWriter::Drain() {
  const bool written = file_.Write(buffer_.data(), buffer_.size());
  // Clearing keeps the reserved capacity, so the next chunk fills without a new allocation.
  buffer_.clear();
  return written;
}

// The order matters: the last partial chunk goes out first, then the header with the final count,
// and Commit comes last. One sample is one byte here, so count_ is also the data size.
WriteOutcome WavStreamWriter::Finish() {
  Drain();
  const std::array<uint8_t, kWavHeaderSize> header = WavHeader(static_cast<uint32_t>(count_), sampleRate_);
  file_.WriteAt(0, header.data(), header.size());
  return file_.Commit();
}

namespace {

constexpr uint16_t kExtensibleFormat = 0xFFFE;
constexpr int kLowestRate = 8000;
constexpr int kHighestRate = 96000;
// An extensible "fmt " chunk names its sample format by a GUID; PCM's is
// 00000001-0000-0010-8000-00AA00389B71, stored with its first three fields
// little-endian.
constexpr uint8_t kPcmSubFormat[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                       0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
constexpr size_t kExtensibleFormatSize = 40;

// Goes from the highest byte down: 44 AC gives 0xAC, then 0xAC44, which is 44,100. `count` is at
// most 4, the width of the result.
uint32_t Little(const uint8_t* bytes, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

bool IsChunk(const uint8_t* id, const char* name) { return std::memcmp(id, name, 4) == 0; }

// What the "fmt " chunk says, checked in the order a user would want to hear
// it: first whether the samples are PCM at all, then whether we read them.
WavProblem ReadFormat(const uint8_t* chunk, size_t size, WavSound& sound) {
  // The fields read below reach up to byte 15, so a shorter chunk is refused before any is
  // touched.
  if (size < kFormatChunkSize) return WavProblem::kNotWav;
  const uint32_t format = Little(chunk, 2);
  if (format == kExtensibleFormat) {
    // The GUID fills bytes 24 to 39, so the size test has to come before the comparison.
    if (size < kExtensibleFormatSize || std::memcmp(chunk + 24, kPcmSubFormat, 16) != 0) return WavProblem::kNotPcm;
  } else if (format != kPcmFormat) {
    return WavProblem::kNotPcm;
  }
  sound.channels = static_cast<int>(Little(chunk + 2, 2));
  const uint32_t rate = Little(chunk + 4, 4);
  sound.bitsPerSample = static_cast<int>(Little(chunk + 14, 2));
  const bool goodSize = sound.bitsPerSample == 8 || sound.bitsPerSample == 16 || sound.bitsPerSample == 24;
  const bool goodChannels = sound.channels == 1 || sound.channels == 2;
  if (!goodSize || !goodChannels || rate < kLowestRate || rate > kHighestRate) return WavProblem::kUnsupported;
  sound.sampleRate = static_cast<int>(rate);
  return WavProblem::kNone;
}

}  // namespace

// Takes the first "fmt " and the first "data" chunk, in either order, and stops once it has both.
WavReading ReadWav(const std::vector<uint8_t>& file) {
  constexpr size_t kRiffHeader = 12;
  constexpr size_t kChunkHeader = 8;
  WavReading reading;
  if (file.size() < kRiffHeader || !IsChunk(file.data(), "RIFF") || !IsChunk(file.data() + 8, "WAVE")) {
    reading.problem = WavProblem::kNotWav;
    return reading;
  }
  WavSound sound;
  bool haveFormat = false;
  const uint8_t* data = nullptr;
  size_t dataSize = 0;
  // Chunks follow one another, each padded to an even size; any we do not
  // know (LIST, fact, cue ...) is stepped over.
  size_t at = kRiffHeader;
  // `at` never passes the end of the file, so the subtraction cannot wrap round.
  while (file.size() - at >= kChunkHeader && (!haveFormat || !data)) {
    const uint8_t* header = file.data() + at;
    const size_t claimed = Little(header + 4, 4);
    const size_t start = at + kChunkHeader;
    // A chunk may claim more bytes than the file has; only those present are used.
    const size_t present = std::min(claimed, file.size() - start);
    if (IsChunk(header, "fmt ") && !haveFormat) {
      const WavProblem problem = ReadFormat(file.data() + start, present, sound);
      if (problem != WavProblem::kNone) {
        reading.problem = problem;
        return reading;
      }
      haveFormat = true;
    } else if (IsChunk(header, "data") && !data) {
      data = file.data() + start;
      dataSize = present;
    }
    // Nothing can follow a chunk that runs past the end. Its present part has already been taken
    // above.
    if (claimed > file.size() - start) break;
    // A 5-byte chunk whose data starts at 20 puts the next header at 20 + 5 + 1 = 26.
    at = start + claimed + (claimed & 1);
    if (at > file.size()) break;
  }
  if (!haveFormat) {
    reading.problem = WavProblem::kNotWav;
  } else if (!data) {
    reading.problem = WavProblem::kNoData;
  } else {
    sound.frames = data;
    // ReadFormat has accepted the channels and bits by now, so the divisor is not zero. A trailing
    // part frame is dropped: 10 bytes of 16-bit stereo make 2 frames.
    sound.frameCount = dataSize / static_cast<size_t>(sound.channels * sound.bitsPerSample / 8);
    reading.sound = sound;
  }
  return reading;
}

int32_t WavSample(const WavSound& sound, size_t frame, int channel) {
  if (frame >= sound.frameCount || channel < 0 || channel >= sound.channels) return 0;
  const int bytes = sound.bitsPerSample / 8;
  // Samples are interleaved: in stereo, frame 3 of channel 1 is sample 7, at byte 14 when each
  // takes 2 bytes.
  const size_t index = frame * static_cast<size_t>(sound.channels) + static_cast<size_t>(channel);
  return WavSampleAt(sound.frames + index * static_cast<size_t>(bytes), bytes);
}

}  // namespace korvane

#include "files/cassette_signal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "files/tape_blocks.h"

namespace korvane {
namespace {

constexpr double kOneHz = 2400.0;   // one cycle a 1 bit
constexpr double kZeroHz = 1200.0;  // one cycle a 0 bit

// ---------------------------------------------------------------------------
// Encoding

constexpr double kAmplitude = 100.0;  // around the 8-bit silence level 128
constexpr int kSilenceLevel = 128;
constexpr int kLeaderRun = 16;  // this many 0x55 in a row are a leader
constexpr double kLeaderPauseSeconds = 0.5;
constexpr double kEndPauseSeconds = 0.25;

// A square wave sampled through a box filter: each sample is the mean of the
// level over its interval, so an edge between two samples moves the sample
// on it by the share of the interval on each side. The edges keep their
// sub-sample timing and the average cycle is exact, though a cycle of
// 1,200 Hz is 18.375 samples long.
class BoxSquareWave {
 public:
  // Holds `level` (+1 high, -1 low, 0 silence) for `samples` samples.
  void Hold(double level, double samples) {
    while (inSample_ + samples >= 1.0) {
      const double part = 1.0 - inSample_;
      sum_ += level * part;
      samples -= part;
      Emit();
    }
    sum_ += level * samples;
    inSample_ += samples;
  }
  std::vector<uint8_t> Finish() {
    if (inSample_ > 0.0) Emit();
    return std::move(out_);
  }

 private:
  void Emit() {
    out_.push_back(static_cast<uint8_t>(std::lround(kSilenceLevel + kAmplitude * sum_)));
    sum_ = 0.0;
    inSample_ = 0.0;
  }
  std::vector<uint8_t> out_;
  double sum_ = 0.0;       // level × time over the sample being built
  double inSample_ = 0.0;  // time already spent in it, 0..1
};

void EncodeByte(BoxSquareWave& wave, uint8_t byte) {
  for (int bit = 0; bit < 8; ++bit) {
    const double half = kCassetteSampleRate / ((byte >> bit & 1) ? kOneHz : kZeroHz) / 2.0;
    wave.Hold(+1.0, half);  // high half first, as the machines write it
    wave.Hold(-1.0, half);
  }
}

// Where the recorder pauses: before each leader, found by walking the
// blocks so that 0x55 bytes inside a block's data are never taken for one.
// A leader at the start of the tape may be of any length; after a block (its
// trailer, a 0x55, comes before the pause) a leader is kLeaderRun bytes of
// 0x55 counting that trailer. The short run of 0x55 between two data blocks
// written one straight after the other gets no pause.
std::vector<size_t> PausePoints(const uint8_t* image, size_t length) {
  std::vector<size_t> points;
  size_t at = 0;
  while (at < length) {
    size_t end = at;
    while (end < length && image[end] == kTapeLeaderByte) ++end;
    if (end - at >= (at == 0 ? 1 : kLeaderRun - 1)) points.push_back(at);
    if (end + 2 < length && end > at && image[end] == kTapeSyncByte) {
      at = end + 5 + image[end + 2];  // sync, type, length, data, checksum, trailer
    } else {
      at = end + 1;
    }
  }
  return points;
}

}  // namespace

std::vector<uint8_t> EncodeCassetteSignal(const uint8_t* image, size_t length) {
  BoxSquareWave wave;
  const std::vector<size_t> pauses = PausePoints(image, length);
  auto nextPause = pauses.begin();
  for (size_t at = 0; at < length; ++at) {
    if (nextPause != pauses.end() && *nextPause == at) {
      wave.Hold(0.0, kLeaderPauseSeconds * kCassetteSampleRate);
      ++nextPause;
    }
    EncodeByte(wave, image[at]);
  }
  wave.Hold(0.0, kEndPauseSeconds * kCassetteSampleRate);
  return wave.Finish();
}

size_t CassetteSignalBound(const uint8_t* image, size_t length) {
  constexpr double kOneSamples = kCassetteSampleRate / kOneHz;
  constexpr double kZeroSamples = kCassetteSampleRate / kZeroHz;
  uint64_t ones = 0;
  for (size_t at = 0; at < length; ++at) ones += static_cast<uint64_t>(std::popcount(image[at]));
  const double zeros = 8.0 * static_cast<double>(length) - static_cast<double>(ones);
  const double samples = static_cast<double>(ones) * kOneSamples + zeros * kZeroSamples +
                         static_cast<double>(PausePoints(image, length).size()) * kLeaderPauseSeconds * kCassetteSampleRate +
                         kEndPauseSeconds * kCassetteSampleRate;
  // The encoder's sums drift from this one by far less than the margin.
  constexpr size_t kRoundingMargin = 64;
  return static_cast<size_t>(std::ceil(samples)) + kRoundingMargin;
}

// ---------------------------------------------------------------------------
// Decoding
//
// The recording goes through a slow high-pass (the DC a recorder or a sound
// card adds) and a Schmitt trigger whose thresholds follow the signal's
// level. Each time the trigger flips, the zero crossing just before it is an
// edge, placed between two samples by linear interpolation. A bit is the
// time from one edge to the next of the same direction: short (2,400 Hz) for
// 1, long (1,200 Hz) for 0.
//
// Which direction starts a cycle depends on the recording's polarity. On the
// wrong one every measured cycle is the second half of one bit and the first
// half of the next, so a leader's bits (1, 0, 1, 0 ...) all measure alike
// and the decoder never finds the alternation it hunts for. Both directions
// are therefore decoded side by side, each by its own BlockDecoder fed as
// the edges come (no edge lists are kept), and the one that reads more good
// blocks, then more blocks, then more bytes, is the recording.

namespace {

constexpr double kHighPassHz = 30.0;
constexpr double kEnvelopeSeconds = 0.010;  // the peak follower's decay
constexpr double kTriggerShare = 0.3;       // of the peak envelope
constexpr double kFloorShare = 0.2;         // of the recording's level
constexpr double kLeastThreshold = 16.0;    // on the 24-bit scale: digital silence makes no edge
constexpr double kLevelPercentile = 0.99;
constexpr size_t kLevelSamples = 65536;     // samples looked at to find the level
constexpr double kGapCycles = 2.5;          // a cycle longer than this many 0 bits is silence
constexpr double kGlitchCycles = 0.35;      // one shorter than this share of a 1 bit is a spike
constexpr double kAlternationRatio = 1.35;  // a leader's long cycle against its short one, at least
constexpr double kLongestRatio = 3.0;       // and at most
constexpr int kAlternationsToLearn = 4;
constexpr double kSlowest = 0.5;            // a tape runs at half to twice its speed, no further
constexpr double kLearnRate = 0.25;         // on a leader
constexpr double kTrackRate = 1.0 / 32;     // inside a block
constexpr size_t kLargestGapBytes = 65536;  // bytes kept between two blocks

// How loud each channel is, from a spread of samples over the whole file.
struct ChannelLevel {
  int channel = 0;
  double mean = 0.0;
  double level = 0.0;  // the 99th percentile of the distance from the mean
};

ChannelLevel MeasureChannel(const WavSound& sound, int channel, std::vector<double>& distances) {
  const size_t step = std::max<size_t>(1, sound.frameCount / kLevelSamples);
  ChannelLevel result;
  result.channel = channel;
  double sum = 0.0;
  size_t count = 0;
  for (size_t frame = 0; frame < sound.frameCount; frame += step, ++count) sum += WavSample(sound, frame, channel);
  if (count == 0) return result;
  result.mean = sum / static_cast<double>(count);
  distances.clear();
  for (size_t frame = 0; frame < sound.frameCount; frame += step)
    distances.push_back(std::abs(WavSample(sound, frame, channel) - result.mean));
  const auto rank = distances.begin() + static_cast<long>(static_cast<double>(distances.size() - 1) * kLevelPercentile);
  std::nth_element(distances.begin(), rank, distances.end());
  result.level = *rank;
  return result;
}

// The louder channel of a stereo recording carries the cassette.
ChannelLevel LouderChannel(const WavSound& sound) {
  std::vector<double> distances;
  ChannelLevel best = MeasureChannel(sound, 0, distances);
  for (int channel = 1; channel < sound.channels; ++channel) {
    const ChannelLevel other = MeasureChannel(sound, channel, distances);
    if (other.level > best.level) best = other;
  }
  return best;
}

// Turns the cycles between edges of one direction into bytes and blocks.
class BlockDecoder {
 public:
  explicit BlockDecoder(double sampleRate)
      : sampleRate_(sampleRate),
        nominalShort_(sampleRate / kOneHz),
        short_(nominalShort_),
        long_(sampleRate / kZeroHz) {}

  // An edge of the other direction: it halves the cycle in progress.
  void HalfEdge(double time) { lastHalf_ = time; }

  void Edge(double time) {
    if (!haveEdge_) {
      haveEdge_ = true;
      lastEdge_ = time;
      return;
    }
    const double cycle = time - lastEdge_;
    if (cycle < kGlitchCycles * short_) return;  // a spike inside a cycle: measure to the next edge
    if (cycle > kGapCycles * long_) {
      Gap();
    } else {
      Cycle(cycle, lastEdge_);
    }
    lastEdge_ = time;
  }

  // The recording ends as silence does.
  DecodedTape Finish() {
    Gap();
    return std::move(tape_);
  }

 private:
  enum class Field { kType, kLength, kData, kChecksum, kTrailer };

  void Cycle(double cycle, double start) {
    const int bit = cycle < (short_ + long_) / 2 ? 1 : 0;
    if (hunting_) {
      LearnSpeed(cycle);
      HuntBit(bit, start);
    } else {
      // Follow the tape's speed slowly through the block.
      if (bit) {
        short_ += (cycle - short_) * kTrackRate;
      } else {
        long_ += (cycle - long_) * kTrackRate;
      }
      BlockBit(bit);
    }
  }

  // A leader's cycles alternate short, long, short ... whatever the speed;
  // once they have done so a few times, each pair gives both lengths.
  void LearnSpeed(double cycle) {
    const int direction = cycle > lastCycle_ * kAlternationRatio ? 1 : cycle * kAlternationRatio < lastCycle_ ? -1 : 0;
    alternations_ = direction != 0 && direction == -lastDirection_ ? alternations_ + 1 : (direction != 0 ? 1 : 0);
    const double shorter = std::min(cycle, lastCycle_);
    const double longer = std::max(cycle, lastCycle_);
    const bool plausible = shorter > kSlowest * nominalShort_ && shorter < nominalShort_ / kSlowest &&
                           longer < kLongestRatio * shorter;  // noise can alternate too
    if (alternations_ >= kAlternationsToLearn && plausible) {
      short_ += (shorter - short_) * kLearnRate;
      long_ += (longer - long_) * kLearnRate;
    }
    lastDirection_ = direction;
    lastCycle_ = cycle;
  }

  void StartHunt(bool afterTrailer) {
    hunting_ = true;
    afterTrailer_ = afterTrailer;
    huntBits_ = 0;
    pattern_ = 0;
    pending_.clear();
    alternations_ = 0;
    lastDirection_ = 0;
  }

  // Silence ends a block: one cut short keeps checksumGood false, one cut
  // in its trailer was complete. The last cycle before it has no edge to
  // end it; twice its first half is its length.
  void Gap() {
    const double half = lastHalf_ - lastEdge_;
    if (haveEdge_ && half > 0 && 2 * half <= kGapCycles * long_) Cycle(2 * half, lastEdge_);
    StartHunt(false);
  }

  // Looks for the last 0x55 of a leader followed by the sync byte.
  void HuntBit(int bit, double start) {
    constexpr uint16_t kSyncPattern = kTapeSyncByte << 8 | kTapeLeaderByte;  // bits arrive least significant first
    pattern_ = static_cast<uint16_t>(pattern_ >> 1 | bit << 15);
    alternatingRun_ = huntBits_ > 0 && bit != lastBit_ ? alternatingRun_ + 1 : 1;
    lastBit_ = bit;
    bitStart_[huntBits_ % kHistory] = start;
    runAt_[huntBits_ % kHistory] = alternatingRun_;
    ++huntBits_;
    byte_ = static_cast<uint8_t>(byte_ >> 1 | bit << 7);
    if (afterTrailer_ && huntBits_ % 8 == 0 && pending_.size() < kLargestGapBytes) pending_.push_back(byte_);
    if (huntBits_ >= 16 && pattern_ == kSyncPattern) Sync();
  }

  void Sync() {
    const size_t bitsBefore = huntBits_ - 8;
    if (afterTrailer_ && bitsBefore % 8 == 0 && bitsBefore / 8 < pending_.size()) {
      // Straight on from the last block: the bytes in between as they came.
      tape_.image.insert(tape_.image.end(), pending_.begin(), pending_.begin() + static_cast<long>(bitsBefore / 8));
    } else {
      // A fresh leader: whole bytes of the alternation that ends at the sync,
      // rounded, so an edge lost as the signal starts costs nothing.
      const int run = runAt_[(huntBits_ - 9) % kHistory];
      tape_.image.insert(tape_.image.end(), static_cast<size_t>(std::max(1L, std::lround(run / 8.0))), kTapeLeaderByte);
    }
    DecodedBlock block;
    block.offset = static_cast<int>(tape_.image.size());
    block.seconds = bitStart_[(huntBits_ - 8) % kHistory] / sampleRate_;
    tape_.blocks.push_back(block);
    tape_.image.push_back(kTapeSyncByte);
    hunting_ = false;
    field_ = Field::kType;
    bitsInByte_ = 0;
  }

  void BlockBit(int bit) {
    byte_ = static_cast<uint8_t>(byte_ >> 1 | bit << 7);
    if (++bitsInByte_ < 8) return;
    bitsInByte_ = 0;
    BlockByte(byte_);
  }

  void BlockByte(uint8_t byte) {
    tape_.image.push_back(byte);
    DecodedBlock& block = tape_.blocks.back();
    switch (field_) {
      case Field::kType:
        block.type = byte;
        sum_ = byte;
        field_ = Field::kLength;
        break;
      case Field::kLength:
        block.length = byte;
        sum_ = static_cast<uint8_t>(sum_ + byte);
        dataLeft_ = byte;
        field_ = dataLeft_ > 0 ? Field::kData : Field::kChecksum;
        break;
      case Field::kData:
        sum_ = static_cast<uint8_t>(sum_ + byte);
        if (--dataLeft_ == 0) field_ = Field::kChecksum;
        break;
      case Field::kChecksum:
        block.checksumGood = byte == sum_;
        field_ = Field::kTrailer;
        break;
      case Field::kTrailer:
        StartHunt(true);
        break;
    }
  }

  static constexpr size_t kHistory = 16;

  const double sampleRate_;
  const double nominalShort_;
  double short_;  // samples in a 1 bit's cycle, as this tape runs
  double long_;   // and in a 0 bit's
  bool haveEdge_ = false;
  double lastEdge_ = 0.0;
  double lastHalf_ = 0.0;
  DecodedTape tape_;

  // Learning the speed on a leader.
  double lastCycle_ = 0.0;
  int lastDirection_ = 0;
  int alternations_ = 0;

  // Hunting for a block.
  bool hunting_ = true;
  bool afterTrailer_ = false;  // since the last block's trailer, no silence
  size_t huntBits_ = 0;
  uint16_t pattern_ = 0;
  int lastBit_ = 0;
  int alternatingRun_ = 0;
  double bitStart_[kHistory] = {};
  int runAt_[kHistory] = {};
  std::vector<uint8_t> pending_;  // whole bytes since the trailer

  // Reading a block.
  uint8_t byte_ = 0;
  int bitsInByte_ = 0;
  Field field_ = Field::kType;
  uint8_t sum_ = 0;
  int dataLeft_ = 0;
};

bool Better(const DecodedTape& a, const DecodedTape& b) {
  const auto good = [](const DecodedTape& tape) {
    return std::count_if(tape.blocks.begin(), tape.blocks.end(), [](const DecodedBlock& b) { return b.checksumGood; });
  };
  if (good(a) != good(b)) return good(a) > good(b);
  if (a.blocks.size() != b.blocks.size()) return a.blocks.size() > b.blocks.size();
  return a.image.size() > b.image.size();
}

// The high-pass, the Schmitt trigger and the edges, sample by sample.
class EdgeFinder {
 public:
  EdgeFinder(double rate, const ChannelLevel& input)
      : highPass_(std::exp(-2.0 * std::numbers::pi * kHighPassHz / rate)),
        envelopeDecay_(std::exp(-1.0 / (kEnvelopeSeconds * rate))),
        floor_(std::max(kFloorShare * input.level, kLeastThreshold)),
        staleCrossing_(rate / kOneHz),
        lastInput_(input.mean),
        rising_(rate),
        falling_(rate) {}

  void Sample(double x, double now) {
    const double y = highPass_ * (lastFiltered_ + x - lastInput_);
    lastInput_ = x;
    if (lastFiltered_ <= 0.0 && y > 0.0) {
      lastUp_ = Crossing(y, now);
    } else if (lastFiltered_ >= 0.0 && y < 0.0) {
      lastDown_ = Crossing(y, now);
    }
    envelope_ = std::max(std::abs(y), envelope_ * envelopeDecay_);
    const double threshold = std::max(kTriggerShare * envelope_, floor_);
    if (y > threshold && state_ != 1) {
      state_ = 1;
      const double edge = Edge(lastUp_, y, now);
      rising_.Edge(edge);
      falling_.HalfEdge(edge);
    } else if (y < -threshold && state_ != -1) {
      state_ = -1;
      const double edge = Edge(lastDown_, y, now);
      falling_.Edge(edge);
      rising_.HalfEdge(edge);
    }
    lastFiltered_ = y;
  }

  DecodedTape Finish() {
    DecodedTape fromRising = rising_.Finish();
    DecodedTape fromFalling = falling_.Finish();
    return Better(fromFalling, fromRising) ? std::move(fromFalling) : std::move(fromRising);
  }

 private:
  // Where the line through the last sample and this one meets zero.
  double Crossing(double y, double now) const {
    return y != lastFiltered_ ? now - y / (y - lastFiltered_) : now;
  }
  // After a pause the filter's tail may keep the signal just off zero since
  // the pause began: then the edge is where this rise meets zero.
  double Edge(double lastCrossing, double y, double now) const {
    return now - lastCrossing <= staleCrossing_ ? lastCrossing : std::max(Crossing(y, now), now - 1);
  }

  const double highPass_;
  const double envelopeDecay_;
  const double floor_;
  const double staleCrossing_;  // a crossing is a few samples before the threshold, never half a 0 bit
  double lastInput_;
  double lastFiltered_ = 0.0;
  double envelope_ = 0.0;
  double lastUp_ = 0.0;    // the latest crossing of zero upwards
  double lastDown_ = 0.0;  // and downwards
  int state_ = 0;          // +1 above the upper threshold last, -1 below the lower, 0 not yet
  BlockDecoder rising_;
  BlockDecoder falling_;
};

// One channel's samples straight from the file's bytes, the sample size
// known to the compiler.
template <int kBytes>
void Scan(const WavSound& sound, int channel, EdgeFinder& finder) {
  const size_t stride = static_cast<size_t>(sound.channels) * kBytes;
  const uint8_t* at = sound.frames + static_cast<size_t>(channel) * kBytes;
  for (size_t frame = 0; frame < sound.frameCount; ++frame, at += stride)
    finder.Sample(WavSampleAt(at, kBytes), static_cast<double>(frame));
}

}  // namespace

DecodedTape DecodeCassetteSignal(const WavSound& sound) {
  if (sound.frameCount == 0 || sound.sampleRate <= 0 || sound.channels <= 0) return {};
  const ChannelLevel input = LouderChannel(sound);
  EdgeFinder finder(sound.sampleRate, input);
  switch (sound.bitsPerSample) {
    case 8: Scan<1>(sound, input.channel, finder); break;
    case 16: Scan<2>(sound, input.channel, finder); break;
    case 24: Scan<3>(sound, input.channel, finder); break;
    default: return {};
  }
  return finder.Finish();
}

}  // namespace korvane

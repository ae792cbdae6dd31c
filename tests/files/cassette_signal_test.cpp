// Tapes as sound: images played as the recorders hear them and read back
// from recordings distorted the ways real ones are.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "devices/tape.h"
#include "files/cassette_signal.h"
#include "files/files_fixture.h"
#include "files/listing.h"
#include "files/wav_fixture.h"
#include "files/wav_file.h"
#include "support/tape_blocks.h"

namespace korvane::test {
namespace {

// As the machines' own ROMs lay a file out: a long leader, the name block,
// another long leader, then data blocks one straight after the other with a
// single 0x55 between them, every byte value in the data, and data that
// looks like a leader and a sync byte.
std::vector<uint8_t> RomStyleTape() {
  std::vector<uint8_t> tape(128, 0x55);
  PutBlock(tape, 0x00, {'G', 'A', 'M', 'E', ' ', ' ', ' ', ' ', 2, 0, 0, 0x45, 0x10, 0x45, 0x00});
  tape.insert(tape.end(), 128, 0x55);
  std::vector<uint8_t> data(255);
  for (int block = 0; block < 3; ++block) {
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 97 + block * 31);
    if (block) tape.push_back(0x55);
    if (block == 2) {
      data.assign(20, 0x55);
      data.insert(data.end(), {0x3C, 0x00, 0x01, 0x55, 0x3C});
    }
    PutBlock(tape, 0x01, data);
  }
  tape.push_back(0x55);
  PutBlock(tape, 0xFF, {});
  return tape;
}

// The recording as it would be heard: samples around 0 (the 8-bit encoding
// less its silence level of 128), one channel, at kCassetteSampleRate.
std::vector<double> Heard(const std::vector<uint8_t>& tape) {
  const std::vector<uint8_t> encoded = EncodeCassetteSignal(tape.data(), tape.size());
  std::vector<double> signal;
  signal.reserve(encoded.size());
  for (uint8_t sample : encoded) signal.push_back(sample - 128.0);
  return signal;
}

// Plays `signal` `speed` times as fast, sampled at `rate`, by linear
// interpolation.
std::vector<double> Resample(const std::vector<double>& signal, double speed, int rate) {
  const double step = speed * kCassetteSampleRate / rate;
  std::vector<double> out;
  for (double at = 0; at + 1 < static_cast<double>(signal.size()); at += step) {
    const size_t i = static_cast<size_t>(at);
    const double part = at - static_cast<double>(i);
    out.push_back(signal[i] * (1 - part) + signal[i + 1] * part);
  }
  return out;
}

struct Distortion {
  const char* what;
  bool asWritten = false;    // the encoder's samples in a WAV file, nothing else
  double scale = 1.0;
  double offset = 0.0;       // added, in the units of Heard
  double noise = 0.0;        // standard deviation, in those units
  double speed = 1.0;
  int rate = kCassetteSampleRate;
  int bits = 16;
  int channels = 1;
  int signalChannel = 0;
  double otherChannel = 0.0;  // the other channel: this share of the signal
  double treble = 0.0;        // Hz: a cassette deck's top end, a one-pole low-pass
  double bass = 0.0;          // Hz: and its bottom end, a one-pole high-pass
};

// A recorder's frequency response: the square wave's corners rounded and
// its flat tops tilted.
void Band(std::vector<double>& signal, double treble, double bass, int rate) {
  const double low = treble > 0 ? 1 - std::exp(-2 * std::numbers::pi * treble / rate) : 1.0;
  const double high = bass > 0 ? std::exp(-2 * std::numbers::pi * bass / rate) : 1.0;
  double smooth = 0, last = 0, out = 0;
  for (double& value : signal) {
    smooth += (value - smooth) * low;
    out = high * (out + smooth - last);
    last = smooth;
    value = out;
  }
}

// The encoder's amplitude of 100 is taken down to 50/128 of full scale, so
// an offset or noise on top of it does not clip.
std::vector<uint8_t> Recording(const std::vector<uint8_t>& tape, const Distortion& d) {
  if (d.asWritten) return WavFile(EncodeCassetteSignal(tape.data(), tape.size()), kCassetteSampleRate);
  std::vector<double> signal = Resample(Heard(tape), d.speed, d.rate);
  if (d.treble > 0 || d.bass > 0) Band(signal, d.treble, d.bass, d.rate);
  std::mt19937 random(14);
  std::normal_distribution<double> noise(0.0, d.noise > 0 ? d.noise : 1.0);
  std::vector<int32_t> samples;
  const auto scaled = [](double value) {
    return static_cast<int32_t>(std::clamp(std::lround(value * 0.5 * 65536.0), -0x800000L, 0x7FFFFFL));
  };
  for (double value : signal) {
    const double heard = value * d.scale + d.offset + (d.noise > 0 ? noise(random) : 0.0);
    for (int channel = 0; channel < d.channels; ++channel)
      samples.push_back(scaled(channel == d.signalChannel ? heard : value * d.otherChannel));
  }
  return PcmWav(samples, d.channels, d.bits, d.rate);
}

// Seconds from the start of a recording of `tape` to the byte at `offset`,
// with `pauses` pauses before it.
double SecondsTo(const std::vector<uint8_t>& tape, int offset, int pauses) {
  double samples = pauses * 0.5 * kCassetteSampleRate;
  for (int at = 0; at < offset; ++at)
    for (int bit = 0; bit < 8; ++bit) samples += (tape[at] >> bit & 1) ? 9.1875 : 18.375;
  return samples / kCassetteSampleRate;
}

DecodedTape Decode(const std::vector<uint8_t>& wav) {
  const WavReading reading = ReadWav(wav);
  EXPECT_EQ(reading.problem, WavProblem::kNone);
  return DecodeCassetteSignal(reading.sound);
}

// Where each block's sync byte is in a well-formed image.
std::vector<int> SyncOffsets(const std::vector<uint8_t>& tape) {
  std::vector<int> offsets;
  for (size_t at = 0; at + 2 < tape.size();) {
    if (tape[at] != 0x3C) {
      ++at;
      continue;
    }
    offsets.push_back(static_cast<int>(at));
    at += 5 + tape[at + 2];
  }
  return offsets;
}

class CassetteSignalTest : public FilesTest {
 protected:
  std::vector<uint8_t> ListingTape() {
    std::ifstream in(std::string(KORVANE_TEST_DATA) + "/prog.txt", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ConvertListing(text, "prog.txt").image;
  }
};

TEST_F(CassetteSignalTest, DistortedRecordingsGiveTheImageBackByteForByte) {
  const Distortion distortions[] = {
      {.what = "as Korvane writes it", .asWritten = true},
      {.what = "16-bit"},
      {.what = "amplitude x 0.1", .scale = 0.1},
      {.what = "DC offset", .offset = 30},
      {.what = "noise 20 dB below", .noise = 10},
      {.what = "10 % fast", .speed = 1.1},
      {.what = "10 % slow", .speed = 1 / 1.1},
      {.what = "polarity inverted", .scale = -1},
      {.what = "stereo 48 kHz, left", .rate = 48000, .channels = 2},
      {.what = "stereo 48 kHz, right, left weaker", .rate = 48000, .channels = 2, .signalChannel = 1, .otherChannel = 0.3},
      {.what = "8-bit 8 kHz", .rate = 8000, .bits = 8},
      {.what = "24-bit 96 kHz", .rate = 96000, .bits = 24},
      {.what = "a deck's 3 kHz to 300 Hz", .rate = 44100, .treble = 3000, .bass = 300},
      {.what = "worn: quiet, noisy, slow, inverted", .scale = -0.3, .offset = 5, .noise = 3, .speed = 0.93, .rate = 44100},
  };
  const std::vector<uint8_t> tapes[] = {ListingTape(), RomStyleTape()};
  for (const std::vector<uint8_t>& tape : tapes) {
    const std::vector<int> syncs = SyncOffsets(tape);
    for (const Distortion& d : distortions) {
      SCOPED_TRACE(std::string(d.what) + ", tape of " + std::to_string(tape.size()) + " bytes");
      const DecodedTape decoded = Decode(Recording(tape, d));
      EXPECT_TRUE(decoded.image == tape) << decoded.image.size() << " bytes";
      ASSERT_EQ(decoded.blocks.size(), syncs.size());
      for (size_t i = 0; i < syncs.size(); ++i) {
        EXPECT_EQ(decoded.blocks[i].offset, syncs[i]);
        EXPECT_EQ(decoded.blocks[i].type, tape[syncs[i] + 1]);
        EXPECT_EQ(decoded.blocks[i].length, tape[syncs[i] + 2]);
        EXPECT_TRUE(decoded.blocks[i].checksumGood) << "block " << i;
        if (i > 0) {
          EXPECT_GT(decoded.blocks[i].seconds, decoded.blocks[i - 1].seconds);
        }
      }
    }
  }
}

TEST_F(CassetteSignalTest, ADamagedBlockIsReportedWhereItIs) {
  const std::vector<uint8_t> tape = ListingTape();
  const DecodedTape clean = Decode(Recording(tape, {.what = "plain"}));
  ASSERT_EQ(clean.blocks.size(), 8u);
  constexpr size_t kDamaged = 3;
  // Each block has a pause before its leader.
  const double seconds = SecondsTo(tape, clean.blocks[kDamaged].offset, kDamaged + 1);
  EXPECT_NEAR(clean.blocks[kDamaged].seconds, seconds, 0.0005);

  // 5 ms of silence, 20 ms after the block's sync byte starts: in its data.
  std::vector<double> signal = Heard(tape);
  const auto from = static_cast<size_t>((seconds + 0.020) * kCassetteSampleRate);
  std::fill(signal.begin() + static_cast<long>(from), signal.begin() + static_cast<long>(from + 110), 0.0);
  std::vector<int32_t> samples;
  for (double value : signal) samples.push_back(static_cast<int32_t>(value * 32768));
  const DecodedTape damaged = Decode(PcmWav(samples, 1, 16, kCassetteSampleRate));

  ASSERT_EQ(damaged.blocks.size(), clean.blocks.size());
  for (size_t i = 0; i < damaged.blocks.size(); ++i) {
    EXPECT_EQ(damaged.blocks[i].checksumGood, i != kDamaged) << "block " << i;
    EXPECT_NEAR(damaged.blocks[i].seconds, clean.blocks[i].seconds, 0.0005) << "block " << i;
  }
}

TEST(CassetteSignalSilenceTest, NoSignalGivesAnEmptyTape) {
  std::mt19937 random(3);
  std::vector<int32_t> hiss;
  for (int i = 0; i < 22050; ++i) hiss.push_back(static_cast<int32_t>(random() % 512) - 256);
  const std::vector<uint8_t> files[] = {
      PcmWav({}, 1, 8, 22050),
      PcmWav(std::vector<int32_t>(22050, 0), 1, 8, 22050),
      PcmWav(std::vector<int32_t>(44100, -0x300000), 2, 16, 44100),  // a constant level
      PcmWav(hiss, 1, 24, 22050),                                     // below one 16-bit step
      WavFile(EncodeCassetteSignal(nullptr, 0)),
  };
  for (const std::vector<uint8_t>& file : files) {
    const DecodedTape decoded = Decode(file);
    EXPECT_TRUE(decoded.image.empty());
    EXPECT_TRUE(decoded.blocks.empty());
  }
}

// The machines read one cycle per bit, 1,200 Hz for 0 and 2,400 Hz for 1,
// high half first, with a pause before each leader.
TEST(CassetteSignalEncodingTest, CyclesAndPauses) {
  const std::vector<uint8_t> empty = EncodeCassetteSignal(nullptr, 0);
  EXPECT_NEAR(static_cast<double>(empty.size()), 0.25 * kCassetteSampleRate, 1);
  EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [](uint8_t s) { return s == 128; }));

  // 16 bytes of leader, a zero byte and a 0xFF byte.
  std::vector<uint8_t> image(16, 0x55);
  image.push_back(0x00);
  image.push_back(0xFF);
  const std::vector<uint8_t> sound = EncodeCassetteSignal(image.data(), image.size());
  const double cycles = 16 * 4 * (18.375 + 9.1875) + 8 * 18.375 + 8 * 9.1875;
  EXPECT_NEAR(static_cast<double>(sound.size()), (0.5 + 0.25) * kCassetteSampleRate + cycles, 1);
  const auto start = static_cast<size_t>(0.5 * kCassetteSampleRate);
  EXPECT_EQ(sound[start - 1], 128);
  const std::vector<uint8_t> firstCycle(sound.begin() + static_cast<long>(start),
                                        sound.begin() + static_cast<long>(start + 10));
  // A 1 bit: 4.59 samples high, 4.59 low, the edges shared by two samples.
  EXPECT_EQ(firstCycle, (std::vector<uint8_t>{228, 228, 228, 228, 147, 28, 28, 28, 28, 191}));
  EXPECT_TRUE(std::all_of(sound.begin(), sound.end(), [](uint8_t s) { return s >= 28 && s <= 228; }));

  // A leader after a block: the block's trailer comes before the pause.
  std::vector<uint8_t> twoBlocks = {0x55, 0x3C, 0xFF, 0x00, 0xFF};
  twoBlocks.insert(twoBlocks.end(), 17, 0x55);
  const std::vector<uint8_t> paused = EncodeCassetteSignal(twoBlocks.data(), twoBlocks.size());
  const size_t pauseAt = 11025 + 624;  // 0.75 into the sample: 28 1 bits and 20 0 bits
  EXPECT_EQ(paused[pauseAt - 1], 28);
  EXPECT_TRUE(std::all_of(paused.begin() + static_cast<long>(pauseAt + 1),
                          paused.begin() + static_cast<long>(pauseAt + 11000), [](uint8_t s) { return s == 128; }));
}

// What a recording of a tape can take, known before it is made: the bound
// holds for any image, and no byte takes more than kMostSamplesPerTapeByte,
// even in the densest run of pauses a tape can hold.
TEST(CassetteSignalSizeTest, TheBoundHoldsAndNoByteTakesMoreThanItsShare) {
  std::vector<uint8_t> densest;
  for (int i = 0; i < 500; ++i) {
    densest.insert(densest.end(), 15, 0x55);
    densest.push_back(0x00);
  }
  std::vector<uint8_t> blocks;
  for (int i = 0; i < 300; ++i) {
    blocks.insert(blocks.end(), 15, 0x55);
    PutBlock(blocks, 0x01, {});
  }
  std::mt19937 random(7);
  std::vector<uint8_t> noise(20000);
  for (uint8_t& byte : noise) byte = static_cast<uint8_t>(random());
  const std::vector<std::vector<uint8_t>> images = {
      {}, std::vector<uint8_t>(8000, 0x00), std::vector<uint8_t>(8000, 0xFF), std::vector<uint8_t>(8000, 0x55),
      densest, blocks, noise, RomStyleTape()};
  for (const std::vector<uint8_t>& image : images) {
    SCOPED_TRACE(image.size());
    const size_t samples = EncodeCassetteSignal(image.data(), image.size()).size();
    const size_t bound = CassetteSignalBound(image.data(), image.size());
    EXPECT_GE(bound, samples);
    EXPECT_LE(bound, samples + 100);
    // The end pause aside, which every recording has once.
    EXPECT_LE(samples, image.size() * kMostSamplesPerTapeByte + kCassetteSampleRate / 4 + 1);
  }
}

}  // namespace
}  // namespace korvane::test

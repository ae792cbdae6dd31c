// WAV files read back: the chunk walk, the formats taken and refused, and
// the samples scaled alike whatever their size.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "files/wav_fixture.h"
#include "support/temp_directory.h"
#include "files/wav_file.h"

namespace korvane::test {
namespace {

// 16-bit stereo at 22,050 Hz: three frames.
const std::vector<int32_t> kStereo = {0x010000, -0x010000, 0x7FFF00, -0x800000, 0x123400, 0};

// Grows the plain 16-byte format body to 40 bytes. The tag 0xFFFE says that the real format is in
// the sub-format at the end, so a reader must look there before it accepts or refuses the file.
WavChunk Extensible(const std::vector<uint8_t>& subFormat) {
  WavChunk chunk = FormatChunk(0xFFFE, 2, 22050, 16);
  PutLittle(chunk.body, 22, 2);  // the extension's size
  PutLittle(chunk.body, 16, 2);  // valid bits
  PutLittle(chunk.body, 3, 4);   // speaker positions
  chunk.body.insert(chunk.body.end(), subFormat.begin(), subFormat.end());
  return chunk;
}

// The two differ in their first byte, 1 or 3, the same numbers the plain format chunks below use
// for PCM and float.
const std::vector<uint8_t> kPcmGuid = {1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
const std::vector<uint8_t> kFloatGuid = {3, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};

std::vector<uint8_t> Good() { return PcmWav(kStereo, 2, 16, 22050); }

// Takes the file by value, so the caller's copy keeps its length.
std::vector<uint8_t> Cut(std::vector<uint8_t> file, size_t size) {
  file.resize(size);
  return file;
}

struct Case {
  const char* what;
  std::vector<uint8_t> file;
  WavProblem problem;
  size_t frames;  // when readable
};

TEST(WavReaderTest, ChunksAndFormats) {
  const WavChunk data = DataChunk(kStereo, 16);
  const WavChunk format = FormatChunk(1, 2, 22050, 16);
  std::vector<uint8_t> longData = Good();
  // Byte 40 is the low byte of the data size, which goes from 12 to 255. The reader must limit the
  // size to the bytes present and still find 3 frames.
  longData[40] = 0xFF;  // the data chunk's size, claiming 255 bytes more than there are
  // Format is judged before sample size: 32-bit float gives kNotPcm, 32-bit PCM gives
  // kUnsupported. The 3-byte LIST chunk is padded to 4, so a walk that ignored the padding would
  // miss the data chunk after it. In the last row 10 bytes remain at 4 bytes a frame, which makes
  // 2 whole frames and drops the rest.
  const Case cases[] = {
      {"plain", Good(), WavProblem::kNone, 3},
      {"empty file", {}, WavProblem::kNotWav, 0},
      {"header cut in the fmt chunk", Cut(Good(), 30), WavProblem::kNotWav, 0},
      {"not RIFF", Riff({}), WavProblem::kNotWav, 0},
      {"no fmt chunk", Riff({data}), WavProblem::kNotWav, 0},
      {"no data chunk", Riff({format}), WavProblem::kNoData, 0},
      {"float", Riff({FormatChunk(3, 2, 22050, 32), data}), WavProblem::kNotPcm, 0},
      {"ADPCM", Riff({FormatChunk(2, 1, 22050, 4), data}), WavProblem::kNotPcm, 0},
      {"extensible float", Riff({Extensible(kFloatGuid), data}), WavProblem::kNotPcm, 0},
      {"extensible PCM", Riff({Extensible(kPcmGuid), data}), WavProblem::kNone, 3},
      {"32-bit PCM", Riff({FormatChunk(1, 2, 22050, 32), data}), WavProblem::kUnsupported, 0},
      {"3 channels", Riff({FormatChunk(1, 3, 22050, 16), data}), WavProblem::kUnsupported, 0},
      {"4 kHz", Riff({FormatChunk(1, 2, 4000, 16), data}), WavProblem::kUnsupported, 0},
      {"100 kHz", Riff({FormatChunk(1, 2, 100000, 16), data}), WavProblem::kUnsupported, 0},
      {"odd chunk before data", Riff({format, {"LIST", {1, 2, 3}}, data}), WavProblem::kNone, 3},
      {"data before fmt", Riff({data, format}), WavProblem::kNone, 3},
      {"data longer than the file", longData, WavProblem::kNone, 3},
      {"data cut inside a frame", Cut(Good(), 44 + 10), WavProblem::kNone, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WavReading reading = ReadWav(c.file);
    EXPECT_EQ(reading.problem, c.problem);
    // A refused file has no sound to compare.
    if (c.problem != WavProblem::kNone) continue;
    EXPECT_EQ(reading.sound.frameCount, c.frames);
    EXPECT_EQ(reading.sound.channels, 2);
    EXPECT_EQ(reading.sound.sampleRate, 22050);
    // The samples are interleaved, left then right: index 5 is frame 2, channel 1.
    for (size_t i = 0; i < 2 * c.frames; ++i)
      EXPECT_EQ(WavSample(reading.sound, i / 2, static_cast<int>(i % 2)), kStereo[i]) << i;
  }
}

TEST(WavReaderTest, SamplesOfEverySizeComeOnOneScale) {
  // Multiples of 0x10000, because 8-bit samples keep just the top byte of the 24-bit range. That
  // way the same values must come back exactly from all three sizes.
  const std::vector<int32_t> extremes = {-0x800000, -0x10000, 0, 0x10000, 0x7F0000};
  for (int bits : {8, 16, 24}) {
    SCOPED_TRACE(bits);
    const std::vector<uint8_t> file = PcmWav(extremes, 1, bits, 8000);
    const WavReading reading = ReadWav(file);
    ASSERT_EQ(reading.problem, WavProblem::kNone);
    EXPECT_EQ(reading.sound.bitsPerSample, bits);
    for (size_t i = 0; i < extremes.size(); ++i) EXPECT_EQ(WavSample(reading.sound, i, 0), extremes[i]);
  }
  // The finest steps, which 24 bits alone can hold. The three bytes FF FF FF must be sign-extended
  // to -1 and not read as 0xFFFFFF.
  const std::vector<uint8_t> fine = PcmWav({-1, 0x7FFFFF}, 1, 24, 8000);
  EXPECT_EQ(WavSample(ReadWav(fine).sound, 0, 0), -1);
  EXPECT_EQ(WavSample(ReadWav(fine).sound, 1, 0), 0x7FFFFF);
}

TEST(WavReaderTest, ReadsTheFilesKorvaneWrites) {
  const std::vector<uint8_t> samples = {0, 128, 255, 7};
  const std::vector<uint8_t> file = WavFile(samples, 11025);
  const WavReading reading = ReadWav(file);
  ASSERT_EQ(reading.problem, WavProblem::kNone);
  EXPECT_EQ(reading.sound.sampleRate, 11025);
  EXPECT_EQ(reading.sound.channels, 1);
  ASSERT_EQ(reading.sound.frameCount, samples.size());
  // 8-bit samples are unsigned around 128: 0 becomes -8388608, 128 becomes 0 and 255 becomes 127 *
  // 65536 = 8323072.
  for (size_t i = 0; i < samples.size(); ++i) EXPECT_EQ(WavSample(reading.sound, i, 0), (samples[i] - 128) * 65536);
}

// Every prefix of a file, and every byte of its header damaged, is read
// without a fault (the sanitizer build watches the reads).
TEST(WavReaderTest, AnyPrefixOrDamagedHeaderIsSafe) {
  const std::vector<uint8_t> file = Riff({FormatChunk(1, 2, 22050, 16), {"LIST", {1, 2, 3}}, DataChunk(kStereo, 16)});
  for (size_t size = 0; size <= file.size(); ++size) {
    const WavReading reading = ReadWav(Cut(file, size));
    if (reading.problem == WavProblem::kNone) WavSample(reading.sound, reading.sound.frameCount, 0);
  }
  // The first 56 bytes are all that precedes the samples: 12 for RIFF, 24 for the format chunk, 12
  // for the padded LIST chunk and 8 for the data chunk's header.
  for (size_t at = 0; at < 56; ++at) {
    for (uint8_t value : {0x00, 0x01, 0x7F, 0xFF}) {
      std::vector<uint8_t> damaged = file;
      damaged[at] = value;
      const WavReading reading = ReadWav(damaged);
      if (reading.problem != WavProblem::kNone) continue;
      const size_t frameSize = static_cast<size_t>(reading.sound.channels * reading.sound.bitsPerSample / 8);
      // The reading points into the file's own buffer, so its last frame must end within that
      // buffer whatever sizes the damaged header claims. The buffer has to outlive the reading.
      EXPECT_LE(reading.sound.frames + reading.sound.frameCount * frameSize, damaged.data() + damaged.size());
      // The last channel lies furthest into each frame, so reading it reaches the highest
      // addresses.
      for (size_t i = 0; i < reading.sound.frameCount; ++i) WavSample(reading.sound, i, reading.sound.channels - 1);
    }
  }
}

// The sound streamed into its file stops at the limit it was given (the
// format's own is 4 GB): the header tells exactly the samples kept, and the
// file appears only once finished.
TEST(WavStreamTest, SamplesStreamToTheFileUpToTheLimit) {
  TempDirectory folder("korvane-wav-stream");
  const std::string path = folder.Path("sound.wav");
  // The limit counts samples, here one byte each: 100000 are accepted and the next is refused.
  WavStreamWriter writer(path, 22050, 100000);
  ASSERT_TRUE(writer.ok());
  for (int i = 0; i < 100000; ++i) ASSERT_TRUE(writer.Add(static_cast<uint8_t>(i)));
  EXPECT_TRUE(writer.full());
  EXPECT_FALSE(writer.Add(1));
  EXPECT_FALSE(folder.Exists("sound.wav"));
  ASSERT_EQ(writer.Finish(), WriteOutcome::kWritten);
  const std::vector<uint8_t> file = folder.ReadFile("sound.wav");
  std::vector<uint8_t> samples(100000);
  for (int i = 0; i < 100000; ++i) samples[i] = static_cast<uint8_t>(i);
  // Comparing the whole file checks the header as well, including the sizes that are known only at
  // the end.
  EXPECT_EQ(file, WavFile(samples));
  // The RIFF size field leaves out its own 4 bytes and the 4 before it. The largest data size is
  // therefore the one that brings this 32-bit field exactly to its maximum.
  EXPECT_EQ(kLargestWavData + kWavHeaderSize - 8, uint64_t{0xFFFFFFFF});
}

}  // namespace
}  // namespace korvane::test

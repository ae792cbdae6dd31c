// --audio: the run's sound as a WAV file, checked on the monitor's tone.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/cli_fixture.h"

namespace korvane::test {
namespace {

uint32_t Le(const std::vector<uint8_t>& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

// The cycles of one period of the monitor's T: two halves of LDAA #, STAA
// extended, BSR, then LDAB #84, 84 times DECB and BNE, and RTS; then DEX
// and BNE. 300 periods make the tone.
constexpr int kHalfPeriodCycles = 2 + 4 + 6 + 2 + 84 * (2 + 3) + 5;
constexpr int kPeriodCycles = 2 * kHalfPeriodCycles + 3 + 3;
constexpr int kPeriods = 300;

uint64_t StatsCycles(const std::string& out) {
  const size_t at = out.find("cycles: ");
  return at == std::string::npos ? 0 : std::stoull(out.substr(at + 8));
}

TEST_F(CliTest, ToneIsRecordedAtItsPeriodAndLength) {
  struct Case {
    std::vector<std::string> volume;
    uint8_t high;  // the sample of sound level 1
  };
  // The run up to the moment T is typed, alone: what it recorded is the
  // start of the tone's run, before the tone.
  const std::vector<std::string> before = {"run",         "--machine", "0",    "--cycles", "1672608",    "--type",
                                           kEnterMonitor, "--cycles", "1672608",   "--type",   "T\r",   "--stats",
                                           "--audio",     "before.wav"};
  const CliResult start = Run(before);
  ASSERT_EQ(start.status, 0) << start.err;
  const size_t samplesBefore = ReadFile("before.wav").size() - 44;
  for (const Case& c : {Case{{}, 188}, Case{{"--volume", "9"}, 7}, Case{{"--volume", "0"}, 128}}) {
    SCOPED_TRACE(c.high);
    // The tone's 261,600 cycles and a little of the prompt after it.
    std::vector<std::string> args = {"run",     "--machine", "0",      "--cycles", "1672608",       "--type",
                                     kEnterMonitor, "--cycles", "1672608", "--type",   "T\r",      "--cycles",
                                     "270000",  "--audio",   "tone.wav", "--stats"};
    args.insert(args.end(), c.volume.begin(), c.volume.end());
    const CliResult run = Run(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<uint8_t> wav = ReadFile("tone.wav");
    ASSERT_GT(wav.size(), 44u);

    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(Le(wav, 4, 4), wav.size() - 8);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Le(wav, 16, 4), 16u);     // PCM format chunk
    EXPECT_EQ(Le(wav, 20, 2), 1u);      // plain PCM
    EXPECT_EQ(Le(wav, 22, 2), 1u);      // mono
    EXPECT_EQ(Le(wav, 24, 4), 22050u);  // samples a second
    EXPECT_EQ(Le(wav, 28, 4), 22050u);  // bytes a second
    EXPECT_EQ(Le(wav, 32, 2), 1u);      // bytes a sample
    EXPECT_EQ(Le(wav, 34, 2), 8u);      // bits a sample
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    const std::vector<uint8_t> samples(wav.begin() + 44, wav.end());
    ASSERT_EQ(Le(wav, 40, 4), samples.size());

    // Every sample is one of the two levels; at volume 0 both are silence.
    // The tone's rises are those after T was typed (entering the monitor
    // may click the speaker before).
    size_t rises = 0, firstRise = 0, lastRise = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
      ASSERT_TRUE(samples[i] == 128 || samples[i] == c.high) << i << ": " << int{samples[i]};
      if (i > samplesBefore && samples[i] == c.high && samples[i - 1] == 128 && c.high != 128) {
        if (rises++ == 0) firstRise = i;
        lastRise = i;
      }
    }
    if (c.high == 128) continue;

    // Each sample is exactly 895,000 / 22,050 cycles of the run: what an
    // instruction runs past one sample's end is taken off the next.
    const double cyclesPerSample = static_cast<double>(StatsCycles(run.out)) / static_cast<double>(samples.size());
    EXPECT_NEAR(cyclesPerSample, 895'000.0 / 22'050.0, 0.001);
    ASSERT_GT(samples.size(), samplesBefore);
    const double toneCyclesPerSample = 895'000.0 / 22'050.0;
    EXPECT_EQ(rises, static_cast<size_t>(kPeriods));
    const double period = static_cast<double>(lastRise - firstRise) / (kPeriods - 1);
    EXPECT_NEAR(period, kPeriodCycles / toneCyclesPerSample, 0.5);
    EXPECT_EQ(samples.back(), 128) << "the tone ends with the sound off";
  }
}

// One emulated second is the frequency's cycles and 22,050 samples,
// whatever the machine, the frequency and the instructions run.
TEST_F(CliTest, OneEmulatedSecondIsExact) {
  struct Case {
    int machine;
    int frequencyKhz;
  };
  for (const Case c : {Case{0, 895}, Case{3, 1000}, Case{2, 2345}, Case{8, 100}}) {
    SCOPED_TRACE(c.machine);
    const std::string second = std::to_string(c.frequencyKhz * 1000);
    const CliResult run = Run({"run", "--machine", std::to_string(c.machine), "--frequency",
                               std::to_string(c.frequencyKhz), "--cycles", second, "--audio", "second.wav", "--stats"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<uint8_t> wav = ReadFile("second.wav");
    ASSERT_GT(wav.size(), 44u);
    EXPECT_NEAR(static_cast<double>(wav.size() - 44), 22'050.0, 1.0);
    const uint64_t cycles = StatsCycles(run.out);
    EXPECT_GE(cycles, static_cast<uint64_t>(c.frequencyKhz) * 1000);
    EXPECT_LE(cycles, static_cast<uint64_t>(c.frequencyKhz) * 1000 + 12);
  }
  // Without sound, in large steps, the same cycles.
  const CliResult silent = Run({"run", "--machine", "0", "--cycles", "895000", "--stats"});
  EXPECT_LE(StatsCycles(silent.out) - 895'000, 12u);
}

// Korvane BASIC's SOUND 100,5 as the machine plays it: the speaker changes
// every 11 x (256 - 100) + 21 cycles for five sixteenths of a second of
// the output compare (5 x 55,930 cycles), at the MC-10's 895 kHz.
TEST_F(CliTest, BasicSoundHasTheMachinesPitchAndDuration) {
  const CliResult run = Run({"run", "--machine", "0", "--cycles", "1672608", "--type", "SOUND 100,5\r", "--cycles", "1672608",
                             "--audio", "sound.wav"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<uint8_t> wav = ReadFile("sound.wav");
  ASSERT_GT(wav.size(), 44u);
  const std::vector<uint8_t> samples(wav.begin() + 44, wav.end());
  size_t rises = 0, firstRise = 0, lastRise = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    if (samples[i] != 128 && samples[i - 1] == 128) {
      if (rises++ == 0) firstRise = i;
      lastRise = i;
    }
  }
  constexpr double kPeriodCycles = 2.0 * (11 * (256 - 100) + 21);
  constexpr double kCyclesPerSample = 895'000.0 / 22'050.0;
  const double periods = 5 * 55'930 / kPeriodCycles;
  EXPECT_NEAR(static_cast<double>(rises), periods, 1.0);
  ASSERT_GT(rises, 1u);
  const double period = static_cast<double>(lastRise - firstRise) / static_cast<double>(rises - 1);
  EXPECT_NEAR(period, kPeriodCycles / kCyclesPerSample, 0.5);
}

}  // namespace
}  // namespace korvane::test
